#pragma once

#include "sync/CloudClient.h"

#include "access/PageContext.h"

#include <QObject>
#include <QString>
#include <memory>

class Interaction;
class MenuModel;
class RemovableDrives;
class UploadRun;

// What happens when the operator closes the operation window: the exit cleanup, then either the day's payments
// queued for later and the backup (no connection, or no cloud configured) or the upload (question, sign-in, backup,
// the queue, the contracts node emptied when needed, the jobs in parallel). The window only asks and follows the
// signals: it shows the progress window on uploadStarted, hides it on uploadFinished and ends the event loop on
// programEnds.
class ExitSequence : public QObject
{
    Q_OBJECT

public:
    enum class Answer {
        Stay, // the window stays open
        Close, // the window closes; programEnds follows at once
        CloseAndWait, // the window goes; the program ends when every job has reported
        // The upload could not start (sign-in refused, the cloud unreachable, a record that cannot be read): the
        // window shows failure() and offers "Reintentar" (retryUpload) and "Salir sin subir" (leaveWithoutUpload).
        Failed,
    };

    ExitSequence(MenuModel& menu, const PageContext& context, QObject* parent = nullptr);
    ~ExitSequence() override;

    // The drives the backup looks at; by default backup/folder of the settings or the machine's removable drives.
    void setDrives(std::unique_ptr<RemovableDrives> drives);
    // The cloud to use instead of the one in the settings (tests).
    void setCloudConfig(const CloudConfig& config) { m_config = config; }
    const CloudConfig& cloudConfig() const { return m_config; }

    // A close request. ui must outlive the upload: its messages come after the window is gone.
    Answer requestClose(Interaction& ui);
    // After Failed: the sign-in and the upload again, without the question (the same answers as requestClose).
    Answer retryUpload(Interaction& ui);
    // After Failed: the day's payments go to the pending queue, the backup is taken, and the program ends.
    void leaveWithoutUpload(Interaction& ui);
    // "Error al subir datos: …" of the last Failed.
    QString failure() const { return m_failure; }
    bool uploading() const { return m_uploading; }
    // Jobs that have not reported yet.
    int pendingUploads() const;

Q_SIGNALS:
    void uploadStarted();
    void uploadFinished();
    void programEnds();

private:
    Answer upload(Interaction& ui);
    Answer fail(const QString& text);
    // The day's payments queued for a later upload, the backup, the given message; then the program ends.
    void leaveOffline(Interaction& ui, const QString& said);
    void finishUpload();

    MenuModel& m_menu;
    PageContext m_context;
    CloudConfig m_config;
    std::unique_ptr<RemovableDrives> m_drives;
    std::unique_ptr<UploadRun> m_run;
    Interaction* m_ui = nullptr;
    bool m_uploading = false; // SubidaEnProgreso
    QString m_failure;
};
