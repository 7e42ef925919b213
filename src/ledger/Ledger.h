#pragma once

#include <QDate>
#include <QString>

class Database;

enum class Lado { Debito, Credito };

// One BALANCE row as a posting writes it. `saldo` travels apart from `monto` because two postings put a
// positive SALDO on a credit row.
struct Movimiento
{
    QDate fecha;
    int numeroCuenta = 0;
    QString cuenta;
    QString tipoCuenta;
    Lado lado = Lado::Debito;
    qint32 monto = 0;
    qint32 saldo = 0;
    QString descr;
    int referencia = 0;
    QString ref;
    int n = 0;
};

// Appends one BALANCE row (ID is database-generated): `monto` in DEBITO or CREDITO as `lado` says, NULL
// on the other side. Does not open a transaction: callers wrap the business rows and their postings in
// one Transaction.
void GuardarMovimientoBalance(Database& db, const Movimiento& m);
// Removes the rows of one account with that operation code and reference. A delete that matches
// nothing is not an error.
void BorrarMovimientosBalance(Database& db, int numeroCuenta, int n, int referencia);
// Rebuilds BALANCEMENOR for one month: one line per account number, named after the account's first
// row of the month in ID order, with the month's sums. Throws OverflowError, before writing anything,
// when a sum leaves 32 bits. Runs in the caller's transaction when one is open, else in its own.
void GenerarBalanceMenor(Database& db, int mes, int ano);

// The fixed posting patterns, one function per kind of operation, and the deletes that undo them.
// None opens a transaction.
namespace Ledger {

enum class IntakeKind { Oro, Electrodomestico, Vehiculo };
enum class ExpenseKind {
    Alquiler,
    Servicios,
    Nomina,
    RetiroPropietario,
    Mantenimiento,
    Publicidad,
    Proveedores,
    Transporte,
    Insumos
};

void postContractIntake(
    Database& db, IntakeKind kind, const QDate& fecha, int registro, const QString& ref, qint32 amount);
void reverseContractIntake(Database& db, int registro); // accounts 1100, 1400, 1200 with N 0
void postAddition(Database& db, const QDate& fecha, int idAdicion, const QString& ref, qint32 amount);
void reverseAddition(Database& db, int idAdicion); // 1100, 1200, 1400 with N 5
void postExtensionPayment(Database& db, const QDate& fecha, int idreg, const QString& ref, qint32 amount);
void reverseExtensionPayment(Database& db, int idreg); // 1100, 4200 with N 6
void postCapitalPayment(Database& db, const QDate& fecha, int idreg, const QString& ref, qint32 amount);
void reverseCapitalPayment(Database& db, int idreg); // 1100, 1200, 1400 with N 6
void reversePayment(Database& db, int idreg); // every N 6 row with that reference, whatever the account
// A purchase's delete also takes the cost additions of the same article: they share code and number.
void postPurchase(Database& db, const QDate& fecha, int idCompra, const QString& ref, qint32 amount);
void reversePurchase(Database& db, int idCompra); // 1100, 1400 with N 2
void postCostAddition(Database& db, const QDate& fecha, int idreg, const QString& ref, qint32 amount);
// Rows 1-2 carry the sale total, rows 3-4 the unit cost as it is, not times the quantity.
void postCounterSale(
    Database& db, const QDate& fecha, int idArticulo, const QString& ref, qint32 total, qint32 unitCost);
void postCreditSale(Database& db, const QDate& fecha, int idVenta, const QString& ref, qint32 total, qint32 cost);
void postCashReceipt(Database& db, const QDate& fecha, int idRecibo, const QString& ref, qint32 amount);
// REFERENCIA is the entry's ILIBRE.ID, so that its rows follow the entry's edits and delete.
void postFreeIncome(Database& db, const QDate& fecha, int idIngreso, const QString& ref, qint32 amount); // N 4
void reverseFreeIncome(Database& db, int idIngreso); // 1100, 4200 with N 4
void postExpense(Database& db, ExpenseKind kind, const QDate& fecha, int idreg, const QString& ref, qint32 amount);
// Every N 1 row of that expense, whatever the account, and the N 2 cash row (110505) of transport and supplies.
void reverseExpense(Database& db, int idreg);

} // namespace Ledger
