/*
 * Keeps a queue of records still to upload in PENDIENTESUBIDA and sends it to the cloud.
 * queueDayPayments turns one day's ABONOS rows into ASCII-escaped JSON and passes each to
 * GuardarPendienteSubida. That function refreshes the unsent entry for the same table and record,
 * or inserts a new one. SubirPendientesAFirebase reads every unsent entry, PUTs it under its table
 * and record id, and removes the entry only when the cloud answers 200 or 201.
 */
#include "sync/PendingUploads.h"

#include "base/Interaction.h"
#include "db/DbError.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "sync/CloudClient.h"
#include "sync/JsonWriter.h"

#include <QList>

void GuardarPendienteSubida(
    Database& db, const QString& table, qint64 recordId, const QByteArray& data, const QDate& day)
{
    // A record still waiting is queued once: a later exit refreshes its text instead of adding a copy.
    Query refresh(db,
        QStringLiteral("UPDATE PENDIENTESUBIDA SET FECHA = :FECHA, DATOSJSONTXT = :DATOS WHERE TABLA = :TABLA AND "
                       "IDREGISTRO = :IDREG AND SUBIDO = FALSE"));
    // The payments' JSON is ASCII-escaped, so decoding it as Latin-1 keeps every byte as the same
    // character.
    refresh.bind(QStringLiteral(":FECHA"), day)
        .bind(QStringLiteral(":DATOS"), QString::fromLatin1(data))
        .bind(QStringLiteral(":TABLA"), table)
        .bind(QStringLiteral(":IDREG"), recordId)
        .exec();
    // A new id is taken only when no unsent row matched; an uploaded row for the same record does
    // not count.
    if (refresh.numRowsAffected() > 0)
        return;
    const int id = takeId(db, KeyColumn::PendienteSubidaId);
    Query(db,
        QStringLiteral("INSERT INTO PENDIENTESUBIDA (ID, TABLA, IDREGISTRO, FECHA, DATOSJSONTXT, SUBIDO) "
                       "VALUES (:ID, :TABLA, :IDREG, :FECHA, :DATOS, :SUBIDO)"))
        .bind(QStringLiteral(":ID"), id)
        .bind(QStringLiteral(":TABLA"), table)
        .bind(QStringLiteral(":IDREG"), recordId)
        .bind(QStringLiteral(":FECHA"), day)
        .bind(QStringLiteral(":DATOS"), QString::fromLatin1(data))
        .bind(QStringLiteral(":SUBIDO"), false)
        .exec();
}

int queueDayPayments(Database& db, const QDate& day)
{
    struct Payment
    {
        qint64 id;
        QByteArray data;
    };
    int queued = 0;
    runWithNumbers(db, [&] {
        QList<Payment> payments;
        Query rows(db,
            QStringLiteral("SELECT IDABONO, FECHA, NOMBRE, ABONO, CAPITAL, REG FROM ABONOS WHERE FECHA = :FECHA "
                           "ORDER BY IDABONO"));
        rows.bind(QStringLiteral(":FECHA"), day).exec();
        while (rows.next()) {
            // Each payment is keyed by IDABONO as a whole number, and its amounts are rounded to
            // whole numbers.
            payments.append({ jsonInteger(rows.value(0)),
                jsonObject(
                    {
                        { QStringLiteral("fecha"), JsonKind::Date, rows.value(1) },
                        { QStringLiteral("nombre"), JsonKind::Text, rows.value(2) },
                        { QStringLiteral("abono"), JsonKind::Integer, rows.value(3) },
                        { QStringLiteral("capital"), JsonKind::Integer, rows.value(4) },
                        { QStringLiteral("reg"), JsonKind::Integer, rows.value(5) },
                    },
                    JsonEscaping::Ascii) });
        }
        // All rows are read into payments and the SELECT is finished before the queue is written.
        rows.raw().finish();
        for (const Payment& payment : std::as_const(payments))
            GuardarPendienteSubida(db, kPendingPaymentsNode, payment.id, payment.data, day);
        // Counts every payment read, whether its entry was refreshed or added.
        queued = static_cast<int>(payments.size());
    });
    return queued;
}

PendingSendResult SubirPendientesAFirebase(Database& db, CloudClient& client, const QString& token, Interaction& ui)
{
    struct Row
    {
        int id;
        QString table;
        QString key;
        QByteArray data;
    };
    QList<Row> rows;
    {
        Query query(db,
            QStringLiteral("SELECT ID, TABLA, IDREGISTRO, DATOSJSONTXT FROM PENDIENTESUBIDA WHERE SUBIDO = FALSE "
                           "ORDER BY ID"));
        query.exec();
        // The record key goes through jsonInteger, so a numeric 15.0 and a text "15" both give the
        // key "15".
        while (query.next())
            rows.append({ query.value(0).toInt(), toText(query.value(1)), QString::number(jsonInteger(query.value(2))),
                toText(query.value(3)).toUtf8() });
        query.raw().finish();
    }

    PendingSendResult result;
    for (const Row& row : std::as_const(rows)) {
        // Each row is sent on its own, and a failure does not stop the rows after it.
        const CloudReply reply = client.putRecord(row.table, row.key, token, row.data, RecordRequest::Queued);
        if (!reply.transportOk) {
            ui.message(QStringLiteral("Error al subir registro ID %1: ").arg(row.id) + reply.error);
            ++result.kept;
            continue;
        }
        // Only 200 and 201 count as sent. Any other status keeps the row for a later exit, with no
        // message.
        if (reply.status != 200 && reply.status != 201) {
            ++result.kept;
            continue;
        }
        try {
            // Each delete commits on its own, so rows already removed stay removed if a later
            // delete fails.
            Transaction tx(db);
            Query(db, QStringLiteral("DELETE FROM PENDIENTESUBIDA WHERE ID = :ID"))
                .bind(QStringLiteral(":ID"), row.id)
                .exec();
            tx.commit();
            ++result.sent;
        } catch (const DbError& e) {
            // Sent but still queued: the next exit sends the same record again, which writes the same value.
            ui.message(QStringLiteral("Error al subir registro ID %1: ").arg(row.id) + e.text());
            ++result.kept;
        }
    }
    return result;
}
