#pragma once

// Reading rendered reports back: the text (pdftotext -layout), the page facts (pdfinfo), the word boxes
// (pdftotext -bbox) and a page's pixels (pdftoppm), all from poppler-utils.

#include "reports/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace pdf {

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Renders into dir; VALMORA_REPORT_DUMP names a folder that keeps a copy for a look.
inline QString render(const ReportDocument& report, const QTemporaryDir& dir, const QString& name)
{
    const QString fileName = dir.filePath(name + QStringLiteral(".pdf"));
    if (!renderToPdf(report, fileName))
        qWarning() << "could not write" << fileName;
    const QString keep = qEnvironmentVariable("VALMORA_REPORT_DUMP");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(QDir(keep).filePath(name + QStringLiteral(".pdf")));
        QFile::copy(fileName, QDir(keep).filePath(name + QStringLiteral(".pdf")));
    }
    return fileName;
}

// The layout text of one page, or of all when page is 0.
inline QString text(const QString& fileName, int page = 0)
{
    QStringList arguments { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8") };
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << fileName << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

// Every run of blanks as one space: justified lines and tabs come out of a PDF with any number of them.
inline QString flat(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString result = text;
    result.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return result.replace(blanks, QStringLiteral(" ")).trimmed();
}

// The first expected text that is missing, or out of order after the ones before it; empty when all are there.
inline QString firstOutOfOrder(const QString& haystack, const QStringList& expected)
{
    qsizetype from = 0;
    for (const QString& wanted : expected) {
        const qsizetype at = haystack.indexOf(flat(wanted), from);
        if (at < 0)
            return wanted;
        from = at + flat(wanted).size();
    }
    return {};
}

inline QString info(const QString& fileName, const QString& key)
{
    const QString all = run(QStringLiteral("pdfinfo"), { fileName });
    const QRegularExpression line(
        QStringLiteral("^") + key + QStringLiteral(":\\s*(.*)$"), QRegularExpression::MultilineOption);
    return line.match(all).captured(1).trimmed();
}

struct Word
{
    QString text;
    int page = 0;
    QRectF box; // points from the page's top-left corner
};

inline QList<Word> words(const QString& fileName)
{
    const QString html = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), fileName, QStringLiteral("-") });
    static const QRegularExpression item(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> result;
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const QRectF box(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
        result << Word { match.captured(5), page, box };
    }
    return result;
}

// Two words that cover each other by more than a sliver: text painted over text.
inline QString firstOverlap(const QList<Word>& all)
{
    for (int i = 0; i < all.size(); ++i) {
        for (int j = i + 1; j < all.size(); ++j) {
            if (all.at(i).page != all.at(j).page)
                continue;
            const QRectF common = all.at(i).box.intersected(all.at(j).box);
            const qreal lower = std::min(all.at(i).box.height(), all.at(j).box.height());
            if (common.width() > 1.0 && common.height() > lower * 0.3)
                return all.at(i).text + QStringLiteral(" / ") + all.at(j).text;
        }
    }
    return {};
}

inline QImage pageImage(const QString& fileName, int page, const QTemporaryDir& dir, int dpi = 50)
{
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), fileName,
            prefix });
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace pdf
