#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <stdexcept>

class QIODevice;
class QNetworkAccessManager;
class QNetworkRequest;
class Settings;

// Where the cloud is and how long to wait for it; read from the settings (cloud/…) whose built-in values are the
// shop's own cloud. The API key, the password and any token are secrets: never logged, never in a message.
struct CloudConfig
{
    QString databaseUrl; // https://…, no trailing slash
    QString signInUrl; // …/v1/accounts:signInWithPassword
    QString apiKey;
    QString email;
    QString password;
    QString probeUrl;
    QString caFile; // extra certificate authorities (PEM), besides the system's
    int timeoutMs = 10000; // every request without a time of its own
    int probeTimeoutMs = 3000; // the exit's connectivity test
    int contractsTimeoutMs = 10000; // each contract's PUT
    int contractsPauseMs = 100; // between two contracts

    static CloudConfig fromSettings(const Settings& settings);
    // A cloud without its API key or the sync account's password cannot be signed in to: there is nothing to upload
    // to, and the exit takes the offline path.
    bool configured() const { return !apiKey.isEmpty() && !password.isEmpty(); }
};

// A sign-in that gave no token, in the operator's words (without any secret).
class CloudError : public std::runtime_error
{
public:
    explicit CloudError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString text() const { return QString::fromStdString(what()); }
};

// What a request came back with. error is empty when the transport worked and the status is 2xx.
struct CloudReply
{
    bool transportOk = false; // an answer arrived (whatever its status)
    int status = 0;
    QByteArray body;
    QString error; // Spanish, secrets removed
};

// How a record is written: the common jobs send escaped JSON with no content type and the general timeout; the
// contracts job plain JSON as application/json with its own timeout; the pending queue its stored text as
// application/json with the general timeout.
enum class RecordRequest { Common, Contracts, Queued };

// The client of the cloud database and its sign-in service. Blocking: each call waits (with a timeout) in a local
// event loop on the calling thread. One client belongs to one thread; workers make their own.
class CloudClient
{
public:
    explicit CloudClient(CloudConfig config);
    ~CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    const CloudConfig& config() const { return m_config; }

    // The exit's variant waits probeTimeoutMs; the login's the general timeout.
    enum class Probe { Exit, Login };
    // True only when the probe's HEAD completes with a 2xx or 3xx status over a verified connection.
    bool HayInternet(Probe variant = Probe::Exit);
    // The password sign-in; throws CloudError when no token comes back. Nothing is retried.
    QString AutenticarseConEmail(const QString& email, const QString& password);
    // PUT of one record under node/key.
    CloudReply putRecord(const QString& node, const QString& key, const QString& token, const QByteArray& body,
        RecordRequest kind = RecordRequest::Common);
    // Empties the contracts node. Returns "" or the message for the operator ("Error al eliminar datos: …").
    QString BorrarRetroventaFirebase(const QString& token);

    // GET of any https address, following up to five redirects that stay on https. With a sink the body is written
    // to it as it arrives (reply.body stays empty); a sink that refuses a write ends the request as a failure.
    CloudReply get(const QUrl& url, int timeoutMs, QIODevice* sink = nullptr);

    // <base>/<node>/<key>.json?auth=<token>, each part percent-encoded.
    QUrl recordUrl(const QString& node, const QString& key, const QString& token) const;
    // Removes every secret (the API key, the password, the given token) from a text before it is shown.
    QString redacted(const QString& text, const QString& token = {}) const;

private:
    CloudReply send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body, int timeoutMs,
        const QString& token = {}, QIODevice* sink = nullptr, bool followRedirects = false);

    CloudConfig m_config;
    QSslConfiguration m_tls;
    QString m_tlsProblem; // the CA file could not be read
    std::unique_ptr<QNetworkAccessManager> m_network;
};
