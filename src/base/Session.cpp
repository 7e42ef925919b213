#include "base/Session.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Settings.h"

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

} // namespace

void Session::attachUploadFlags(Settings* settings)
{
    m_flagStore = settings;
    if (!settings)
        return;
    swretro = swretro || settings->value(kResendKey) == QLatin1String("1");
    swretro1 = swretro1 || settings->value(kEmptyNodeKey) == QLatin1String("1");
}

void Session::setUploadFlags(bool resend, bool emptyNode)
{
    const bool changed = resend != swretro || emptyNode != swretro1;
    swretro = resend;
    swretro1 = emptyNode;
    if (!m_flagStore || !changed)
        return;
    m_flagStore->setValue(kResendKey, resend ? QStringLiteral("1") : QStringLiteral("0"));
    m_flagStore->setValue(kEmptyNodeKey, emptyNode ? QStringLiteral("1") : QStringLiteral("0"));
}

void Session::markContractsChanged() { setUploadFlags(true, swretro1); }

void Session::markContractsRemoved() { setUploadFlags(true, true); }
