/*
 * Writes report parameters into the AUX row with the lowest ID, inserting one when none exists. It
 * then issues a single UPDATE that names only the columns the caller set, so unset columns keep
 * what the last writer left there.
 */
#include "reports/AuxRow.h"

#include "db/Query.h"

#include <QStringList>

namespace {
const QString kFirstRow = QStringLiteral("SELECT FIRST 1 ID FROM AUX ORDER BY ID");
const QString kInsertRow = QStringLiteral("INSERT INTO AUX (REG) VALUES (NULL) RETURNING ID");
} // namespace

void writeAux(Database& db, const AuxValues& values)
{
    int id = 0;
    {
        Query first(db, kFirstRow);
        first.exec();
        if (first.next())
            id = first.value(0).toInt();
    }
    // No row found leaves id at 0, so a row is created and its generated ID is read back through
    // RETURNING.
    if (id == 0) {
        Query insert(db, kInsertRow);
        insert.exec();
        insert.next();
        id = insert.value(0).toInt();
    }

    QStringList sets;
    if (values.reg)
        sets << QStringLiteral("REG = :reg");
    if (values.cedula)
        sets << QStringLiteral("CEDULA = :cedula");
    if (values.fecha)
        sets << QStringLiteral("FECHA = :fecha");
    if (values.fechai)
        sets << QStringLiteral("FECHAI = :fechai");
    if (values.mes)
        sets << QStringLiteral("MES = :mes");
    if (values.ano)
        sets << QStringLiteral("ANO = :ano");
    if (values.idplan)
        sets << QStringLiteral("IDPLAN = :idplan");
    // With nothing to set no UPDATE runs, though a row inserted above stays in the table.
    if (sets.isEmpty())
        return;

    Query update(
        db, QStringLiteral("UPDATE AUX SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = :id"));
    // Binds follow the same conditions as the SET list, so every placeholder in the statement gets
    // a value and no unused name is bound.
    if (values.reg)
        update.bind(QStringLiteral("reg"), *values.reg);
    if (values.cedula)
        update.bind(QStringLiteral("cedula"), *values.cedula);
    if (values.fecha)
        update.bind(QStringLiteral("fecha"), *values.fecha);
    if (values.fechai)
        update.bind(QStringLiteral("fechai"), *values.fechai);
    if (values.mes)
        update.bind(QStringLiteral("mes"), *values.mes);
    if (values.ano)
        update.bind(QStringLiteral("ano"), *values.ano);
    if (values.idplan)
        update.bind(QStringLiteral("idplan"), *values.idplan);
    update.bind(QStringLiteral("id"), id);
    update.exec();
}
