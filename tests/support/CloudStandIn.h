#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <memory>

class QSslServer;
class QSslSocket;
class QTcpSocket;

// Certificates made at test time with the openssl command: a test CA, a server certificate for 127.0.0.1 signed by
// it, and a second server certificate signed by a CA nobody trusts. Made once per test program.
struct TestCertificates
{
    QString caFile; // the trusted test CA, PEM
    QSslCertificate serverCertificate;
    QSslKey serverKey;
    QSslCertificate untrustedCertificate;
    QSslKey untrustedKey;

    // Throws std::runtime_error when the openssl command is missing or fails.
    static const TestCertificates& get();
};

// A local HTTPS server that answers as the identity service and the realtime database do over REST: the
// password sign-in hands out a token, PUT stores a record under node/key, DELETE removes a node, HEAD answers the
// connectivity probe. Every request is recorded as it arrived; failures are made on demand. It runs on the thread
// that creates it, so a test that waits must spin the event loop (QSignalSpy::wait, QTRY_…).
class CloudStandIn : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray rawPath; // as sent, still percent-encoded
        QString path; // decoded
        QByteArray rawQuery; // as sent
        QUrlQuery query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;
        QString queryValue(const QString& key) const;
    };

    // What to do to a request that matches: by its decoded path (with any method), or by its order (1 = first).
    struct Failure
    {
        QString path;
        int nth = 0;
        int status = 0; // answer this status instead
        int delayMs = 0; // answer this late
        bool drop = false; // close the connection without answering
    };

    explicit CloudStandIn(QObject* parent = nullptr);
    ~CloudStandIn() override;

    QString baseUrl() const; // https://127.0.0.1:<port>
    QString signInUrl() const { return baseUrl() + QStringLiteral("/v1/accounts:signInWithPassword"); }
    QString probeUrl() const { return baseUrl() + QStringLiteral("/"); }
    quint16 port() const;

    // The accepted sign-in: API key, e-mail and password, and the token it hands out.
    void setAccount(const QString& apiKey, const QString& email, const QString& password, const QString& token);
    void addFailure(const Failure& failure) { m_failures << failure; }
    void clearFailures() { m_failures.clear(); }
    // Serve a certificate signed by a CA the client does not know.
    void setUntrusted(bool untrusted);

    // A file served to GET at a decoded path (the update server's version file and installer).
    void setFile(const QString& path, const QByteArray& body) { m_files.insert(path, body); }
    // GET at path answers 302 with Location: location.
    void setRedirect(const QString& path, const QString& location) { m_redirects.insert(path, location); }

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requests(const QByteArray& method) const;
    void clearRequests() { m_requests.clear(); }
    // The stored tree: node → key → record.
    QJsonObject data() const { return m_data; }
    void setData(const QJsonObject& data) { m_data = data; }

    // A local port on which nothing listens.
    static quint16 closedPort();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const Request& request);
    QPair<int, QByteArray> answer(const Request& request);

    std::unique_ptr<QSslServer> m_server;
    QList<Request> m_requests;
    QList<Failure> m_failures;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QJsonObject m_data;
    QHash<QString, QByteArray> m_files;
    QHash<QString, QString> m_redirects;
    QString m_apiKey;
    QString m_email;
    QString m_password;
    QString m_token;
};
