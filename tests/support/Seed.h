#pragma once

#include <QDate>
#include <QString>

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
    QString barra; // none: NULL
};
void seedArticle(Database& db, const SeedArticle& article);
