#pragma once

#include "sync/CloudClient.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class Database;
class QThread;
class Session;

// The nine jobs that copy the shop's records to the cloud, in the order the exit starts them.
enum class UploadJob {
    Contracts, // SubirRetroventaSinFotoAsync
    CashReceipts, // SubirRecibosCajaMesAsync
    Expenses, // SubirGASTOSMesAsync
    CreditSales, // SubircreditoDelMesAsync
    Additions, // SubiradicionDelDiaAsync
    LayawayPlans, // SubirplansepareDelMesAsync
    Payments, // SubirAbonosDelDiaAsync
    DirectSales, // SubirVentasDelMesAsync
    DirectPurchases, // SubirComprasDelMesAsync
};

// The jobs to start: the contracts only when they changed since the last upload.
QList<UploadJob> uploadJobs(bool withContracts);
QString uploadJobName(UploadJob job);
QString uploadJobNode(UploadJob job);

struct UploadRecord
{
    QString key;
    QByteArray body; // the record's JSON text, UTF-8
};

// One job's records, read completely before anything is sent: no cursor stays open while the workers send.
struct UploadBatch
{
    UploadJob job = UploadJob::Expenses;
    QList<UploadRecord> records;
};

// Reads a job's rows on the calling thread. The day and month jobs take the session's working date, so that an exit
// after midnight still sends the records of the day the shop worked. Throws DbError.
UploadBatch readUploadBatch(Database& db, UploadJob job, const QDate& workingDate);

struct UploadResult
{
    UploadJob job = UploadJob::Expenses;
    int total = 0; // records in the batch
    int sent = 0;
    // A common job's failure ("Error subiendo GASTOS: …"); it stopped there and the rest waits for the next upload.
    QString error;
    // The contracts job's failures, one line each, and its closing line "Subida completa: %d registros.".
    QStringList failures;
    QString summary;
    bool complete() const { return sent == total && error.isEmpty() && failures.isEmpty(); }
};

// Sends one batch with the given client (on the client's thread), the common loop or the contracts loop.
UploadResult sendUploadBatch(CloudClient& client, const UploadBatch& batch, const QString& token);

// What an upload's end clears: the contracts are no longer pending once every one of them reached the cloud.
void noteUploaded(Session& session, const UploadResult& result);

// Runs batches in parallel, one worker thread each with its own client; every result comes back on the thread that
// owns the run, through a queued call. The run waits for its workers when destroyed.
class UploadRun : public QObject
{
    Q_OBJECT

public:
    UploadRun(CloudConfig config, QString token, QObject* parent = nullptr);
    ~UploadRun() override;

    void start(const QList<UploadBatch>& batches);
    int pending() const { return m_pending; }
    const QList<UploadResult>& results() const { return m_results; }

Q_SIGNALS:
    void jobFinished(UploadJob job);
    void allFinished();

private:
    void finish(const UploadResult& result);

    CloudConfig m_config;
    QString m_token;
    int m_pending = 0;
    QList<UploadResult> m_results;
    std::vector<QThread*> m_threads;
};
