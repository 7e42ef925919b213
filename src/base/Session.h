#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

class Clock;

// The kinds of record a save of the operation window can leave as the one to undo.
enum class RecordKind { None, Contract, ExtensionPayment, CapitalPayment, Addition, Purchase };

struct LastSaved
{
    RecordKind kind = RecordKind::None;
    int id = 0;
    // What the save changed on other rows, so that its undo can put it back.
    QVariantMap before;
};

// Values that live for the whole run and that several windows share.
class Session
{
public:
    // The record saved last by a save of the operation window (0 at start) and its kind.
    int regventa = 0;
    LastSaved lastSaved;
    void rememberSaved(RecordKind kind, int id, QVariantMap before = {});
    void forgetSaved();

    bool swretro = false; // a contract was created or changed: contracts are re-sent at exit
    bool swretro1 = false; // a capital payment was made: the cloud's contracts node is emptied at exit

    // Today's date text as the operation window last wrote it; saves use it, so a program left
    // running past midnight keeps the old date until the window is activated again.
    QString dateText;
    QDate date;
    void refreshToday(const Clock& clock, const QString& shortDateFormat);

    // Set at sign-in.
    QString welcomeText; // "Bienvenido. " + employee
    QString userCedula;
    QString userLabel; // "Usuario. " + employee
    QString userName;
    QString role;
    bool signedIn = false;

    QString expectedCash = QStringLiteral("0"); // the cash box's expected cash; "0" while it is closed
};
