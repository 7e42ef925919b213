/*
 * Talks HTTPS to the cloud services. CloudConfig gathers URLs, credentials and timeouts from the
 * settings. Every CloudClient request goes through send, which refuses non-https URLs, applies TLS
 * 1.2 or later with peer verification and optional extra authorities, and waits in a local event
 * loop under a hard deadline. The reply becomes a CloudReply with its status, body and an error
 * text. AutenticarseConEmail returns the idToken that the record calls then pass in the ?auth=
 * query. The API key, password and token are masked in error and body text through redacted. A
 * certificate-file problem found in the constructor makes every later send fail with that text.
 */
#include "sync/CloudClient.h"

#include "base/Settings.h"
#include "sync/JsonWriter.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QTimer>

namespace {

int intSetting(const Settings& settings, const char* key)
{
    const QString name = QLatin1String(key);
    bool ok = false;
    const int value = settings.value(name).trimmed().toInt(&ok);
    // "0", "-5", "abc" or an empty value all fall back to Settings::defaultValue for the same key.
    return ok && value > 0 ? value : Settings::defaultValue(name).toInt();
}

QString withoutTrailingSlash(QString url)
{
    // Removes every trailing slash, so appending "/node" always gives a single separator.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QByteArray encoded(const QString& part) { return QUrl::toPercentEncoding(part); }

QString transportText(QNetworkReply::NetworkError error, bool timedOut)
{
    // An abort by send's deadline surfaces as OperationCanceledError, so it is reported as a
    // timeout like the others.
    if (timedOut || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return QStringLiteral("el servidor no respondió a tiempo. Revise la conexión a Internet e intente de nuevo.");
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("no se pudo verificar el certificado del servidor; la conexión no es segura. Revise "
                              "la fecha del equipo y la configuración de la nube.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("no se encontró el servidor. Revise la conexión a Internet.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("el servidor cerró o rechazó la conexión. Intente de nuevo más tarde.");
    default:
        return QStringLiteral("no se pudo comunicar con el servidor. Revise la conexión a Internet.");
    }
}

} // namespace

CloudConfig CloudConfig::fromSettings(const Settings& settings)
{
    CloudConfig config;
    config.databaseUrl = withoutTrailingSlash(settings.value(QStringLiteral("cloud/databaseUrl")).trimmed());
    config.signInUrl = settings.value(QStringLiteral("cloud/signInUrl")).trimmed();
    config.apiKey = settings.value(QStringLiteral("cloud/apiKey")).trimmed();
    config.email = settings.value(QStringLiteral("cloud/email")).trimmed();
    config.password = settings.value(QStringLiteral("cloud/password"));
    config.probeUrl = settings.value(QStringLiteral("cloud/probeUrl")).trimmed();
    config.caFile = settings.value(QStringLiteral("cloud/caFile")).trimmed();
    config.timeoutMs = intSetting(settings, "cloud/timeoutMs");
    config.probeTimeoutMs = intSetting(settings, "cloud/probeTimeoutMs");
    config.contractsTimeoutMs = intSetting(settings, "cloud/contractsTimeoutMs");
    bool ok = false;
    const int pause = settings.value(QStringLiteral("cloud/contractsPauseMs")).trimmed().toInt(&ok);
    // Unlike the timeouts, a pause of 0 is accepted. A missing, negative or unreadable value gives
    // 100.
    config.contractsPauseMs = ok && pause >= 0 ? pause : 100;
    return config;
}

CloudClient::CloudClient(CloudConfig config)
    : m_config(std::move(config))
    , m_tls(QSslConfiguration::defaultConfiguration())
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // Stripped again here because the config may be built directly rather than through
    // fromSettings.
    m_config.databaseUrl = withoutTrailingSlash(m_config.databaseUrl);
    m_tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_config.caFile.isEmpty()) {
        QFile file(m_config.caFile);
        const QList<QSslCertificate> authorities = file.open(QIODevice::ReadOnly)
            ? QSslCertificate::fromData(file.readAll(), QSsl::Pem)
            : QList<QSslCertificate>();
        // An unreadable file and a file with no PEM certificate are treated alike. The client is
        // still built, but send refuses every request.
        if (authorities.isEmpty()) {
            m_tlsProblem = QStringLiteral("no se pudo leer el archivo de certificados %1 (cloud/caFile). Corrija la "
                                          "configuración.")
                               .arg(m_config.caFile);
        } else {
            m_tls.addCaCertificates(authorities);
        }
    }
}

CloudClient::~CloudClient() = default;

QString CloudClient::redacted(const QString& text, const QString& token) const
{
    QString out = text;
    // Both the raw and the percent-encoded forms are masked, because URLs carry the key and token
    // encoded. Empty secrets are skipped, since replacing an empty string would insert "***"
    // between every character.
    for (const QString& secret : { m_config.apiKey, m_config.password, token }) {
        if (secret.isEmpty())
            continue;
        out.replace(secret, QStringLiteral("***"));
        const QString escaped = QString::fromLatin1(encoded(secret));
        if (escaped != secret)
            out.replace(escaped, QStringLiteral("***"));
    }
    return out;
}

CloudReply CloudClient::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body, int timeoutMs,
    const QString& token, QIODevice* sink, bool followRedirects)
{
    CloudReply result;
    if (!m_tlsProblem.isEmpty()) {
        result.error = m_tlsProblem;
        return result;
    }
    // Checked before anything is sent. The message drops the query, where the key and token
    // travel.
    if (request.url().scheme() != QLatin1String("https")) {
        result.error = QStringLiteral("la dirección %1 no es segura (https). Corrija la configuración de la nube.")
                           .arg(redacted(request.url().toDisplayString(QUrl::RemoveQuery), token));
        return result;
    }
    request.setSslConfiguration(m_tls);
    request.setTransferTimeout(timeoutMs);
    if (followRedirects) {
        // Follows up to 5 redirects, never from https to http. With ManualRedirectPolicy the
        // redirect response itself is the result.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(5);
    } else {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }

    QNetworkReply* reply = nullptr;
    if (verb == "HEAD")
        reply = m_network->head(request);
    else
        reply = m_network->sendCustomRequest(request, verb, body);

    QEventLoop loop;
    bool timedOut = false;
    bool sinkFailed = false;
    const auto drain = [&] {
        if (!sink || sinkFailed)
            return;
        const QByteArray chunk = reply->readAll();
        // A short write marks the sink as failed and aborts the reply; later chunks are no longer
        // written.
        if (!chunk.isEmpty() && sink->write(chunk) != chunk.size()) {
            sinkFailed = true;
            reply->abort();
        }
    };
    if (sink) {
        // Only the final answer's body is kept: a redirect's own body is not part of the file.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            // Non-2xx bodies are read and discarded, so the buffer does not grow and nothing but
            // the final answer reaches the file.
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2)
                drain();
            else
                reply->readAll();
        });
    }
    // A server that keeps sending a trickle never trips the transfer timeout; this one ends every request.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The hard limit is twice the transfer timeout: with 10000 ms, the request is aborted at 20 s
    // even if data keeps arriving.
    deadline.start(2 * timeoutMs);
    // A reply that already finished would never emit finished again, so the loop is entered only
    // while it is still running.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // transportOk means an HTTP status arrived in time. A 404 still gives transportOk true, with
    // error set from the status below.
    result.transportOk = status.isValid() && !timedOut;
    result.status = status.toInt();
    // The final drain picks up data that arrived after the last readyRead. Without a sink, the
    // body is kept in result.body.
    if (sink && result.status / 100 == 2)
        drain();
    else if (reply->isOpen())
        result.body = reply->readAll();
    if (sinkFailed) {
        result.transportOk = false;
        result.error = QStringLiteral("no se pudo escribir el archivo descargado (%1); revise el espacio libre.")
                           .arg(sink->errorString());
    } else if (!result.transportOk)
        result.error = transportText(reply->error(), timedOut);
    else if (result.status < 200 || result.status > 299)
        result.error = QStringLiteral("el servidor respondió con el estado %1.").arg(result.status);
    // Deleted later because the reply is still connected to lambdas that capture this frame.
    reply->deleteLater();
    return result;
}

CloudReply CloudClient::get(const QUrl& url, int timeoutMs, QIODevice* sink)
{
    return send(QNetworkRequest(url), "GET", {}, timeoutMs, {}, sink, true);
}

bool CloudClient::HayInternet(Probe variant)
{
    const QUrl url(m_config.probeUrl);
    if (!url.isValid() || url.isEmpty())
        return false;
    const CloudReply reply
        = send(QNetworkRequest(url), "HEAD", {}, variant == Probe::Exit ? m_config.probeTimeoutMs : m_config.timeoutMs);
    // Both 2xx and 3xx answers count as a working connection.
    return reply.transportOk && reply.status >= 200 && reply.status < 400;
}

QString CloudClient::AutenticarseConEmail(const QString& email, const QString& password)
{
    const QByteArray body = jsonObject(
        {
            { QStringLiteral("email"), JsonKind::Text, email },
            { QStringLiteral("password"), JsonKind::Text, password },
            { QStringLiteral("returnSecureToken"), JsonKind::Text, QStringLiteral("true") },
        },
        JsonEscaping::Ascii);
    // The API key travels percent-encoded in the query, which redacted also covers.
    const QUrl url = QUrl::fromEncoded(m_config.signInUrl.toUtf8() + "?key=" + encoded(m_config.apiKey));
    const QString prefix = QStringLiteral("No se pudo iniciar sesión en la nube: ");
    const CloudReply reply = send(QNetworkRequest(url), "POST", body, m_config.timeoutMs);
    // Only a transport failure stops here. An HTTP error still carries a JSON body whose error
    // message is read below.
    if (!reply.transportOk)
        throw CloudError(prefix + reply.error);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw CloudError(
            prefix + QStringLiteral("el servicio respondió algo que no se entiende (estado %1).").arg(reply.status));
    const QJsonObject answer = document.object();
    const QString token = answer.value(QStringLiteral("idToken")).toString();
    if (token.isEmpty()) {
        const QString why
            = answer.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        // Wrong password, unknown email and invalid credentials share one text pointing at
        // cloud/email and cloud/password. Any other message is passed on masked, with the status.
        if (why.startsWith(QLatin1String("INVALID_PASSWORD")) || why.startsWith(QLatin1String("EMAIL_NOT_FOUND"))
            || why.startsWith(QLatin1String("INVALID_LOGIN_CREDENTIALS")))
            throw CloudError(prefix
                + QStringLiteral("el correo o la contraseña de la cuenta de sincronización no son válidos. Corrija "
                                 "cloud/email y cloud/password en la configuración."));
        throw CloudError(prefix
            + (why.isEmpty() ? QStringLiteral("el servicio no entregó la credencial") : redacted(why))
            + QStringLiteral(" (estado %1).").arg(reply.status));
    }
    return token;
}

QUrl CloudClient::recordUrl(const QString& node, const QString& key, const QString& token) const
{
    // Node and key are percent-encoded, so a "/" inside either stays part of the name instead of
    // adding a path level.
    return QUrl::fromEncoded(
        m_config.databaseUrl.toUtf8() + '/' + encoded(node) + '/' + encoded(key) + ".json?auth=" + encoded(token));
}

CloudReply CloudClient::putRecord(
    const QString& node, const QString& key, const QString& token, const QByteArray& body, RecordRequest kind)
{
    QNetworkRequest request(recordUrl(node, key, token));
    int timeout = m_config.timeoutMs;
    // Common puts send no content type; Contracts puts also wait contractsTimeoutMs instead of
    // timeoutMs.
    if (kind != RecordRequest::Common)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (kind == RecordRequest::Contracts)
        timeout = m_config.contractsTimeoutMs;
    CloudReply reply = send(request, "PUT", body, timeout, token);
    // The reply body is masked before it is returned, so the token never reaches callers' logs
    // through it.
    reply.body = redacted(QString::fromUtf8(reply.body), token).toUtf8();
    return reply;
}

QString CloudClient::BorrarRetroventaFirebase(const QString& token)
{
    QNetworkRequest request(
        QUrl::fromEncoded(m_config.databaseUrl.toUtf8() + "/retroventa.json?auth=" + encoded(token)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const CloudReply reply = send(request, "DELETE", {}, m_config.timeoutMs, token);
    // An empty error means a 2xx answer; only then is the empty string returned.
    if (reply.error.isEmpty())
        return {};
    return QStringLiteral("Error al eliminar datos: ") + reply.error;
}
