/*
 * Creates test certificate chains with the openssl command once per program, then runs an HTTPS
 * server on the loopback address that parses HTTP/1.1 requests from raw socket bytes and answers
 * them from in-memory state. Control runs from pendingConnectionAvailable through accept, which
 * wires each socket, to readFrom, which buffers bytes per socket until a whole request has
 * arrived, records it and passes it to handle. handle applies the first matching configured
 * failure or redirect, asks answer for a status and body, frames the response and sends it at once
 * or after a delay. answer routes by method and path to served files, the password sign-in, or PUT
 * and DELETE on the JSON tree in m_data, checking the token set by setAccount.
 */
#include "support/CloudStandIn.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

namespace {

// Runs openssl in dir and waits up to 60 seconds. A program that cannot start, times out, crashes
// or exits nonzero throws std::runtime_error carrying its standard error and the process error
// text.
void openssl(const QString& dir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error(("openssl " + arguments.join(QLatin1Char(' ')).toStdString()
            + " failed: " + process.readAllStandardError().toStdString() + process.errorString().toStdString()));
    }
}

// Returns a whole file's bytes, throwing std::runtime_error when it cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// A CA and a server certificate for 127.0.0.1 signed by it, named <prefix>ca.pem, <prefix>server.pem/.key.
void makeChain(const QString& dir, const QString& prefix)
{
    // Every key is a new prime256v1 EC key written without a passphrase, which is why get() loads
    // the keys as QSsl::Ec with no password.
    const QStringList ec = { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };
    // A self-signed CA valid for 3 days, marked CA:TRUE with certificate and CRL signing so that
    // clients accept it as an issuer.
    openssl(dir,
        QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ec
            + QStringList { QStringLiteral("-keyout"), prefix + QStringLiteral("ca.key"), QStringLiteral("-out"),
                prefix + QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("3"),
                QStringLiteral("-subj"), QStringLiteral("/CN=Valmora test CA ") + prefix, QStringLiteral("-addext"),
                QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") });
    // The server key and a signing request whose CN is 127.0.0.1.
    openssl(dir,
        QStringList { QStringLiteral("req") } + ec
            + QStringList { QStringLiteral("-keyout"), prefix + QStringLiteral("server.key"), QStringLiteral("-out"),
                prefix + QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1") });
    // x509 -req reads the server extensions from a file given with -extfile; the prefix keeps the
    // two chains' files apart in one folder.
    QFile ext(dir + QLatin1Char('/') + prefix + QStringLiteral("ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the certificate extensions");
    ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Closing flushes the file before openssl reads it.
    ext.close();
    // Signs the request with the CA; -CAcreateserial creates the serial file that the CA lacks on
    // first use.
    openssl(dir,
        { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), prefix + QStringLiteral("server.csr"),
            QStringLiteral("-CA"), prefix + QStringLiteral("ca.pem"), QStringLiteral("-CAkey"),
            prefix + QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
            prefix + QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("3"),
            QStringLiteral("-extfile"), prefix + QStringLiteral("ext.cnf") });
}

// Gives the reason phrase for the status line; codes not listed, such as the 302 used for
// redirects, get "Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Builds an error object such as {"error":{"code":400,"message":"EMAIL_NOT_FOUND"}}, placing the
// message between quotes as given.
QByteArray errorBody(int code, const QByteArray& message)
{
    return R"({"error":{"code":)" + QByteArray::number(code) + R"(,"message":")" + message + R"("}})";
}

} // namespace

// Built lazily on the first call and kept until the program ends; the static folder keeps the PEM
// files, caFile among them, on disk for all that time.
const TestCertificates& TestCertificates::get()
{
    static QTemporaryDir dir;
    static std::unique_ptr<TestCertificates> made;
    // If an earlier call threw, made is still empty, so the next call builds both chains again in
    // the same folder.
    if (!made) {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the certificates");
        // The trusted chain supplies caFile and the normal server identity; only the trusted CA is
        // exported, so a client that trusts caFile alone rejects the rogue server certificate.
        makeChain(dir.path(), QStringLiteral("trusted-"));
        makeChain(dir.path(), QStringLiteral("rogue-"));
        auto certificates = std::make_unique<TestCertificates>();
        const QString base = dir.path() + QLatin1Char('/');
        certificates->caFile = base + QStringLiteral("trusted-ca.pem");
        certificates->serverCertificate = QSslCertificate(readAll(base + QStringLiteral("trusted-server.pem")));
        certificates->serverKey = QSslKey(readAll(base + QStringLiteral("trusted-server.key")), QSsl::Ec);
        certificates->untrustedCertificate = QSslCertificate(readAll(base + QStringLiteral("rogue-server.pem")));
        certificates->untrustedKey = QSslKey(readAll(base + QStringLiteral("rogue-server.key")), QSsl::Ec);
        // A null certificate or key means a PEM did not parse, and this throws instead of handing
        // it out.
        if (certificates->serverCertificate.isNull() || certificates->serverKey.isNull()
            || certificates->untrustedCertificate.isNull() || certificates->untrustedKey.isNull())
            throw std::runtime_error("the test certificates did not load");
        // Ownership moves into the static only after every check has passed.
        made = std::move(certificates);
    }
    return *made;
}

QByteArray CloudStandIn::Request::header(const QByteArray& name) const
{
    // Names compare case-insensitively and the first match wins; an absent header gives an empty
    // QByteArray.
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return {};
}

QString CloudStandIn::Request::queryValue(const QString& key) const
{
    // The fully decoded value of the first item with that key, empty when the key is absent.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

CloudStandIn::CloudStandIn(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<QSslServer>())
{
    // The trusted certificate is installed before listening, so the first connection already has
    // one to present.
    setUntrusted(false);
    // A handshake still unfinished after 10 seconds is abandoned.
    m_server->setHandshakeTimeout(10000);
    // QSslServer offers a socket through this signal only after its TLS handshake has finished.
    connect(m_server.get(), &QSslServer::pendingConnectionAvailable, this, &CloudStandIn::accept);
    // A client that refuses the certificate ends the handshake; nothing to answer.
    connect(m_server.get(), &QSslServer::errorOccurred, this,
        [](QSslSocket* socket, QAbstractSocket::SocketError) { socket->deleteLater(); });
    // Listening on LocalHost without a port takes any free port, which port() and baseUrl() then
    // report.
    if (!m_server->listen(QHostAddress::LocalHost))
        throw std::runtime_error("the stand-in cannot listen on a local port");
}

CloudStandIn::~CloudStandIn()
{
    // The server's sockets die with it; they must not call back into a half-destroyed stand-in.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        socket->disconnect(this);
    // The same holds for the server's own signals to accept and to the error handler.
    m_server->disconnect(this);
    // Resetting here, while the other members still exist, deletes the server together with its
    // child sockets.
    m_server.reset();
}

// Meaningful only while the server listens, which the constructor either achieves or throws.
quint16 CloudStandIn::port() const { return m_server->serverPort(); }

QString CloudStandIn::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port()); }

// answer compares these four values; while the token is empty, every data request is refused with
// 401.
void CloudStandIn::setAccount(
    const QString& apiKey, const QString& email, const QString& password, const QString& token)
{
    m_apiKey = apiKey;
    m_email = email;
    m_password = password;
    m_token = token;
}

void CloudStandIn::setUntrusted(bool untrusted)
{
    const TestCertificates& certificates = TestCertificates::get();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The untrusted pair is signed by the rogue CA; new connections present whichever pair was set
    // last.
    configuration.setLocalCertificate(untrusted ? certificates.untrustedCertificate : certificates.serverCertificate);
    configuration.setPrivateKey(untrusted ? certificates.untrustedKey : certificates.serverKey);
    // VerifyNone keeps the server from requesting or checking a client certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(configuration);
}

QList<CloudStandIn::Request> CloudStandIn::requests(const QByteArray& method) const
{
    // Copies, in arrival order, the recorded requests whose method matches exactly, such as "PUT".
    QList<Request> found;
    for (const Request& request : m_requests) {
        if (request.method == method)
            found << request;
    }
    return found;
}

quint16 CloudStandIn::closedPort()
{
    // Binds any free loopback port, reads its number and closes the listener, so the returned port
    // has no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void CloudStandIn::accept()
{
    // Takes every waiting connection, since one signal can stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Each socket gets its own buffer in m_buffers, keyed by its pointer.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // On disconnect the buffer entry goes first; the socket is then deleted later so that the
        // signal handler finishes before it is freed.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would otherwise wait for the next
        // readyRead.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void CloudStandIn::readFrom(QTcpSocket* socket)
{
    // operator[] creates an empty buffer on the first read from a socket.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One connection may carry several requests one after another.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        // Without a blank line the header block is incomplete; the bytes stay buffered until more
        // arrive.
        if (headEnd < 0)
            return;
        // Splitting on '\n' and trimming each line also drops the '\r' of each CRLF.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        // A request line such as "PUT /node/key.json?auth=t HTTP/1.1" yields the method and the
        // target.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        // Without '?' the whole target is the path and the query stays empty.
        const qsizetype mark = target.indexOf('?');
        request.rawPath = mark < 0 ? target : target.left(mark);
        request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
        request.path = QUrl::fromPercentEncoding(request.rawPath);
        // The query is kept percent-encoded here; queryValue decodes it on lookup.
        request.query.setQuery(QString::fromLatin1(request.rawQuery));
        // A request without Content-Length is taken to have no body.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines with no name before a colon are skipped.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({ name, value });
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // Example: headers ending at index 100 with Content-Length 20 need 100 + 4 + 20 = 124
        // bytes; with fewer the body is still arriving, and the headers are parsed again on the
        // next read.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        // Removing exactly this request's bytes leaves any following request on the same
        // connection at the front for the next pass.
        buffer.remove(0, headEnd + 4 + length);
        // Recording must come before handle, which takes the new list size as this request's
        // number.
        m_requests.append(request);
        handle(socket, request);
    }
}

void CloudStandIn::handle(QTcpSocket* socket, const Request& request)
{
    // nth counts requests since the last clearRequests, 1 for the first, matching Failure::nth.
    const int nth = static_cast<int>(m_requests.size());
    Failure applied;
    // The first failure matching by number or by decoded path applies; a default Failure changes
    // nothing.
    for (const Failure& failure : std::as_const(m_failures)) {
        if ((failure.nth > 0 && failure.nth == nth) || (!failure.path.isEmpty() && failure.path == request.path)) {
            applied = failure;
            break;
        }
    }
    // A drop closes the connection at once and the client gets no reply.
    if (applied.drop) {
        socket->abort();
        return;
    }
    QPair<int, QByteArray> reply;
    // A failure status replaces the answer entirely, so answer never runs and m_data stays
    // untouched.
    if (applied.status)
        reply = { applied.status, errorBody(applied.status, "fallo simulado") };
    else
        reply = answer(request);
    QByteArray location;
    // A redirect overrides what answer returned for a GET, even a served file, but never a failure
    // status; its body is empty.
    if (!applied.status && request.method == "GET" && m_redirects.contains(request.path)) {
        reply = { 302, {} };
        location = "Location: " + m_redirects.value(request.path).toUtf8() + "\r\n";
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.first) + ' ' + reason(reply.first) + "\r\n";
    response += location;
    response += "Content-Type: application/json; charset=utf-8\r\n";
    // HEAD gets Content-Length 0 and no body, even though answer produced one.
    response += "Content-Length: " + QByteArray::number(request.method == "HEAD" ? 0 : reply.second.size()) + "\r\n";
    response += "\r\n";
    if (request.method != "HEAD")
        response += reply.second;
    // The QPointer turns null once the socket is deleted, for example after it disconnects during
    // a delay, and the write is then skipped.
    QPointer<QTcpSocket> target(socket);
    const auto send = [target, response] {
        if (target)
            target->write(response);
    };
    // With this as the timer's context, a delayed reply is dropped if the server object dies
    // first; answer has already run, so a delayed PUT has already changed m_data.
    if (applied.delayMs > 0)
        QTimer::singleShot(applied.delayMs, this, send);
    else
        send();
}

QPair<int, QByteArray> CloudStandIn::answer(const Request& request)
{
    // Files and the root probe need no token; a served file takes precedence over the 404 for
    // other GET paths.
    if (request.method == "GET" && m_files.contains(request.path))
        return { 200, m_files.value(request.path) };
    if (request.method == "HEAD" || request.method == "GET")
        return { request.path == QLatin1String("/") ? 200 : 404, "{}" };

    // Sign-in checks the key query item, then the body's email, then its password, each mismatch
    // giving its own 400; success returns m_token as idToken.
    if (request.method == "POST" && request.path == QLatin1String("/v1/accounts:signInWithPassword")) {
        if (request.queryValue(QStringLiteral("key")) != m_apiKey)
            return { 400, errorBody(400, "API key not valid. Please pass a valid API key.") };
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value(QStringLiteral("email")).toString() != m_email)
            return { 400, errorBody(400, "EMAIL_NOT_FOUND") };
        if (body.value(QStringLiteral("password")).toString() != m_password)
            return { 400, errorBody(400, "INVALID_PASSWORD") };
        QJsonObject answer { { QStringLiteral("kind"), QStringLiteral("identitytoolkit#VerifyPasswordResponse") },
            { QStringLiteral("email"), m_email }, { QStringLiteral("idToken"), m_token },
            { QStringLiteral("registered"), true } };
        return { 200, QJsonDocument(answer).toJson(QJsonDocument::Compact) };
    }

    // Every other request needs an auth query item equal to a non-empty m_token.
    if (request.queryValue(QStringLiteral("auth")) != m_token || m_token.isEmpty())
        return { 401, R"({"error":"Permission denied"})" };
    if (!request.path.endsWith(QLatin1String(".json")))
        return { 404, R"({"error":"Not found"})" };
    // Split before decoding: a key may hold an encoded '/'.
    QStringList parts;
    // For example, "/clientes/a%2Fb.json" loses its leading '/' and the five characters of
    // ".json", splits into "clientes" and "a%2Fb", and only then decodes the key to "a/b".
    for (const QByteArray& part : request.rawPath.mid(1).chopped(5).split('/'))
        parts << QUrl::fromPercentEncoding(part);

    // DELETE takes a single node and answers "null", also when that node did not exist.
    if (request.method == "DELETE" && parts.size() == 1) {
        m_data.remove(parts.at(0));
        return { 200, "null" };
    }
    // PUT stores the body object under node and then key, creating the node when needed and
    // replacing any record under that key; the body is echoed back.
    if (request.method == "PUT" && parts.size() == 2) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        // Anything but a JSON object, an array or malformed text included, is refused with 400.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return { 400, R"({"error":"Invalid data; couldn't parse JSON object."})" };
        QJsonObject node = m_data.value(parts.at(0)).toObject();
        node.insert(parts.at(1), document.object());
        m_data.insert(parts.at(0), node);
        return { 200, request.body };
    }
    // Other methods or path depths, such as a PUT on a node alone, fall through to this 400.
    return { 400, R"({"error":"Invalid path"})" };
}
