/*
 * Turns the clause file format into a map of clause number to wording, and merges an optional user
 * file over the wording that ships as a resource. Both loaders feed their text to
 * parseContractClauses and differ only in which text they choose.
 */
#include "reports/ContractClauses.h"

#include "base/Settings.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// Q_INIT_RESOURCE can't sit inside a namespace; the resources live in the static core library.
static void initReportResources() { Q_INIT_RESOURCE(core); }

namespace {

const QString kBuiltInFile = QStringLiteral(":/db/reports/clausulas.txt");

// A file that can't be opened reads as empty text, which parses to an empty map, so
// contractClauses then keeps every built-in clause.
QString readUtf8(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

ContractClauses parseContractClauses(const QString& text)
{
    static const QRegularExpression header(QStringLiteral("^\\[(\\d+)\\]\\s*$"));
    ContractClauses clauses;
    int current = 0;
    QStringList paragraphs;
    QString paragraph;
    // Lines before the first header (current is 0) and a header with no text are dropped; a
    // repeated number replaces the earlier clause. Example: "[3]", "A", "B", "", "C" gives clause
    // 3 = "A B\nC".
    auto finish = [&]() {
        if (!paragraph.isEmpty())
            paragraphs << paragraph;
        paragraph.clear();
        if (current > 0 && !paragraphs.isEmpty())
            clauses.insert(current, paragraphs.join(QLatin1Char('\n')));
        paragraphs.clear();
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            finish();
            // "[0]", or a number too large for int, gives 0, so that clause's text is dropped.
            current = match.captured(1).toInt();
            continue;
        }
        if (line.trimmed().isEmpty()) {
            if (!paragraph.isEmpty())
                paragraphs << paragraph;
            paragraph.clear();
            continue;
        }
        paragraph = paragraph.isEmpty() ? line : paragraph + QLatin1Char(' ') + line;
    }
    finish();
    return clauses;
}

ContractClauses builtInContractClauses()
{
    initReportResources();
    return parseContractClauses(readUtf8(kBuiltInFile));
}

ContractClauses contractClauses(const Settings& settings)
{
    ContractClauses clauses = builtInContractClauses();
    const QString fileName = settings.value(QStringLiteral("contracts/clausesFile"));
    if (fileName.trimmed().isEmpty())
        return clauses;
    const ContractClauses own = parseContractClauses(readUtf8(fileName));
    for (auto it = own.constBegin(); it != own.constEnd(); ++it)
        clauses.insert(it.key(), it.value());
    return clauses;
}
