#include "base/Session.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

void Session::rememberSaved(RecordKind kind, int id, QVariantMap before)
{
    regventa = id;
    lastSaved = LastSaved { kind, id, std::move(before) };
}

void Session::forgetSaved() { lastSaved = LastSaved {}; }

void Session::refreshToday(const Clock& clock, const QString& shortDateFormat)
{
    date = clock.today();
    dateText = formatDateText(date, shortDateFormat);
}

namespace {

const QString kResendKey = QStringLiteral("cloud/resendContracts");
const QString kEmptyNodeKey = QStringLiteral("cloud/emptyContractsNode");

// The program's own state lives in a file of its own beside the operator's settings ("valmora.ini" →
// "valmora-estado.ini"), so that the operator's file is never rewritten by the program.
QString stateFileFor(const Settings& settings)
{
    const QFileInfo info(settings.fileName());
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-estado.ini"));
}

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

void Session::attachUploadFlags(Settings* settings)
{
    m_flagStore = settings;
    if (!settings)
        return;
    QSettings state(stateFileFor(*settings), QSettings::IniFormat);
    if (!state.contains(kResendKey) || !state.contains(kEmptyNodeKey)) {
        // Earlier versions kept the flags in the operator's settings file: they are carried over once, and the
        // state file rules from then on.
        state.setValue(kResendKey, flagText(settings->value(kResendKey) == QLatin1String("1")));
        state.setValue(kEmptyNodeKey, flagText(settings->value(kEmptyNodeKey) == QLatin1String("1")));
        state.sync();
    }
    swretro = swretro || state.value(kResendKey).toString() == QLatin1String("1");
    swretro1 = swretro1 || state.value(kEmptyNodeKey).toString() == QLatin1String("1");
}

void Session::setUploadFlags(bool resend, bool emptyNode)
{
    const bool changed = resend != swretro || emptyNode != swretro1;
    swretro = resend;
    swretro1 = emptyNode;
    if (!m_flagStore || !changed)
        return;
    QSettings state(stateFileFor(*m_flagStore), QSettings::IniFormat);
    state.setValue(kResendKey, flagText(resend));
    state.setValue(kEmptyNodeKey, flagText(emptyNode));
    state.sync();
}

void Session::markContractsChanged() { setUploadFlags(true, swretro1); }

void Session::markContractsRemoved() { setUploadFlags(true, true); }
