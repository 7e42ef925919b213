#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

class Clock;
class Settings;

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

    // What the next upload must do about the contracts; kept in the program's state file beside the settings (when
    // attached) until an upload clears them, so that an offline exit or a crash does not lose them. Change them
    // through the functions below.
    bool swretro = false; // a contract was created or changed: contracts are re-sent at exit
    bool swretro1 = false; // a contract left custody or changed: the cloud's contracts node is emptied first
    // Reads the stored flags (an earlier run's changes count too) and stores every later change there.
    void attachUploadFlags(Settings* settings);
    // A contract was created or altered: re-send the contracts.
    void markContractsChanged();
    // A contract left custody, or a change was undone: its old object must go from the cloud too.
    void markContractsRemoved();
    void setUploadFlags(bool resend, bool emptyNode);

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

private:
    Settings* m_flagStore = nullptr;
};
