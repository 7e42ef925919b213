/*
 * Checks for a newer published version and, if the user agrees, downloads the installer, verifies
 * its detached signature and starts it. UpdateConfig::fromSettings gathers the addresses, key file
 * and timeouts. UpdateCheck::run goes through the connectivity probe, GetRemoteVersion, the
 * comparison with kInstalledVersion and the user's answer, then calls download. download writes
 * the installer into a private temporary folder with DownloadFile, fetches the signature and
 * checks it with verifyDetachedSignature before ExecuteInstaller hands the file to the
 * InstallerLauncher. Each failure is told through the Interaction and ends in an Outcome.
 */
#include "sync/Update.h"

#include "base/Interaction.h"
#include "base/Settings.h"
#include "sync/CloudClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <stdexcept>

#if defined(Q_OS_WIN)
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

// Reads a setting as a positive int and otherwise falls back to the key's default: " 0 " parses
// but is not positive, and "abc" does not parse, so both give Settings::defaultValue(key).
int positiveSetting(const Settings& settings, const QString& key)
{
    bool ok = false;
    const int value = settings.value(key).trimmed().toInt(&ok);
    return ok && value > 0 ? value : Settings::defaultValue(key).toInt();
}

// Deleters for the OpenSSL objects, so each one is freed on every return path of
// verifyDetachedSignature.
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

const unsigned char* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }

} // namespace

UpdateConfig UpdateConfig::fromSettings(const Settings& settings)
{
    UpdateConfig config;
    config.versionUrl = settings.value(QStringLiteral("update/versionUrl")).trimmed();
    config.installerUrl = settings.value(QStringLiteral("update/installerUrl")).trimmed();
    config.signatureUrl = settings.value(QStringLiteral("update/signatureUrl")).trimmed();
    // With no signature address set, it is derived from the installer's: ".../setupvalmora.exe"
    // gives ".../setupvalmora.exe.sig".
    if (config.signatureUrl.isEmpty())
        config.signatureUrl = config.installerUrl + QStringLiteral(".sig");
    config.publicKeyFile = settings.value(QStringLiteral("update/publicKeyFile")).trimmed();
    // The version and signature requests share the cloud timeout; only the installer download uses
    // downloadTimeoutMs.
    config.timeoutMs = positiveSetting(settings, QStringLiteral("cloud/timeoutMs"));
    config.downloadTimeoutMs = positiveSetting(settings, QStringLiteral("update/downloadTimeoutMs"));
    return config;
}

std::optional<QList<int>> parseVersion(const QString& text)
{
    // Each part has 1 to 6 digits, so toInt cannot overflow; "3.10" gives [3, 10], while "", "3."
    // and "v3" do not match.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6})*$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    QList<int> parts;
    for (const QString& part : text.split(QLatin1Char('.')))
        parts << part.toInt();
    return parts;
}

int compareVersions(const QList<int>& a, const QList<int>& b)
{
    // Walks to the end of the longer list and pads the shorter one with 0: [3, 2] equals [3, 2,
    // 0], and [3, 10] is newer than [3, 2] because 10 > 2 as numbers.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int left = i < a.size() ? a.at(i) : 0;
        const int right = i < b.size() ? b.at(i) : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

// Each refusal writes its reason through why, when given, and returns false; download relies on
// why staying empty when the signature verifies.
bool verifyDetachedSignature(
    const QString& file, const QByteArray& signature, const QByteArray& publicKeyPem, QString* why)
{
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    // A null bio and an unparsable PEM both end as a missing key, which is checked before the
    // signature and the file.
    std::unique_ptr<EVP_PKEY, KeyFree> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        return refuse(QStringLiteral("la clave pública configurada no se puede leer"));
    if (signature.isEmpty())
        return refuse(QStringLiteral("no hay firma"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("no se puede leer el archivo descargado"));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context)
        return refuse(QStringLiteral("no hay memoria para comprobar la firma"));

    const int type = EVP_PKEY_get_id(key.get());
    bool valid = false;
    if (type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448) {
        // These keys sign the whole message at once.
        const QByteArray data = in.readAll();
        valid = EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
            && EVP_DigestVerify(
                   context.get(), bytes(signature), size_t(signature.size()), bytes(data), size_t(data.size()))
                == 1;
    } else {
        // Other key types hash with SHA-256 while verifying, so the file is streamed in 1 MiB
        // chunks instead of being read whole.
        valid = EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1;
        QByteArray chunk;
        while (valid && !(chunk = in.read(1 << 20)).isEmpty())
            valid = EVP_DigestVerifyUpdate(context.get(), chunk.constData(), size_t(chunk.size())) == 1;
        // A read error also ends the loop with an empty chunk, so the device error is checked
        // before Final; a failed read is refused rather than taken as the end of the file.
        valid = valid && in.error() == QFileDevice::NoError
            && EVP_DigestVerifyFinal(context.get(), bytes(signature), size_t(signature.size())) == 1;
    }
    return valid ? true : refuse(QStringLiteral("la firma no corresponde al archivo"));
}

// Both branches report a code above 32 on success, which is the threshold ExecuteInstaller checks:
// ShellExecuteW's own result on Windows, and a fixed 33 or 0 elsewhere.
bool SystemInstallerLauncher::launch(const QString& file, int* code)
{
#if defined(Q_OS_WIN)
    const QString native = QDir::toNativeSeparators(file);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, L"runas", reinterpret_cast<const wchar_t*>(native.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    if (code)
        *code = int(result);
    return result > 32;
#else
    // Owner-only read, write and execute, so the downloaded file can be started as a program.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool started = QProcess::startDetached(file, {});
    if (code)
        *code = started ? 33 : 0;
    return started;
#endif
}

UpdateCheck::UpdateCheck(CloudClient& client, UpdateConfig config, InstallerLauncher& launcher, Interaction& ui)
    : m_client(client)
    , m_config(std::move(config))
    , m_launcher(launcher)
    , m_ui(ui)
{
}

// Returns the text only when parseVersion accepts it, which lets run dereference the parse without
// checking it again.
QString UpdateCheck::GetRemoteVersion(const QString& url)
{
    const CloudReply reply = m_client.get(QUrl(url), m_config.timeoutMs);
    if (!reply.error.isEmpty()) {
        m_ui.message(QStringLiteral("Error al consultar versión: ") + reply.error);
        return {};
    }
    const QString text = QString::fromUtf8(reply.body).trimmed();
    return parseVersion(text) ? text : QString();
}

bool UpdateCheck::DownloadFile(const QString& url, const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_ui.message(QStringLiteral("Error al descargar archivo: ")
            + QStringLiteral("no se puede escribir %1 (%2).").arg(QDir::toNativeSeparators(file), out.errorString()));
        return false;
    }
    // The body streams straight into out; after a failed reply the partial file is removed, so
    // nothing half-written stays behind.
    const CloudReply reply = m_client.get(QUrl(url), m_config.downloadTimeoutMs, &out);
    out.close();
    if (!reply.error.isEmpty()) {
        QFile::remove(file);
        m_ui.message(QStringLiteral("Error al descargar archivo: ") + reply.error);
        return false;
    }
    return true;
}

bool UpdateCheck::ExecuteInstaller(const QString& file)
{
    int code = 0;
    // Both the launcher's answer and its code must show success; a refusal reports the code, which
    // stays 0 if the launcher never set it.
    if (m_launcher.launch(file, &code) && code > 32)
        return true;
    m_ui.message(QStringLiteral("Error al ejecutar el instalador. Código: ") + QString::number(code));
    return false;
}

UpdateCheck::Outcome UpdateCheck::download()
{
    // A folder of its own, readable only by this user, so nobody can swap the file between the check and the start.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("valmora-actualizacion-XXXXXX")));
    if (!folder.isValid())
        throw std::runtime_error(
            QStringLiteral("no se pudo crear una carpeta temporal (%1).").arg(folder.errorString()).toStdString());
    m_folder = folder.path();
    const QString file = folder.filePath(QStringLiteral("setupvalmora.exe"));
    // DownloadFile has already told the specific reason; this adds the general line, and returning
    // here lets the temporary folder remove itself.
    if (!DownloadFile(m_config.installerUrl, file)) {
        m_ui.message(QStringLiteral("Error al descargar el instalador."));
        return Outcome::DownloadFailed;
    }

    QString why;
    QFile keyFile(m_config.publicKeyFile);
    // A missing or unreadable key is refused before any signature is fetched, and the installer is
    // then discarded like an unverified one.
    if (m_config.publicKeyFile.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("falta la clave pública para comprobarlo (update/publicKeyFile en la configuración)");
    } else {
        // The return value of verifyDetachedSignature is not needed: it fills why on every
        // failure, so an empty why means the signature verified.
        const CloudReply signature = m_client.get(QUrl(m_config.signatureUrl), m_config.timeoutMs);
        if (!signature.error.isEmpty())
            why = QStringLiteral("no se pudo descargar su firma: ") + signature.error;
        else
            verifyDetachedSignature(file, signature.body, keyFile.readAll(), &why);
    }
    if (!why.isEmpty()) {
        // The folder and the file go with it.
        m_ui.message(QStringLiteral("El instalador descargado no se puede usar y se eliminó: ") + why
            + QStringLiteral(". El programa sigue sin actualizarse; avise al soporte técnico."));
        return Outcome::NotTrusted;
    }

    // Only a verified installer keeps its folder, so the file still exists for the launcher after
    // folder goes out of scope.
    folder.setAutoRemove(false);
    m_ui.message(QStringLiteral("Archivo descargado en: ") + QDir::toNativeSeparators(file));
    return ExecuteInstaller(file) ? Outcome::Launched : Outcome::LaunchFailed;
}

// Stops at the first step that ends the check (unconfigured, offline, no version, not newer, or
// declined), each of them before anything is downloaded.
UpdateCheck::Outcome UpdateCheck::run()
{
    if (!m_config.configured())
        return Outcome::NotConfigured;
    try {
        if (!m_client.HayInternet(CloudClient::Probe::Login))
            return Outcome::Offline;
        const QString remote = GetRemoteVersion(m_config.versionUrl);
        if (remote.isEmpty()) {
            m_ui.message(QStringLiteral("No se pudo obtener la versión remota."));
            return Outcome::NoVersion;
        }
        // Both parses succeed: remote already passed parseVersion inside GetRemoteVersion, and
        // kInstalledVersion is "3.2". A remote version that is equal or older leaves the program
        // as it is.
        if (compareVersions(*parseVersion(remote), *parseVersion(QString::fromLatin1(kInstalledVersion))) <= 0)
            return Outcome::UpToDate;
        if (!m_ui.ask(QStringLiteral("Hay una nueva versión disponible. ¿Deseas descargarla y actualizar?")))
            return Outcome::Declined;
        return download();
    } catch (const std::exception& e) {
        m_ui.message(QStringLiteral("Error en sincronización automática: ") + QString::fromUtf8(e.what()));
        return Outcome::DownloadFailed;
    }
}
