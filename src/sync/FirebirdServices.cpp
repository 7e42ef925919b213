/*
 * Drives Firebird's services manager to back up, restore and validate a database. Each public
 * function opens a Service, which resolves the manager through targetOf and attaches with the
 * user's credentials. It then builds an Spb request that names the action, starts it, and calls
 * run. run streams the service's output into a sink, feeds it input from a source, or collects its
 * text lines. Engine failures pass through Service::fail, which logs the engine text and throws a
 * DbError classified from it; read and write failures on the streams throw their own DbError
 * kinds.
 */
#include "sync/FirebirdServices.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineErrors.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <ibase.h>

namespace {

// The answer buffer's length travels as an unsigned short.
constexpr int kBufferSize = 32000;
// The longest piece of input one request may carry: the line's tag, its length and the end tag go with it.
constexpr int kMaxInput = kBufferSize - 4;

// Joins every message of a status vector, one per line. Each fb_interpret call moves cursor to the
// next message, and a vector with no messages gives an empty text.
QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// A services parameter block: tag, then a two-byte length (one byte in the attach block) and the value.
class Spb
{
public:
    void tag(char value) { m_bytes.append(value); }
    // The two-byte length goes low byte first, so a 300-byte value is written as the tag, 0x2C,
    // 0x01, then the bytes. shortLength writes a single length byte instead; the attach block uses
    // it for the user and password.
    void text(char tag, const QByteArray& value, bool shortLength = false)
    {
        m_bytes.append(tag);
        if (shortLength) {
            m_bytes.append(char(value.size()));
        } else {
            m_bytes.append(char(value.size() & 0xFF));
            m_bytes.append(char((value.size() >> 8) & 0xFF));
        }
        m_bytes.append(value);
    }
    // Four bytes, low byte first: 0x01020304 is written as 04 03 02 01.
    void number(char tag, quint32 value)
    {
        m_bytes.append(tag);
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    unsigned short size() const { return static_cast<unsigned short>(m_bytes.size()); }
    const char* data() const { return m_bytes.constData(); }

private:
    QByteArray m_bytes;
};

// One attachment to a services manager, detached when it goes.
class Service
{
public:
    // The constructor attaches, so every Service that exists is attached. A failed attach throws
    // through fail before the object is complete, and the destructor then does not run.
    Service(const DatabaseSettings& settings, QString what)
        : m_databaseName(settings.path)
        , m_what(std::move(what))
    {
        const FirebirdServices::Target target = FirebirdServices::targetOf(settings.path);
        m_database = target.database.toUtf8();
        Spb spb;
        spb.tag(isc_spb_version);
        spb.tag(isc_spb_current_version);
        spb.text(isc_spb_user_name, settings.user.toUtf8(), true);
        spb.text(isc_spb_password, settings.password.toUtf8(), true);
        // File names travel as UTF-8 whatever the machine's code page: "Memoria Ñandú" is one name everywhere.
        spb.tag(isc_spb_utf8_filename);
        spb.tag(0);
        const QByteArray service = target.service.toUtf8();
        if (isc_service_attach(m_status, 0, service.constData(), &m_handle, spb.size(), spb.data()))
            fail();
    }
    // Detaching uses its own status array, so it leaves m_status untouched, and the destructor
    // never throws.
    ~Service()
    {
        ISC_STATUS_ARRAY ignored {};
        if (m_handle)
            isc_service_detach(ignored, &m_handle);
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    QByteArray database() const { return m_database; }

    void start(const Spb& request)
    {
        if (isc_service_start(m_status, &m_handle, nullptr, request.size(), request.data()))
            fail();
    }

    // Collects the service's output until it ends: its text lines, or (with sink) the data it streams.
    // source, when given, answers the service's requests for input (a restore from "stdin"); its end is sent
    // as an empty line, which the service reads as the end of the backup.
    QString run(QIODevice* sink = nullptr, QIODevice* source = nullptr)
    {
        QString lines;
        // Allocated once without zeroing; every query overwrites it, and parsing stops at
        // isc_info_end.
        QByteArray answer(kBufferSize, Qt::Uninitialized);
        QByteArray input;
        quint32 wanted = 0;
        for (;;) {
            input.clear();
            // wanted is how many bytes the service asked for in its last answer. At most kMaxInput
            // are sent per query so the tag, the two length bytes and the end tag still fit. Asked
            // for 70000, the service gets 31996 now (32000 bytes in all) and asks again for the
            // rest.
            if (source && wanted > 0) {
                const QByteArray chunk = source->read(qMin<qint64>(wanted, kMaxInput));
                // An empty read while bytes are still available is a read failure, not the end of
                // the backup.
                if (chunk.isEmpty() && source->bytesAvailable() > 0)
                    throwReadError(source);
                input.append(char(isc_info_svc_line));
                input.append(char(chunk.size() & 0xFF));
                input.append(char((chunk.size() >> 8) & 0xFF));
                input.append(chunk);
                input.append(char(isc_info_end));
            }
            // The items say what this query asks for: the streamed data with a sink, input
            // requests and text lines with a source, and text lines otherwise.
            QByteArray items;
            if (sink)
                items.append(char(isc_info_svc_to_eof));
            else if (source)
                items.append(char(isc_info_svc_stdin)).append(char(isc_info_svc_line));
            else
                items.append(char(isc_info_svc_line));
            if (isc_service_query(m_status, &m_handle, nullptr, static_cast<unsigned short>(input.size()),
                    input.isEmpty() ? nullptr : input.constData(), static_cast<unsigned short>(items.size()),
                    items.constData(), static_cast<unsigned short>(answer.size()), answer.data()))
                fail();
            bool waiting = false;
            bool output = false;
            // Reset on each round, so only a stdin item in this answer can ask for more input.
            wanted = 0;
            const char* p = answer.constData();
            const char* end = p + answer.size();
            while (p < end && *p != isc_info_end) {
                const char tag = *p++;
                if (tag == isc_info_svc_stdin) {
                    wanted = quint32(isc_vax_integer(p, 4));
                    p += 4;
                } else if (tag == isc_info_svc_line || tag == isc_info_svc_to_eof) {
                    const int length = int(isc_vax_integer(p, 2));
                    p += 2;
                    if (length > 0) {
                        output = true;
                        if (sink) {
                            if (sink->write(p, length) != length)
                                throw DbError(QStringLiteral("no se pudo escribir la copia (%1); revise el espacio "
                                                             "libre de la memoria.")
                                                  .arg(sink->errorString()),
                                    {}, DbErrorKind::DiskFull);
                        } else {
                            if (!lines.isEmpty())
                                lines += QLatin1Char('\n');
                            lines += QString::fromUtf8(p, length);
                        }
                    }
                    p += length;
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                    waiting = true;
                    break;
                } else {
                    // An unknown tag ends the parsing of this answer, because the length of its
                    // value is not known.
                    break;
                }
            }
            // The service is finished only when an answer brings no output, no request for input
            // and no sign of waiting. A restore that still wants data keeps the loop going.
            if (!output && !waiting && wanted == 0)
                return lines;
        }
    }

    // output, when given, is text the service wrote, such as the validation's findings. It is
    // joined after the engine's messages so both reach the log and the classification.
    [[noreturn]] void fail(const QString& output = {})
    {
        QString engine = statusText(m_status);
        if (!output.isEmpty())
            engine = engine.isEmpty() ? output : engine + QLatin1Char('\n') + output;
        appendErrorLog(m_databaseName, m_what, engine);
        const DbErrorKind kind = classifyEngineText(engine);
        throw DbError(operatorMessage(kind, m_databaseName, engine), engine, kind);
    }

private:
    [[noreturn]] void throwReadError(QIODevice* source)
    {
        throw DbError(
            QStringLiteral("no se pudo leer la copia (%1).").arg(source->errorString()), {}, DbErrorKind::IoError);
    }

    QString m_databaseName;
    QString m_what;
    QByteArray m_database;
    ISC_STATUS_ARRAY m_status {};
    isc_svc_handle m_handle = 0;
};

} // namespace

namespace FirebirdServices {

Target targetOf(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    if (Database::isLocal(name))
        return { QStringLiteral("service_mgr"), QFileInfo(name).absoluteFilePath() };
    // inet://host:3051/path: the manager is inet://host:3051/service_mgr.
    static const QRegularExpression protocol(QStringLiteral("^([A-Za-z][A-Za-z0-9]*://[^/]*)/(.*)$"));
    const QRegularExpressionMatch url = protocol.match(name);
    if (url.hasMatch())
        return { url.captured(1) + QStringLiteral("/service_mgr"), url.captured(2) };
    // host:path, host/port:path, [::1]/3051:path.
    const int from = name.startsWith(QLatin1Char('[')) ? int(name.indexOf(QLatin1Char(']'))) : 0;
    // For a bracketed IPv6 host the colon is searched for after ']'. For "[::1]/3051:/x/VA.fdb" it
    // is found at index 10, giving ("[::1]/3051:service_mgr", "/x/VA.fdb"). An unclosed '[' makes
    // from -1, and qMax then starts the search at 0.
    const int colon = int(name.indexOf(QLatin1Char(':'), qMax(from, 0)));
    // With no colon, or a colon as the first character, the whole name goes to the local manager
    // as written.
    if (colon <= 0)
        return { QStringLiteral("service_mgr"), name };
    return { name.left(colon) + QStringLiteral(":service_mgr"), name.mid(colon + 1) };
}

void backup(const DatabaseSettings& settings, QIODevice& out)
{
    Service service(settings, QStringLiteral("La copia de seguridad de la base de datos falló"));
    Spb request;
    request.tag(isc_action_svc_backup);
    request.text(isc_spb_dbname, service.database());
    // "stdout" as the backup file makes the service stream the backup back through its queries,
    // and run writes it to out.
    request.text(isc_spb_bkp_file, QByteArrayLiteral("stdout"));
    service.start(request);
    service.run(&out);
}

void restore(const DatabaseSettings& settings, QIODevice& in)
{
    Service service(settings, QStringLiteral("La restauración de la copia falló"));
    Spb request;
    request.tag(isc_action_svc_restore);
    // With "stdin" the service reads the backup through run's input requests; isc_spb_res_create
    // asks it to create a new file.
    request.text(isc_spb_bkp_file, QByteArrayLiteral("stdin"));
    request.text(isc_spb_dbname, service.database());
    request.number(isc_spb_options, isc_spb_res_create);
    service.start(request);
    service.run(nullptr, &in);
}

void validate(const DatabaseSettings& settings)
{
    Service service(settings, QStringLiteral("La validación de la base de datos encontró errores"));
    Spb request;
    request.tag(isc_action_svc_repair);
    request.text(isc_spb_dbname, service.database());
    request.number(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    service.start(request);
    // The validation says nothing when the file is whole; every line it writes tells of an error.
    const QString output = service.run();
    if (!output.trimmed().isEmpty())
        service.fail(output);
}

} // namespace FirebirdServices
