/*
 * Decides what closing the operation window does. When the cloud is configured and reachable and
 * the user confirms, it authenticates, backs up, uploads pending rows, reads one batch per upload
 * job and hands them to an UploadRun. When the cloud is not configured or not reachable, it queues
 * the day's payments, backs up and ends the program. m_uploading keeps a second request from
 * starting anything while one is under way. m_run exists only from the start of a run until a
 * failure. Its queued allFinished signal leads to finishUpload, which emits programEnds.
 */
#include "app/ExitSequence.h"

#include "app/MenuModel.h"
#include "base/Interaction.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "db/DbError.h"
#include "sync/Backup.h"
#include "sync/PendingUploads.h"
#include "sync/UploadJobs.h"

#include <QTimer>

ExitSequence::ExitSequence(MenuModel& menu, const PageContext& context, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_context(context)
    , m_config(CloudConfig::fromSettings(context.settings))
    , m_drives(removableDrivesFromSettings(context.settings))
{
}

ExitSequence::~ExitSequence() = default;

void ExitSequence::setDrives(std::unique_ptr<RemovableDrives> drives) { m_drives = std::move(drives); }

// Zero whenever no run exists: before any upload or after fail.
int ExitSequence::pendingUploads() const { return m_run ? m_run->pending() : 0; }

ExitSequence::Answer ExitSequence::fail(const QString& text)
{
    // Emitted even when the failure happened at authentication, before uploadStarted was ever
    // emitted.
    Q_EMIT uploadFinished();
    m_failure = QStringLiteral("Error al subir datos: ") + text;
    // Dropping the run and the guard lets retryUpload start over. The text waits in m_failure for
    // the caller.
    m_run.reset();
    m_uploading = false;
    return Answer::Failed;
}

ExitSequence::Answer ExitSequence::retryUpload(Interaction& ui)
{
    if (m_uploading)
        return Answer::Stay;
    m_uploading = true;
    return upload(ui);
}

void ExitSequence::leaveWithoutUpload(Interaction& ui)
{
    if (m_uploading)
        return;
    // m_uploading is never cleared on this path, so any later request returns Stay or does nothing
    // until programEnds arrives.
    m_uploading = true;
    leaveOffline(ui, QStringLiteral("No se subieron los datos. Se guardó la información para subir luego."));
}

ExitSequence::Answer ExitSequence::requestClose(Interaction& ui)
{
    // A second request while the first one uploads changes nothing, not even the cleanup.
    if (m_uploading)
        return Answer::Stay;

    // The menu is closed before any of the checks below, whichever answer is returned afterwards.
    m_menu.close(ui);
    CloudClient client(m_config);
    // Without a configuration or a connection, the answer is Close at once. programEnds follows
    // later from the event loop.
    if (!m_config.configured()) {
        leaveOffline(ui, QStringLiteral("La nube no está configurada. Se guardó la información para subir luego."));
        return Answer::Close;
    }
    if (!client.HayInternet(CloudClient::Probe::Exit)) {
        leaveOffline(ui, QStringLiteral("No hay conexión. Se guardó la información para subir luego."));
        return Answer::Close;
    }

    // Set before the question and cleared again on "No", so a close request that arrives while the
    // question is open returns Stay.
    m_uploading = true;
    if (!ui.ask(QStringLiteral("¿Está seguro de que desea salir de la aplicación?"))) {
        m_uploading = false;
        return Answer::Stay;
    }
    return upload(ui);
}

ExitSequence::Answer ExitSequence::upload(Interaction& ui)
{
    Session& session = m_context.session;
    CloudClient client(m_config);
    m_failure.clear();
    QString token;
    try {
        // An authentication failure returns Failed before any backup or read happens.
        token = client.AutenticarseConEmail(m_config.email, m_config.password);
    } catch (const CloudError& e) {
        return fail(e.text());
    }
    // The copy is taken before any job reads a row.
    BackupDatabase(m_context.db, *m_drives, m_context.clock, ui);
    Q_EMIT uploadStarted();

    QList<UploadBatch> batches;
    try {
        SubirPendientesAFirebase(m_context.db, client, token, ui);
        if (session.swretro1) {
            // The flag stays until the cloud confirms the delete: the next upload tries again.
            const QString problem = client.BorrarRetroventaFirebase(token);
            if (problem.isEmpty())
                session.setUploadFlags(session.swretro, false);
            else
                ui.message(problem);
        }
        // One batch is read per job for the session date. A DbError in any of these reads fails
        // the whole upload before the run starts.
        for (const UploadJob job : uploadJobs(session.swretro))
            batches << readUploadBatch(m_context.db, job, session.date);
    } catch (const DbError& e) {
        return fail(e.text());
    }

    // Kept as a pointer because the handlers below use it after upload returns, so the Interaction
    // must outlive the run.
    m_ui = &ui;
    m_run = std::make_unique<UploadRun>(m_config, token);
    connect(m_run.get(), &UploadRun::jobFinished, this, [this, &session](UploadJob job) {
        // Every stored result that belongs to the finished job is recorded in the session. Results
        // of other jobs are skipped.
        for (const UploadResult& result : m_run->results()) {
            if (result.job != job)
                continue;
            noteUploaded(session, result);
            // The contracts job tells about each contract it could not send and about the total.
            if (job == UploadJob::Contracts) {
                for (const QString& failure : result.failures)
                    m_ui->message(failure);
                m_ui->message(result.summary);
            }
        }
    });
    // The queued connection makes finishUpload run from the event loop after the run's own
    // emitting call has returned.
    connect(m_run.get(), &UploadRun::allFinished, this, &ExitSequence::finishUpload, Qt::QueuedConnection);
    m_run->start(batches);
    // The caller must wait for programEnds instead of closing right away.
    return Answer::CloseAndWait;
}

void ExitSequence::leaveOffline(Interaction& ui, const QString& said)
{
    QString told = said;
    try {
        queueDayPayments(m_context.db, m_context.session.date);
    } catch (const DbError& e) {
        // A failed queue only changes the message. The backup and the end of the program still
        // follow.
        told = QStringLiteral("No se pudieron guardar los pagos del día para subirlos luego: ") + e.text();
    }
    // The day's records go onto the drive as well, whether or not they reach the cloud later.
    BackupDatabase(m_context.db, *m_drives, m_context.clock, ui);
    ui.message(told);
    // With a zero delay, programEnds is emitted from the event loop after the caller has received
    // its answer.
    QTimer::singleShot(0, this, &ExitSequence::programEnds);
}

void ExitSequence::finishUpload()
{
    Q_EMIT uploadFinished();
    m_ui->message(QStringLiteral("Todos los datos se subieron correctamente."));
    Q_EMIT programEnds();
}
