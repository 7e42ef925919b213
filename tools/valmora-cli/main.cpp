// valmora-cli create-db FILE
// valmora-cli run --db FILE [--today YYYY-MM-DD] [--user NAME] SCRIPT.json
// valmora-cli upload --db FILE [--today YYYY-MM-DD] [--contracts]
// valmora-cli backup --db FILE [--to FOLDER]
// valmora-cli restore --db FILE BACKUP
#include "app/Core.h"
#include "app/ScriptRunner.h"
#include "app/ScriptedInteraction.h"
#include "app/TerminationSignals.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "sync/Backup.h"
#include "sync/CloudClient.h"
#include "sync/PendingUploads.h"
#include "sync/UploadJobs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr,
        "Uso:\n"
        "  valmora-cli create-db ARCHIVO\n"
        "  valmora-cli run --db ARCHIVO [--today AAAA-MM-DD] [--user USUARIO] GUION.json\n"
        "  valmora-cli upload --db ARCHIVO [--today AAAA-MM-DD] [--contracts]\n"
        "  valmora-cli backup --db ARCHIVO [--to CARPETA]\n"
        "  valmora-cli restore --db ARCHIVO COPIA\n");
    return 2;
}

void printLine(const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// Sends the shop's records to the configured cloud as the exit does, without a window and without the backup (that
// is the backup command), and prints one JSON line per step. Offline, or with no cloud configured, the working
// day's payments go to the pending queue, as at an offline exit, and it ends with 1. Online the pending queue goes
// first, then the contracts node is emptied when a contract left custody, then the jobs; the contracts go when they
// changed since the last upload, or when asked with --contracts.
int runUpload(Settings& settings, const QStringList& args)
{
    QString dbPath, today;
    bool contracts = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--db") && i + 1 < args.size())
            dbPath = args.at(++i);
        else if (arg == QLatin1String("--today") && i + 1 < args.size())
            today = args.at(++i);
        else if (arg == QLatin1String("--contracts"))
            contracts = true;
        else
            return usage();
    }
    if (dbPath.isEmpty())
        return usage();
    settings.overrideValue(QStringLiteral("database/path"), dbPath);
    QDateTime now = QDateTime::currentDateTime();
    if (!today.isEmpty()) {
        const QDate date = QDate::fromString(today, Qt::ISODate);
        if (!date.isValid())
            return usage();
        now = QDateTime(date, QTime(12, 0));
    }

    FixedClock clock(now);
    Core core(settings, clock);
    core.openDatabase();
    Session& session = core.session();
    const CloudConfig config = CloudConfig::fromSettings(settings);
    CloudClient client(config);
    const bool configured = config.configured();
    if (!configured || !client.HayInternet(CloudClient::Probe::Exit)) {
        const int queued = queueDayPayments(core.database(), session.date);
        printLine({ { QStringLiteral("node"), kPendingPaymentsNode }, { QStringLiteral("queued"), queued } });
        const QString why = configured
            ? QStringLiteral("No hay conexión con la nube. Revise la conexión a Internet y la dirección de prueba "
                             "(cloud/probeUrl) en %1.")
            : QStringLiteral("La nube no está configurada: faltan cloud/apiKey o cloud/password en %1.");
        return fail(why.arg(settings.fileName())
            + QStringLiteral(" Los pagos del día quedaron en la cola para la próxima subida."));
    }

    QString token;
    try {
        token = client.AutenticarseConEmail(config.email, config.password);
    } catch (const CloudError& e) {
        return fail(QStringLiteral("Error al subir datos: ") + e.text());
    }
    int failures = 0;
    ScriptedInteraction said;
    const PendingSendResult pending = SubirPendientesAFirebase(core.database(), client, token, said);
    printLine({ { QStringLiteral("queue"), QStringLiteral("PENDIENTESUBIDA") },
        { QStringLiteral("sent"), pending.sent }, { QStringLiteral("kept"), pending.kept } });
    for (const QString& message : said.messages())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (pending.kept > 0)
        ++failures;
    if (session.swretro1) {
        const QString problem = client.BorrarRetroventaFirebase(token);
        printLine({ { QStringLiteral("node"), QStringLiteral("retroventa") },
            { QStringLiteral("deleted"), problem.isEmpty() },
            { QStringLiteral("error"), problem.isEmpty() ? QJsonValue() : QJsonValue(problem) } });
        if (problem.isEmpty())
            session.setUploadFlags(session.swretro, false);
        else
            ++failures;
    }

    QList<UploadBatch> batches;
    for (const UploadJob job : uploadJobs(contracts || session.swretro))
        batches << readUploadBatch(core.database(), job, session.date);
    UploadRun run(config, token);
    QEventLoop loop;
    QObject::connect(&run, &UploadRun::allFinished, &loop, &QEventLoop::quit);
    run.start(batches);
    if (run.pending() > 0)
        loop.exec();

    // In the order the jobs start, whatever order they ended in.
    QList<UploadResult> results = run.results();
    std::sort(results.begin(), results.end(),
        [](const UploadResult& a, const UploadResult& b) { return int(a.job) < int(b.job); });
    for (const UploadResult& result : std::as_const(results)) {
        noteUploaded(session, result);
        QJsonObject line { { QStringLiteral("job"), uploadJobName(result.job) },
            { QStringLiteral("node"), uploadJobNode(result.job) }, { QStringLiteral("total"), result.total },
            { QStringLiteral("sent"), result.sent },
            { QStringLiteral("error"), result.error.isEmpty() ? QJsonValue() : QJsonValue(result.error) } };
        if (result.job == UploadJob::Contracts) {
            line.insert(QStringLiteral("failures"), QJsonArray::fromStringList(result.failures));
            line.insert(QStringLiteral("message"), result.summary);
        }
        printLine(line);
        if (!result.complete())
            ++failures;
    }
    return failures == 0 ? 0 : 3;
}

// Refuses a database file that another program (or terminal) has open: an embedded engine holds it exclusively.
void checkNotInUse(const Settings& settings, const QString& path)
{
    DatabaseSettings db = settings.database();
    db.path = path;
    Database probe(db, QStringLiteral("cli-in-use"));
    probe.open();
    probe.close();
}

// Backs the database up into <folder>/CopiaDeSeguridad/Backup_….fdb with the exit's online backup: a local file
// that no other program has open, or a database on a server ("host:path", "host/port:path") while the terminals work.
// Without --to the folder is backup/folder of the settings or the first removable drive. Prints {"backup": path}.
int runBackup(Settings& settings, const QStringList& args)
{
    QString dbPath, folder;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--db") && i + 1 < args.size())
            dbPath = args.at(++i);
        else if (arg == QLatin1String("--to") && i + 1 < args.size())
            folder = args.at(++i);
        else
            return usage();
    }
    if (dbPath.isEmpty())
        return usage();
    const bool local = Database::isLocal(dbPath);
    if (local && !QFileInfo(dbPath).isFile())
        return fail(QStringLiteral("La base de datos no se encontró."));
    if (folder.isEmpty()) {
        const QStringList roots = removableDrivesFromSettings(settings)->roots();
        if (roots.isEmpty())
            return fail(QStringLiteral("No hay ninguna memoria USB conectada. Conecte una o indique la carpeta con "
                                       "--to."));
        folder = roots.first();
    }
    if (local)
        checkNotInUse(settings, dbPath);
    const QString target = QDir(folder).filePath(QStringLiteral("CopiaDeSeguridad"));
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        return fail(QStringLiteral("No se pudo crear la carpeta en la memoria USB."));
    const QString file = QDir(target).filePath(backupFileName(QDateTime::currentDateTime()));
    DatabaseSettings db = settings.database();
    db.path = dbPath;
    try {
        writeBackup(db, file);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Error al realizar la copia de seguridad: ") + QString::fromUtf8(e.what()));
    }
    printLine({ { QStringLiteral("backup"), QDir::toNativeSeparators(file) } });
    return 0;
}

// Puts a backup (or a plain copy of a database file) in the place of a local database file once it proved whole and
// a shop's database; the file it replaces is kept beside it under its own dated name. Prints
// {"restored": file, "previous": kept file or null}.
int runRestore(Settings& settings, const QStringList& args)
{
    QString dbPath, backup;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--db") && i + 1 < args.size())
            dbPath = args.at(++i);
        else if (backup.isEmpty() && !arg.startsWith(QLatin1String("--")))
            backup = args.at(i);
        else
            return usage();
    }
    if (dbPath.isEmpty() || backup.isEmpty())
        return usage();
    if (!QFileInfo(backup).isFile())
        return fail(QStringLiteral("No se encontró la copia %1.").arg(QDir::toNativeSeparators(backup)));
    DatabaseSettings db = settings.database();
    db.path = dbPath;
    RestoreOutcome outcome;
    try {
        outcome = restoreBackup(db, backup, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Error al restaurar la copia de seguridad: ") + QString::fromUtf8(e.what()));
    }
    printLine({ { QStringLiteral("restored"), QDir::toNativeSeparators(QFileInfo(dbPath).absoluteFilePath()) },
        { QStringLiteral("previous"),
            outcome.previous.isEmpty() ? QJsonValue() : QJsonValue(QDir::toNativeSeparators(outcome.previous)) } });
    return 0;
}

int runCli(const QCoreApplication& app)
{
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();

    Settings settings;
    if (args.at(0) == QLatin1String("create-db")) {
        if (args.size() != 2)
            return usage();
        DatabaseSettings db = settings.database();
        db.path = args.at(1);
        Database::createFile(db);
        return 0;
    }
    if (args.at(0) == QLatin1String("upload"))
        return runUpload(settings, args);
    if (args.at(0) == QLatin1String("backup"))
        return runBackup(settings, args);
    if (args.at(0) == QLatin1String("restore"))
        return runRestore(settings, args);
    if (args.at(0) != QLatin1String("run"))
        return usage();

    QString dbPath, today, user, scriptPath;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--db") && i + 1 < args.size())
            dbPath = args.at(++i);
        else if (arg == QLatin1String("--today") && i + 1 < args.size())
            today = args.at(++i);
        else if (arg == QLatin1String("--user") && i + 1 < args.size())
            user = args.at(++i);
        else if (scriptPath.isEmpty() && !arg.startsWith(QLatin1String("--")))
            scriptPath = arg;
        else
            return usage();
    }
    if (dbPath.isEmpty() || scriptPath.isEmpty())
        return usage();

    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "No se puede leer %s\n", qPrintable(scriptPath));
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        std::fprintf(stderr, "Guion no válido: %s\n", qPrintable(parseError.errorString()));
        return 1;
    }

    // The script's database replaces the configured one for this run only.
    settings.overrideValue(QStringLiteral("database/path"), dbPath);

    QDateTime now = QDateTime::currentDateTime();
    if (!today.isEmpty()) {
        const QDate date = QDate::fromString(today, Qt::ISODate);
        if (!date.isValid())
            return usage();
        now = QDateTime(date, QTime(12, 0));
    }
    FixedClock clock(now);
    for (const QString& problem : settings.problems())
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    Core core(settings, clock);
    core.openDatabase();
    ScriptRunner runner(core);
    runner.setClock(clock);
    if (!user.isEmpty()) {
        QString error;
        if (!runner.signInAs(user, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    core.menu().activate();
    int failures = 0;
    for (const QJsonObject& result : runner.run(document.object())) {
        if (!result.value(QStringLiteral("error")).isNull())
            ++failures;
        printLine(result);
    }
    return failures == 0 ? 0 : 3;
}

} // namespace

int main(int argc, char* argv[])
{
    // Documents a script writes are painted with fonts, which need a GUI application; there is never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    exitOnTerminationSignals();
    app.setApplicationName(QStringLiteral("Valmora"));
    // Every failure ends with its message and a non-zero exit, never with an abort.
    try {
        return runCli(app);
    } catch (const DbError& e) {
        return fail(e.text());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Error: ") + QString::fromStdString(e.what()));
    } catch (...) {
        return fail(QStringLiteral("Error inesperado: el programa se detuvo sin terminar."));
    }
}
