/*
 * Copies the shop's tables to the cloud, one job per table. Each job is a row of a fixed table
 * that holds its SQL, cloud node, key column and JSON members. readUploadBatch runs that SQL with
 * the working date bound and turns each row into a key and a JSON object. sendUploadBatch PUTs the
 * records through one of two loops: the contracts loop pauses between records and goes on past
 * failures, while the common loop stops at the first failure. UploadRun sends several batches at
 * once, with one thread and one CloudClient each, and collects their results on its own thread.
 */
#include "sync/UploadJobs.h"

#include "base/Session.h"
#include "db/Query.h"
#include "sync/JsonWriter.h"

#include <QThread>
#include <exception>

namespace {

// Decides which date parameters readUploadBatch binds: none, :hoy for the day, or :desde and
// :hasta spanning the working date's month.
enum class Period { All, Day, Month };

// One JSON member: name is written, with the formatting of kind, from the query column named by
// column.
struct Member
{
    const char* name;
    JsonKind kind;
    const char* column;
};

// name and node are what uploadJobName and uploadJobNode return. The value of keyColumn becomes
// the record key in the node. word is used only in the common loop's error text, which is why the
// contracts row leaves it empty.
struct JobRow
{
    UploadJob job;
    const char* name;
    const char* node;
    const char* keyColumn;
    const char* word; // in "Error subiendo <word>: "
    Period period;
    const char* sql;
    QList<Member> members;
};

// One-letter aliases that keep the member lists of the table short.
constexpr JsonKind T = JsonKind::Text;
constexpr JsonKind I = JsonKind::Integer;
constexpr JsonKind D = JsonKind::Date;

// Every job as data: its query, node, key and the members of its objects in the order they are written. The node
// and member spellings ("reciboscr", "ganacia", "vunitario") are what the owner's cloud already holds.
const QList<JobRow>& jobs()
{
    // Holds one row for each of the nine UploadJob values, in the enum's order, which is also the
    // order uploadJobs returns.
    static const QList<JobRow> table = {
        { UploadJob::Contracts, "SubirRetroventaSinFotoAsync", "retroventa", "REGISTRO", "", Period::All,
            "SELECT REGISTRO, FECHAI, CEDULA, DESCRIPCION, NOMBRES, CAPITAL FROM RETROVENTA ORDER BY REGISTRO",
            { { "cedula", T, "CEDULA" }, { "descripcion", T, "DESCRIPCION" }, { "nombres", T, "NOMBRES" },
                { "fecha", D, "FECHAI" }, { "capital", I, "CAPITAL" } } },
        { UploadJob::CashReceipts, "SubirRecibosCajaMesAsync", "reciboscr", "ID_RECIBO", "RECIBO CAJA", Period::All,
            "SELECT R.ID_RECIBO, R.FECHA_PAGO, R.OBSERVACION, C.NOMBRES, R.MONTO_PAGADO, R.GANANCIA, R.ID_VENTA "
            "FROM RECIBOS_CAJA R JOIN CLIENTE C ON C.CEDULA = R.CEDULA ORDER BY R.ID_RECIBO",
            { { "fecha", D, "FECHA_PAGO" }, { "observacion", T, "OBSERVACION" }, { "cliente", T, "NOMBRES" },
                { "monto", I, "MONTO_PAGADO" }, { "ganancia", I, "GANANCIA" }, { "factura", I, "ID_VENTA" } } },
        { UploadJob::Expenses, "SubirGASTOSMesAsync", "gasto", "ID", "GASTOS", Period::Month,
            "SELECT ID, CONCEPTO, FECHA, VALOR FROM GASTO WHERE FECHA BETWEEN :desde AND :hasta ORDER BY ID",
            { { "fecha", D, "FECHA" }, { "observacion", T, "CONCEPTO" }, { "valor", I, "VALOR" } } },
        // The days are counted to the working date too, not to the server's.
        { UploadJob::CreditSales, "SubircreditoDelMesAsync", "creditos", "ID_VENTA", "crédito", Period::All,
            "SELECT ID_VENTA, CLIENTES, FECHA_VENTA, PRODUCTO, CAST(:hoy AS DATE) - FECHA_VENTA AS DIAS_PASADOS, "
            "MONTO_TOTAL, COSTO_TOTAL, GANANCIA, MONTO_PENDIENTE FROM VENTAS_CREDITO ORDER BY ID_VENTA",
            { { "fecha", D, "FECHA_VENTA" }, { "detalle", T, "PRODUCTO" }, { "cliente", T, "CLIENTES" },
                { "costo", I, "COSTO_TOTAL" }, { "ganancia", I, "GANANCIA" }, { "venta", I, "MONTO_TOTAL" },
                { "saldo", I, "MONTO_PENDIENTE" }, { "dias", I, "DIAS_PASADOS" } } },
        { UploadJob::Additions, "SubiradicionDelDiaAsync", "adicion", "ID", "adicion", Period::Day,
            "SELECT A.ID, A.REGISTRO, A.FECHA, A.CEDULA, C.NOMBRES, A.VALOR, A.SALDO FROM ADICION A "
            "INNER JOIN CLIENTE C ON A.CEDULA = C.CEDULA WHERE A.FECHA = :hoy ORDER BY A.ID",
            { { "fecha", D, "FECHA" }, { "registro", I, "REGISTRO" }, { "nombre", T, "NOMBRES" },
                { "valor", I, "VALOR" }, { "saldo", I, "SALDO" } } },
        { UploadJob::LayawayPlans, "SubirplansepareDelMesAsync", "plansepare", "ID", "PLANSEPARE", Period::All,
            "SELECT ID, FECHAINICIO, ARTICULO, NOMBRECL, COSTO, GANACIA, VENTA, SALDO FROM PLANSEPARE ORDER BY ID",
            { { "fecha", D, "FECHAINICIO" }, { "detalle", T, "ARTICULO" }, { "cliente", T, "NOMBRECL" },
                { "costo", I, "COSTO" }, { "ganancia", I, "GANACIA" }, { "venta", I, "VENTA" },
                { "saldo", I, "SALDO" } } },
        { UploadJob::Payments, "SubirAbonosDelDiaAsync", "abonos", "IDABONO", "abono", Period::Day,
            "SELECT IDABONO, FECHA, NOMBRE, ABONO, CAPITAL, REG FROM ABONOS WHERE FECHA = :hoy ORDER BY IDABONO",
            { { "fecha", D, "FECHA" }, { "nombre", T, "NOMBRE" }, { "abono", I, "ABONO" }, { "capital", I, "CAPITAL" },
                { "reg", I, "REG" } } },
        { UploadJob::DirectSales, "SubirVentasDelMesAsync", "ventasdirectas", "IDREG", "venta", Period::Month,
            "SELECT IDREG, FECHA, DES, CAP, CAPITAL, VENTA FROM VentasDirectas WHERE FECHA BETWEEN :desde AND :hasta "
            "ORDER BY IDREG",
            { { "fecha", D, "FECHA" }, { "producto", T, "DES" }, { "capital", I, "CAP" }, { "ganacia", I, "CAPITAL" },
                { "venta", I, "VENTA" } } },
        { UploadJob::DirectPurchases, "SubirComprasDelMesAsync", "comprasdirectas", "ID", "compra", Period::Month,
            "SELECT ID, FECHA, DETALLE, MES1, CANTIDAD, VENTA, VALOR, EXPORTAR FROM COMDIRECTA "
            "WHERE FECHA BETWEEN :desde AND :hasta AND EXPORTAR IS NULL ORDER BY ID",
            { { "fecha", D, "FECHA" }, { "detalle", T, "DETALLE" }, { "vunitario", I, "MES1" },
                { "cantidad", I, "CANTIDAD" }, { "vtotal", I, "VALOR" }, { "venta", I, "VENTA" } } },
    };
    return table;
}

// A linear search over the nine rows; because every enumerator has a row, the fallback to the
// first row is reached only by a value outside the enum.
const JobRow& jobRow(UploadJob job)
{
    for (const JobRow& entry : jobs()) {
        if (entry.job == job)
            return entry;
    }
    return jobs().front();
}

// The contracts loop: every record is tried even after a failure, each failure becomes its own
// line, and the summary counts only the records sent.
UploadResult sendContracts(CloudClient& client, const UploadBatch& batch, const QString& token)
{
    UploadResult result;
    result.job = batch.job;
    result.total = static_cast<int>(batch.records.size());
    bool first = true;
    for (const UploadRecord& record : batch.records) {
        // The configured pause falls between consecutive records, never before the first one, and
        // a value of 0 or less sends them back to back; for example, 4 records sleep 3 times.
        if (!first && client.config().contractsPauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(client.config().contractsPauseMs));
        first = false;
        const CloudReply reply
            = client.putRecord(QStringLiteral("retroventa"), record.key, token, record.body, RecordRequest::Contracts);
        // Only a transport success with status 200 counts as sent; any other answer adds
        // reply.error to the failure line.
        if (reply.transportOk && reply.status == 200)
            ++result.sent;
        else
            result.failures << QStringLiteral("Error al subir REGISTRO: ") + record.key + QStringLiteral(" - ")
                    + reply.error;
    }
    result.summary = QStringLiteral("Subida completa: %1 registros.").arg(result.sent);
    return result;
}

// The common loop takes its node from the job's row and sends the records in the query's ascending
// key order, so after a stop the records already sent are those with the lowest keys.
UploadResult sendCommon(CloudClient& client, const UploadBatch& batch, const QString& token)
{
    const JobRow& job = jobRow(batch.job);
    UploadResult result;
    result.job = batch.job;
    result.total = static_cast<int>(batch.records.size());
    const QString node = QString::fromLatin1(job.node);
    for (const UploadRecord& record : batch.records) {
        const CloudReply reply = client.putRecord(node, record.key, token, record.body, RecordRequest::Common);
        // A request that was answered but refused reports the server's body; a transport failure
        // reports the client's error.
        if (!reply.transportOk || reply.status != 200) {
            // The job stops at its first failure; the rest waits for the next upload.
            result.error = QStringLiteral("Error subiendo ") + QString::fromUtf8(job.word) + QStringLiteral(": ")
                + (reply.transportOk ? QString::fromUtf8(reply.body) : reply.error);
            break;
        }
        ++result.sent;
    }
    return result;
}

} // namespace

// Keeps the table's order and drops only Contracts when withContracts is false, giving eight jobs
// instead of nine.
QList<UploadJob> uploadJobs(bool withContracts)
{
    QList<UploadJob> list;
    for (const JobRow& entry : jobs()) {
        if (entry.job != UploadJob::Contracts || withContracts)
            list << entry.job;
    }
    return list;
}

QString uploadJobName(UploadJob job) { return QString::fromLatin1(jobRow(job).name); }

QString uploadJobNode(UploadJob job) { return QString::fromLatin1(jobRow(job).node); }

// The key and each member are read by column name, so every column a member names must appear in
// the job's SELECT list.
UploadBatch readUploadBatch(Database& db, UploadJob job, const QDate& workingDate)
{
    const JobRow& entry = jobRow(job);
    Query query(db, QString::fromLatin1(entry.sql));
    // CreditSales is a Period::All job, but its SQL still uses :hoy to count DIAS_PASADOS, so :hoy
    // is bound for it too.
    if (entry.period == Period::Day || job == UploadJob::CreditSales)
        query.bind(QStringLiteral("hoy"), workingDate);
    if (entry.period == Period::Month) {
        // The month runs from its first day to its last: a working date on day 17 of a 30-day
        // month gives desde day 1, and hasta day 1 of the next month minus one day, which is day
        // 30.
        const QDate first(workingDate.year(), workingDate.month(), 1);
        query.bind(QStringLiteral("desde"), first).bind(QStringLiteral("hasta"), first.addMonths(1).addDays(-1));
    }
    query.exec();
    // Only the contracts JSON is written without the ASCII escaping that every other job uses.
    const JsonEscaping escaping = job == UploadJob::Contracts ? JsonEscaping::Plain : JsonEscaping::Ascii;
    UploadBatch batch;
    batch.job = job;
    while (query.next()) {
        QList<JsonMember> members;
        members.reserve(entry.members.size());
        for (const Member& member : entry.members) {
            members.append(
                { QString::fromLatin1(member.name), member.kind, query.value(QString::fromLatin1(member.column)) });
        }
        // The key is the key column read as a JSON integer and turned into decimal text; the
        // object's members follow the table's order.
        batch.records.append({ QString::number(jsonInteger(query.value(QString::fromLatin1(entry.keyColumn)))),
            jsonObject(members, escaping) });
    }
    return batch;
}

UploadResult sendUploadBatch(CloudClient& client, const UploadBatch& batch, const QString& token)
{
    return batch.job == UploadJob::Contracts ? sendContracts(client, batch, token) : sendCommon(client, batch, token);
}

void noteUploaded(Session& session, const UploadResult& result)
{
    // Only a contracts result with no failure lines and every record sent sets the first upload
    // flag to false, passing swretro1 back as the session holds it. Any other job, or a partial
    // contracts upload, leaves the session untouched.
    if (result.job == UploadJob::Contracts && result.failures.isEmpty() && result.sent == result.total)
        session.setUploadFlags(false, session.swretro1);
}

UploadRun::UploadRun(CloudConfig config, QString token, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_token(std::move(token))
{
}

UploadRun::~UploadRun()
{
    // Blocks until each worker returns before deleting it, so no worker is still running with this
    // run captured.
    for (QThread* thread : m_threads) {
        thread->wait();
        delete thread;
    }
}

void UploadRun::start(const QList<UploadBatch>& batches)
{
    // The whole count is added before any worker starts, so allFinished waits for every batch of
    // this call; a second call adds to the same count.
    m_pending += static_cast<int>(batches.size());
    for (const UploadBatch& batch : batches) {
        const CloudConfig config = m_config;
        const QString token = m_token;
        // The lambda holds its own copies of config, token and batch, so the worker never reads
        // the run's members while the owner thread uses them.
        QThread* thread = QThread::create([this, config, token, batch] {
            // job and total are set before the try, so a thrown exception still reports which
            // batch failed and how many records it held.
            UploadResult result;
            result.job = batch.job;
            result.total = static_cast<int>(batch.records.size());
            try {
                // Each worker has its own client: network managers are never shared between threads.
                CloudClient client(config);
                result = sendUploadBatch(client, batch, token);
            } catch (const std::exception& e) {
                // Thrown errors name the job's node, not the word that the common loop uses.
                result.error = QStringLiteral("Error subiendo ") + uploadJobNode(batch.job) + QStringLiteral(": ")
                    + QString::fromStdString(e.what());
            }
            // finish runs on the thread that owns the run, so m_results and m_pending are only
            // touched there.
            QMetaObject::invokeMethod(
                this, [this, result] { finish(result); }, Qt::QueuedConnection);
        });
        m_threads.push_back(thread);
        thread->start();
    }
    // With nothing to send, allFinished is still emitted, queued so that it arrives after start
    // returns.
    if (batches.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT allFinished(); }, Qt::QueuedConnection);
}

// Results arrive in the order the workers finish, not in job order; allFinished fires once the
// count reaches zero.
void UploadRun::finish(const UploadResult& result)
{
    m_results << result;
    --m_pending;
    Q_EMIT jobFinished(result.job);
    if (m_pending <= 0)
        Q_EMIT allFinished();
}
