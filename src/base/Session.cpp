#include "base/Session.h"

#include "base/Clock.h"
#include "base/DateText.h"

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
