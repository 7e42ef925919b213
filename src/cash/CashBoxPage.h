#pragma once

#include "base/Page.h"

#include <QDate>
#include <QList>
#include <optional>

class Clock;
class Database;
class Session;
struct PageContext;

// The window "CAJA DE OPERACIÓN DIARIA": the daily box, opened with the cash counted in the morning, summing every
// movement since its opening date, compared with a physical count and closed into the history and the shop's
// snapshot. Whether the box is open is the MCAJA row's own flag ('apertura'), never the expected cash: an open box
// may well hold exactly 0.
class CashBoxPage : public Page
{
    Q_OBJECT

public:
    static inline const QString kWindow = QStringLiteral("Tfcaja");
    static inline const QString kCaption = QStringLiteral("CAJA DE OPERACIÓN DIARIA");
    static inline const QString kTitlePrefix = QStringLiteral("CAJA DE OPERACIÓN DIARIA  - ");

    static inline const QString kValorInicial = QStringLiteral("Valor Inicial");
    static inline const QString kTotalFisico = QStringLiteral("Total caja Fisico");
    static inline const QString kObservacion = QStringLiteral("Observacion");
    static inline const QString kTitulo = QStringLiteral("Titulo");
    static inline const QString kIngresos = QStringLiteral("Movimientos de Ingresos");
    static inline const QString kEgresos = QStringLiteral("Movimientos de Egresos");
    static inline const QString kTotalCaja = QStringLiteral("Total Caja:");

    static inline const QString kActivar = QStringLiteral("Activar");
    static inline const QString kAbrir = QStringLiteral("Abrir Caja");
    static inline const QString kComparar = QStringLiteral("Comparar");
    static inline const QString kCierre = QStringLiteral("Cierre");
    static inline const QString kActualizar = QStringLiteral("Actualizar");
    static inline const QString kRecalcular = QStringLiteral("Recalcular");

    // The rows of the window, top to bottom, with the two totals in their places. A row that is not counted is
    // shown for information and stays out of the totals and the expected cash (money that is not in the drawer).
    enum class Side { Income, Expense, IncomeTotal, ExpenseTotal };
    struct Row
    {
        QString caption;
        Side side;
        bool counted = true;
    };
    static const QList<Row>& rows();

    // One pass's figures: a value per row of rows() (the totals included), and the expected cash. Every amount a
    // field takes is below a thousand million pesos, so sums over years of rows stay far inside 64 bits.
    struct Figures
    {
        bool open = false;
        QDate opened;
        QList<qint64> values;
        qint64 income = 0;
        qint64 expense = 0;
        qint64 expected = 0;
        qint64 value(const QString& caption) const;
    };

    explicit CashBoxPage(const PageContext& context, QObject* parent = nullptr);

    // True while the MCAJA row is an opening that no closing of its date followed.
    static bool HayCajaAbierta(Database& db);
    // The opening date of the open box, if one is open.
    static std::optional<QDate> openedOn(Database& db);
    bool isOpen() const { return m_figures.open; }
    // The expected cash, or the counted amount after a comparison.
    qint64 expectedCash() const { return m_counted.value_or(m_figures.expected); }
    const Figures& figures() const { return m_figures; }
    bool isCounted() const { return m_counted.has_value(); }

    void activate();
    void AbrirCaja(Interaction& ui);
    // One pass: every sum read again. A failure is told once (passFailed) until a pass succeeds again; while a
    // counted amount stands, the pass leaves it alone. False when it failed.
    bool RecalcularCaja();
    void CompararCaja(Interaction& ui);
    void CerrarCaja(Interaction& ui);
    // The sums alone, read now.
    static Figures readFigures(Database& db);

Q_SIGNALS:
    void figuresChanged();
    void passFailed(const QString& message);
    // The box was opened or closed.
    void boxChanged();

private:
    void showFigures();
    // A pass run by an operation, which shows its failure itself: the timer's notice (passFailed) stays away.
    bool passShownBy(Interaction& ui);

    Database& m_db;
    Session& m_session;
    const Clock& m_clock;
    Figures m_figures;
    std::optional<qint64> m_counted;
    QString m_lastFailure;
    bool m_quiet = false;
};
