#pragma once

#include <QList>
#include <QString>
#include <optional>

class CloudClient;
class Interaction;
class Settings;

// The version this build is.
inline constexpr const char* kInstalledVersion = "3.2";

// Where the newer versions are published and how the installer is trusted; read from the settings (update/…).
struct UpdateConfig
{
    QString versionUrl; // https://…/version1.txt
    QString installerUrl; // https://…/setupvalmora.exe
    QString signatureUrl; // the installer's detached signature; installerUrl + ".sig" when not set
    QString publicKeyFile; // PEM public key the signature must verify against
    int timeoutMs = 10000; // the version request
    int downloadTimeoutMs = 600000; // each download, from start to end

    static UpdateConfig fromSettings(const Settings& settings);
    // Without the version's or the installer's address, or without the key an installer must be signed with, there
    // is no update to look for.
    bool configured() const { return !versionUrl.isEmpty() && !installerUrl.isEmpty() && !publicKeyFile.isEmpty(); }
};

// A version text made only of numbers separated by dots ("3", "3.10", "10.0.1"); nothing otherwise.
std::optional<QList<int>> parseVersion(const QString& text);
// Part by part as numbers, a missing part counting 0: negative, 0 or positive.
int compareVersions(const QList<int>& a, const QList<int>& b);

// Whether file's bytes carry signature under the public key in publicKeyPem (RSA or EC with SHA-256, or Ed25519).
// On false, *why says what failed (in Spanish).
bool verifyDetachedSignature(
    const QString& file, const QByteArray& signature, const QByteArray& publicKeyPem, QString* why = nullptr);

// Starts a downloaded installer.
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;
    // Starts the file elevated in a normal window and returns at once. False with the system's code when refused.
    virtual bool launch(const QString& file, int* code) = 0;
};

// Windows: ShellExecute with the "runas" verb; elsewhere a detached process.
class SystemInstallerLauncher : public InstallerLauncher
{
public:
    bool launch(const QString& file, int* code) override;
};

// The check for a newer version when the login window opens. Every failure ends in a message and the login goes on;
// only an installer that was downloaded, verified and handed to the launcher ends the program.
class UpdateCheck
{
public:
    enum class Outcome {
        NotConfigured, // no address or no key: nothing looked for, nothing said
        Offline, // nothing said
        NoVersion,
        UpToDate,
        Declined,
        DownloadFailed,
        NotTrusted, // no key, no signature, or a signature that does not verify: the file was deleted
        Launched, // the program ends
        LaunchFailed, // the program ends as well
    };

    UpdateCheck(CloudClient& client, UpdateConfig config, InstallerLauncher& launcher, Interaction& ui);

    // CheckForUpdateAndDownload.
    Outcome run();
    bool endsProgram(Outcome outcome) const { return outcome == Outcome::Launched || outcome == Outcome::LaunchFailed; }

    // The trimmed answer of the version file, or "" (a transport failure or an error status is told as
    // "Error al consultar versión: …"; an answer that is not a version is refused silently for the caller to say).
    QString GetRemoteVersion(const QString& url);
    // GET into file (created or emptied), redirects followed. On failure tells "Error al descargar archivo: …".
    bool DownloadFile(const QString& url, const QString& file);
    // Through the launcher; a refusal is told with its code.
    bool ExecuteInstaller(const QString& file);

    // The private folder the last download went to ("" before any).
    QString downloadFolder() const { return m_folder; }

private:
    Outcome download();

    CloudClient& m_client;
    UpdateConfig m_config;
    InstallerLauncher& m_launcher;
    Interaction& m_ui;
    QString m_folder;
};
