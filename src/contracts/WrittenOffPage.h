#pragma once

#include "base/Page.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The page "Cartera /castigada": the written-off articles and the print of this month's.
class WrittenOffPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Cartera /castigada");

    static inline const QString kDesechos = QStringLiteral("Desechos"); // ID, FECHA, PRODUCTO, VALOR
    static inline const QString kImprimir = QStringLiteral("Inventario de Cartera castigada del Mes");

    explicit WrittenOffPage(const PageContext& context, QObject* parent = nullptr);

    // Each time the operation window becomes active: the list again.
    void activate();

    void ImprimirCarteraCastigada(Interaction& ui);

private:
    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
};
