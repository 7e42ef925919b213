#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class CloudClient;
class Database;
class Interaction;

// The node the offline exit queues the day's payments under (upper case: not the payments job's "abonos").
inline const QString kPendingPaymentsNode = QStringLiteral("ABONOS");

// GuardarPendienteSubida: one queue row, written inside the caller's transaction (its number through takeId). A record
// of the same table already waiting keeps its row, with the new text and date: each record is queued once.
// data is the record's JSON object, ASCII only; day is the session's working date.
void GuardarPendienteSubida(
    Database& db, const QString& table, qint64 recordId, const QByteArray& data, const QDate& day);

// The offline exit: every payment of the working day goes to the queue, all in one transaction. Returns how many.
// Throws DbError (nothing queued).
int queueDayPayments(Database& db, const QDate& day);

struct PendingSendResult
{
    int sent = 0; // answered 200 or 201: the row is gone
    int kept = 0; // any other answer or no answer: the row stays for the next time
};

// SubirPendientesAFirebase: PUTs every queued row as its stored text and deletes each one the cloud took. A row
// whose request failed in transport is told ("Error al subir registro ID …: …"); one refused with a status stays
// without a message. Throws DbError only when the queue cannot be read.
PendingSendResult SubirPendientesAFirebase(Database& db, CloudClient& client, const QString& token, Interaction& ui);
