#pragma once

#include "inventory/Articles.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

// One row of RETROVENTA, a contract in custody, as a way into custody writes it. A column left empty here stays out
// of the insert; one holding a null value is written as NULL. Every contract is written unpaid (PAGO 'n') and
// active.
struct ContractRow
{
    std::optional<QVariant> registro;
    std::optional<QVariant> plazo;
    std::optional<QVariant> taza;
    std::optional<QVariant> cedula;
    std::optional<QVariant> nombres;
    std::optional<QVariant> categoria;
    std::optional<QVariant> tipo;
    std::optional<QVariant> descripcion;
    std::optional<QVariant> des;
    std::optional<QVariant> referencia;
    std::optional<QVariant> cualida;
    std::optional<QVariant> peso;
    std::optional<QVariant> marca;
    std::optional<QVariant> placa;
    std::optional<QVariant> color;
    std::optional<QVariant> cilindro;
    std::optional<QVariant> motor;
    std::optional<QVariant> chasi;
    std::optional<QVariant> modelo;
    std::optional<QVariant> servicio;
    std::optional<QVariant> propiedad;
    std::optional<QVariant> tvehiculo;
    std::optional<QVariant> conbustible;
    std::optional<QVariant> carroseria;
    std::optional<QVariant> capital;
    std::optional<QVariant> cap;
    std::optional<QVariant> evaluo;
    std::optional<QVariant> ganacia;
    std::optional<QVariant> prestamo;
    std::optional<QVariant> fecha;
    std::optional<QVariant> fechai;
    std::optional<QVariant> fechaf;
    std::optional<QVariant> fechagracia;
    std::optional<QVariant> mes;
    std::optional<QVariant> ano;
    std::optional<QVariant> foto;
};

// What a move out of the portfolio takes from its row.
struct PortfolioRow
{
    QVariant foto;
    qint32 idreg = 0;
};

// A contract put on sale: what the article row is made from.
struct ContractForSale
{
    int id = 0; // the article's number, taken by the move
    qint32 registro = 0;
    QString cedula;
    QString detalle;
    qint32 capital = 0;
    qint32 venta = 0;
    QDate fecha;
    QString subcategoria;
};

// The contracts in custody (RETROVENTA, by their own key REGISTRO) and the overdue ones in the portfolio (CARTERA,
// by their own key ID: two rows may carry the same contract number). Every write runs inside the caller's open
// transaction.
namespace Contracts {

void insert(Database& db, const ContractRow& row);
bool exists(Database& db, qint32 registro);
// The contract is there and is the client's with this identification (blanks around it aside). Read inside an
// operation's transaction, it is the client's as it stands now.
bool isClients(Database& db, qint32 registro, const QString& cedula);
// True when the contract was there.
bool remove(Database& db, qint32 registro);
// The contract's description (empty when it has none); nothing when the contract is gone.
std::optional<QString> description(Database& db, qint32 registro);

// Whether the intake that wrote a contract can still be undone.
enum class UndoState {
    Missing, // no such contract (any more)
    Depended, // paid, or payments or additions name it: they rest on it
    Free,
};
// Read inside the undo's transaction with the contract's row locked: a payment or addition another terminal
// writes meanwhile waits for the undo, or the undo fails on it.
UndoState lockForUndo(Database& db, qint32 registro);
// The contract's picture (NULL when it has none); nothing when the contract is gone.
std::optional<QVariant> picture(Database& db, qint32 registro);

// Copies the contract into the portfolio under the next portfolio number, dated `traspaso`, and takes it out of
// custody. The database copies the row itself, so the picture's bytes arrive unchanged. False when the contract
// was already gone.
bool moveToPortfolio(Database& db, qint32 registro, const QDate& traspaso);

// The portfolio row read again inside a move's transaction; nothing when another move has taken it.
std::optional<PortfolioRow> portfolioRow(Database& db, const QVariant& id);
bool removePortfolioRow(Database& db, const QVariant& id);

// Moves a contract out of custody in a transaction of its own, as runWithNumbers runs it: reads it again, hands its
// picture to `write`, which writes it where it goes, and deletes it. False, with nothing written, when it has moved
// on meanwhile.
bool moveContract(Database& db, qint32 registro, const std::function<void(const QVariant& foto)>& write);
// The same for the portfolio row with this key (none: nothing to move).
bool movePortfolioRow(Database& db, const QVariant& id, const std::function<void(const PortfolioRow& row)>& write);

// The article a contract becomes on sale: one unit bought at its capital, numbered with the article's own number
// (IDREG too), REGISTRO the contract's.
ArticleRow articleForSale(const ContractForSale& sale);
// From custody or the portfolio it also keeps its category and picture, and is marked as exported.
ArticleRow exportedArticle(const ContractForSale& sale, const QString& categoria, const QVariant& foto);

} // namespace Contracts
