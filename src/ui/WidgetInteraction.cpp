#include "ui/WidgetInteraction.h"

#include "db/Transaction.h"
#include "ui/ReportPreview.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
// Every dialog of an operation opens through here. None may open with a transaction open: its locks would be
// held while the operator reads, and the other terminals would wait or fail.
struct DialogScope
{
    explicit DialogScope(int& depth)
        : m_depth(depth)
    {
        Q_ASSERT_X(Transaction::openCount() == 0, "WidgetInteraction", "dialog shown with a transaction open");
        ++m_depth;
    }
    ~DialogScope() { --m_depth; }
    int& m_depth;
};
} // namespace

const int WidgetInteraction::kTitleFrameRoom = 160;

WidgetInteraction::WidgetInteraction(QWidget* window)
    : m_window(window)
{
}

void WidgetInteraction::message(const QString& text)
{
    DialogScope scope(m_dialogDepth);
    QMessageBox::information(m_window, QApplication::applicationName(), text);
}

void WidgetInteraction::error(const QString& text)
{
    DialogScope scope(m_dialogDepth);
    QMessageBox::critical(m_window, QStringLiteral("Error"), text);
}

bool WidgetInteraction::ask(const QString& text)
{
    DialogScope scope(m_dialogDepth);
    return QMessageBox::question(m_window, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> WidgetInteraction::prompt(const QString& title, const QString& label)
{
    DialogScope scope(m_dialogDepth);
    QInputDialog dialog(m_window);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    // A narrow dialog has its title cut short by the window's frame ("Nuevo p…veedor"): room for the title in a
    // bolder, larger type, and for the frame's buttons.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) * 6 / 5;
    // The dialog's layout sets its size from its contents: the text box carries the width.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMinimumWidth(titleWidth + kTitleFrameRoom);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetInteraction::chooseFile(const QString& filter)
{
    DialogScope scope(m_dialogDepth);
    return QFileDialog::getOpenFileName(m_window, QString(), QString(), qtFilter(filter));
}

void WidgetInteraction::focus(const QString& field)
{
    const QPointer<QWidget> widget = m_fields.value(field);
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget.data()))
        edit->selectAll();
}

void WidgetInteraction::notify(const QString& name, const QString& title, const QString& body)
{
    // The desktop's notification service where the session has one; otherwise, or when it answers with an
    // error, a message in the window that does not stop it. Neither waits for anybody.
    QPointer<QWidget> window = m_window;
    auto showInWindow = [window, name, title, body]() {
        auto* box = new QMessageBox(QMessageBox::Information, title, body, QMessageBox::Ok, window);
        box->setObjectName(name);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        showInWindow();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("x-valmora-name"), name);
    call << QApplication::applicationName() << 0u << QString() << title << body << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp, [showInWindow](QDBusPendingCallWatcher* done) {
        if (done->isError())
            showInWindow();
        done->deleteLater();
    });
}

void WidgetInteraction::preview(ReportPtr report)
{
    DialogScope scope(m_dialogDepth);
    showReportPreview(m_window, std::move(report));
}

namespace {
std::function<void(const QString&, bool)>& windowOpener()
{
    static std::function<void(const QString&, bool)> opener;
    return opener;
}
} // namespace

void WidgetInteraction::setWindowOpener(std::function<void(const QString&, bool)> opener)
{
    windowOpener() = std::move(opener);
}

void WidgetInteraction::openWindow(const QString& window, bool modal)
{
    if (!windowOpener())
        return;
    DialogScope scope(m_dialogDepth);
    windowOpener()(window, modal);
}

QString WidgetInteraction::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts.at(i) + QStringLiteral(" (") + parts.at(i + 1) + QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}
