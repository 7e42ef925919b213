/*
 * Drives the page models from a JSON script. run numbers each step, and runStep gives it a fresh
 * ScriptedInteraction filled from the step's queues, optionally moves the clock, then dispatches
 * to the menu's own events or to a page's fields, selection and operation. Anything a step throws
 * is caught into its own result, so the following steps still run. signInAs fills the session
 * straight from the USUARIO table.
 */
#include "app/ScriptRunner.h"

#include "access/LoginPage.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Clock.h"
#include "base/Page.h"
#include "db/Query.h"
#include "reports/PdfExport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <stdexcept>

namespace {

// Bound as a parameter; more than one row may come back, and signInAs scans them all.
const QString kFindUser = QStringLiteral("SELECT CEDULA, EMPLEADO, USUARIO, ROL FROM USUARIO WHERE USUARIO = :usuario");

QJsonArray toArray(const QStringList& list)
{
    QJsonArray array;
    for (const QString& text : list)
        array.append(text);
    return array;
}

// Selects the first row of a list whose columns hold the given values (compared as text).
int findRow(const RowSet& rows, const QJsonObject& where)
{
    // Rows are tried from the top and the first full match wins; an empty where matches row 0 at
    // once, and an empty list gives -1.
    for (int row = 0; row < rows.size(); ++row) {
        bool matches = true;
        for (auto it = where.constBegin(); it != where.constEnd() && matches; ++it) {
            // A JSON number is compared through its variant text, so 12 is compared as "12"; only
            // the row's side is trimmed, so an expected " 12" never matches.
            const QString expected = it.value().isString() ? it.value().toString() : it.value().toVariant().toString();
            matches = toText(rows.value(row, it.key())).trimmed() == expected;
        }
        if (matches)
            return row;
    }
    return -1;
}

void applySelection(Page& page, const QJsonObject& select)
{
    const QString list = select.value(QStringLiteral("list")).toString();
    // Thrown here and caught by runStep, which reports the text as the step's error.
    if (!page.hasList(list))
        throw std::invalid_argument(QStringLiteral("lista desconocida: %1").arg(list).toStdString());
    int row = -1;
    // An explicit row takes precedence over where and goes to selectRow as given.
    if (select.contains(QStringLiteral("row")))
        row = select.value(QStringLiteral("row")).toInt();
    else
        row = findRow(page.list(list), select.value(QStringLiteral("where")).toObject());
    // A list loaded a batch at a time is read further, as the operator would scroll to the row.
    const bool batched = page.metaObject()->indexOfMethod("canLoadMore()") >= 0;
    bool more = false;
    // Each pass loads one more batch and searches the whole list again; it stops when the row is
    // found, when canLoadMore answers false or when the call cannot be made.
    while (row < 0 && batched && QMetaObject::invokeMethod(&page, "canLoadMore", Q_RETURN_ARG(bool, more)) && more) {
        QMetaObject::invokeMethod(&page, "loadMore");
        row = findRow(page.list(list), select.value(QStringLiteral("where")).toObject());
    }
    if (row < 0)
        throw std::invalid_argument(QStringLiteral("ninguna fila de %1 coincide").arg(list).toStdString());
    page.selectRow(list, row);
}

// The password boxes show a dot per character, never the text.
bool isMasked(const Page& page, const QString& label)
{
    if (qobject_cast<const LoginPage*>(&page))
        return label == LoginPage::kPassword;
    if (qobject_cast<const RegistroAdminPage*>(&page))
        return label == RegistroAdminPage::kPassword || label == RegistroAdminPage::kRepita;
    return false;
}

// What the page shows after the step, field by field.
QJsonObject fieldsOf(const Page* page)
{
    QJsonObject fields;
    if (!page)
        return fields;
    for (const QString& label : page->fieldLabels()) {
        const QString text = page->field(label);
        // One U+25CF dot per character: a six-letter password reads as six dots, so only its
        // length shows.
        fields.insert(label, isMasked(*page, label) ? QString(text.size(), QChar(0x25CF)) : text);
    }
    return fields;
}

// The path of the n-th document (from 0) a step writes: the named file, then "name-2.pdf", "name-3.pdf", ...
QString documentPath(const QString& path, int n)
{
    if (n == 0)
        return path;
    const QFileInfo info(path);
    // A path without a suffix stays without one: "/tmp/out" at n 1 gives "/tmp/out-2", and
    // "/tmp/a.b.pdf" at n 2 gives "/tmp/a.b-3.pdf", since completeBaseName keeps every dot but the
    // last.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + QString::number(n + 1)
        + suffix;
}

// Writes the documents the step previewed as PDF files; an error text when there was none or one failed.
QString writeDocuments(const QList<ReportPtr>& reports, const QString& path)
{
    if (reports.isEmpty())
        return QStringLiteral("el paso no mostró ningún documento para %1").arg(path);
    for (int n = 0; n < reports.size(); ++n) {
        const QString file = documentPath(path, n);
        // A null report counts as a failure; the loop stops at the first failure, and the files
        // already written stay in place.
        if (!reports.at(n) || !renderToPdf(*reports.at(n), file))
            return QStringLiteral("no se pudo escribir el documento en %1").arg(file);
    }
    return {};
}

} // namespace

ScriptRunner::ScriptRunner(Core& core)
    : m_core(core)
{
}

bool ScriptRunner::signInAs(const QString& userName, QString* error)
{
    Query find(m_core.database(), kFindUser);
    find.bind(QStringLiteral("usuario"), userName).exec();
    // Each row is checked again in code, so only a row whose USUARIO text equals userName exactly
    // signs in, whatever the database's comparison let through.
    while (find.next()) {
        if (toText(find.value(2)) != userName)
            continue;
        Session& session = m_core.session();
        session.userCedula = toText(find.value(0));
        session.welcomeText = QStringLiteral("Bienvenido. ") + toText(find.value(1));
        session.userLabel = QStringLiteral("Usuario. ") + toText(find.value(1));
        session.userName = userName;
        session.role = toText(find.value(3));
        session.signedIn = true;
        return true;
    }
    // error may be null when the caller does not want the text.
    if (error)
        *error = QStringLiteral("no existe el usuario %1").arg(userName);
    return false;
}

QList<QJsonObject> ScriptRunner::run(const QJsonObject& script)
{
    QList<QJsonObject> results;
    const QJsonArray steps = script.value(QStringLiteral("steps")).toArray();
    int number = 0;
    for (const QJsonValue& step : steps) {
        QJsonObject result = runStep(step.toObject());
        // Numbered from 1 in script order, counting every step whether it failed or not.
        result.insert(QStringLiteral("step"), ++number);
        results << result;
    }
    return results;
}

QJsonObject ScriptRunner::runStep(const QJsonObject& step)
{
    // A fresh interaction each step: queued answers, prompts and files never carry over, and each
    // result lists only its own step's messages.
    ScriptedInteraction ui;
    for (const QJsonValue& answer : step.value(QStringLiteral("answers")).toArray())
        ui.queueAnswer(answer.toBool());
    for (const QJsonValue& text : step.value(QStringLiteral("prompts")).toArray())
        ui.queuePrompt(text.isNull() ? std::nullopt : std::optional<QString>(text.toString()));
    for (const QJsonValue& file : step.value(QStringLiteral("files")).toArray())
        ui.queueFile(file.toString());

    const QString window = step.value(QStringLiteral("window")).toString();
    const QString caption = step.value(QStringLiteral("page")).toString();
    const QString operation = step.value(QStringLiteral("operation")).toString();
    QJsonObject result { { QStringLiteral("window"), window }, { QStringLiteral("operation"), operation } };
    if (!caption.isEmpty())
        result.insert(QStringLiteral("page"), caption);

    QString error;
    Page* page = nullptr;
    try {
        if (step.contains(QStringLiteral("today"))) {
            // The program's date moves on before the step's operation, the time of day staying as it was.
            const QDate date = QDate::fromString(step.value(QStringLiteral("today")).toString(), Qt::ISODate);
            // Fails without a clock given through setClock, even for a valid date.
            if (!date.isValid() || !m_clock)
                throw std::invalid_argument(QStringLiteral("fecha no válida: %1")
                                                .arg(step.value(QStringLiteral("today")).toString())
                                                .toStdString());
            // Keeps the fixed time of day: at 23:50 on one day, a "today" of the next day gives
            // 23:50 on that day.
            m_clock->set(QDateTime(date, m_clock->now().time()));
            result.insert(QStringLiteral("today"), date.toString(Qt::ISODate));
        }
        if (window.isEmpty() && step.contains(QStringLiteral("today"))) {
            // Only the date changes.
        } else if (window == QLatin1String("Tfmenu") && caption.isEmpty()) {
            // The operation window's own events.
            if (operation == QLatin1String("activate"))
                m_core.menu().activate();
            else if (operation == QLatin1String("firstDisplay"))
                m_core.menu().firstDisplay(ui);
            else if (operation == QLatin1String("close"))
                m_core.menu().close(ui);
            else
                throw std::invalid_argument(QStringLiteral("operación desconocida: %1").arg(operation).toStdString());
        } else {
            page = m_core.page(window, caption);
            if (!page)
                throw std::invalid_argument(
                    QStringLiteral("página desconocida: %1 / %2").arg(window, caption).toStdString());
            const QJsonObject fields = step.value(QStringLiteral("fields")).toObject();
            // Fields are set before the selection and the operation; values are read with
            // toString, so they must be JSON strings, and a number gives empty text.
            for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
                page->setField(it.key(), it.value().toString());
            if (step.contains(QStringLiteral("select")))
                applySelection(*page, step.value(QStringLiteral("select")).toObject());
            // Without an operation the step only fills fields or selects a row.
            if (!operation.isEmpty())
                page->run(operation, ui);
        }
    } catch (const std::exception& e) {
        // page may already be set here, so the fields of a failed step are still reported.
        error = QString::fromStdString(e.what());
    }
    const QStringList errors = ui.errors();
    // A thrown error takes precedence; otherwise the error dialogs' texts are joined one per line.
    if (error.isEmpty() && !errors.isEmpty())
        error = errors.join(QLatin1Char('\n'));
    const QString pdf = step.value(QStringLiteral("pdf")).toString();
    // PDFs are written only for a step with no error so far, and their outcome becomes the step's
    // error.
    if (!pdf.isEmpty() && error.isEmpty())
        error = writeDocuments(ui.reports(), pdf);

    result.insert(QStringLiteral("messages"), toArray(ui.messages()));
    result.insert(QStringLiteral("questions"), toArray(ui.questions()));
    result.insert(QStringLiteral("error"), error.isEmpty() ? QJsonValue() : QJsonValue(error));
    // An empty object for menu and date-only steps, and when the page lookup failed.
    result.insert(QStringLiteral("fields"), fieldsOf(page));
    return result;
}
