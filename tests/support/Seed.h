#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

class Database;

// Rows the tests start from, written straight into the file (fixtures only, not through the program's operations).

// A client as the client panel registers one: identification and name.
void seedClient(Database& db, const QString& cedula, const QString& nombres);

// An article on sale, as a purchase writes it: its own number as IDREG, a gold article from supplier 1, its value
// the unit cost times the units.
struct SeedArticle
{
    int id = 0;
    QString detalle;
    int cantidad = 1;
    int mes1 = 0;
    int venta = 0;
    QDate fecha;
    QString barra = {}; // none: NULL
};
void seedArticle(Database& db, const SeedArticle& article);

// A watch in custody as an intake writes it: taken on `fechai`, its grace date four months and five days later, the
// monthly charge a tenth of the capital and the repurchase price 1.4 times it; described as "Reloj <number>".
struct SeedContract
{
    int registro = 0;
    QString cedula;
    QString nombres;
    QDate fechai;
    QVariant pago;
    qint32 capital = 500000;
    QByteArray foto = {}; // none: NULL
};
void seedContract(Database& db, const SeedContract& contract);

// A gold chain in the portfolio as the transfer pass writes it: taken on `fechai`, its grace date four months and
// five days later and moved the day after; described as "Cadena <contract number>".
struct SeedPortfolioRow
{
    int id = 0;
    int idreg = 0;
    QString cedula;
    QString cliente;
    QDate fechai;
    qint32 capital = 800000;
    QByteArray foto = {}; // none: NULL
};
void seedPortfolioRow(Database& db, const SeedPortfolioRow& row);
