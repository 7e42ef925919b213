#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The window "CAJA GENERAL DE EFECTIVO" (the general cash): the shop's reserve outside the drawer, its recharges,
// its transfers into the daily box or elsewhere, and the month's movements. It opens only after an
// administrator's user name and password ("Login/CajaM"); every operation checks that again here.
class GeneralCashPage : public Page
{
    Q_OBJECT

public:
    static inline const QString kWindow = QStringLiteral("Tfcajamayor");
    static inline const QString kCaption = QStringLiteral("CAJA GENERAL DE EFECTIVO");

    // The password dialog's two fields.
    static inline const QString kLoginUsuario = QStringLiteral("USUARIO");
    static inline const QString kLoginPassword = QStringLiteral("PASSWORD");

    static inline const QString kFecha = QStringLiteral("Fecha");
    static inline const QString kSaldo = QStringLiteral("Saldo Caja:");
    static inline const QString kRecargaValor = QStringLiteral("Recarja/Caja Mayor/Total /Recargar");
    static inline const QString kRecargaObs = QStringLiteral("Recarja/Caja Mayor/Observaccion");
    static inline const QString kDesdeCaja = QStringLiteral("CAJA DE OPERACIÓN DIARIA ");
    static inline const QString kTransferValor = QStringLiteral("Transferencia:/Total /Tranferencia");
    static inline const QString kTransferObs = QStringLiteral("Transferencia:/Observaccion");
    static inline const QString kDestino = QStringLiteral("Transferencia:/Destino");
    static inline const QString kCajaMenor = QStringLiteral("Caja Menor");
    static inline const QString kOtros = QStringLiteral("Otros");
    // The month printed: any day of it, in the short date format.
    static inline const QString kMes = QStringLiteral("Mes");

    static inline const QString kIngresar = QStringLiteral("Login/CajaM");
    static inline const QString kActivar = QStringLiteral("Activar");
    static inline const QString kRecargar = QStringLiteral("Guardar / Recarga");
    static inline const QString kTransferir = QStringLiteral(" Tranferir");
    static inline const QString kImprimir = QStringLiteral("Imprimir");

    explicit GeneralCashPage(const PageContext& context, QObject* parent = nullptr);

    bool isUnlocked() const { return m_unlocked; }
    // The password dialog's OK: true when the general cash may open.
    bool unlock(Interaction& ui);
    void lock() { m_unlocked = false; }
    void activate();
    void RecargarCajaMayor(Interaction& ui);
    void TransferirCajaMayor(Interaction& ui);
    void ImprimirMovimientosMes(Interaction& ui);
    QString dateFormat() const;
    static qint32 readBalance(Database& db);

Q_SIGNALS:
    // Money went into the daily box, or came out of it: its figures are stale.
    void dailyBoxMoved();

private:
    void requireUnlocked() const;
    void showBalance();

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    bool m_unlocked = false;
};
