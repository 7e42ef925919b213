#pragma once

#include "base/Page.h"
#include "db/EditableTable.h"

#include <QDate>

class Clock;
class Database;
class RolePolicy;
class Settings;
struct PageContext;

// The window "GASTOS/ADMINISTRATIVOS": the shop's outgoing payments other than purchases. Each expense is one
// GASTO row and its ledger rows; the month's list, its total, the delete and the monthly print are for
// administrators only.
class ExpensesPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("TFGASTO");
    static inline const QString kCaption = QStringLiteral("GASTOS/ADMINISTRATIVOS");

    // Header: today's date and time, the next reference number.
    static inline const QString kFecha = QStringLiteral("Fecha");
    static inline const QString kHora = QStringLiteral("Hora");
    static inline const QString kReferencia = QStringLiteral("Referencia");
    // The kind chosen (one of kKinds' captions; empty until one is chosen), the concept and the amount.
    static inline const QString kTipo = QStringLiteral("Tipo  de Gastos");
    static inline const QString kConcepto = QStringLiteral("Concepto");
    static inline const QString kValor = QStringLiteral("Valor");
    static inline const QString kFechaConsulta = QStringLiteral("Fecha a consultar");

    // The month's expenses, oldest first.
    static inline const QString kGastos = QStringLiteral("Gastos");

    // Operations.
    static inline const QString kActivar = QStringLiteral("Activar"); // the window becomes active
    static inline const QString kGuardar = QStringLiteral("Guardar");
    static inline const QString kSumar = QStringLiteral("Sumar total de gastos");
    static inline const QString kEliminar = QStringLiteral("Navegador/Eliminar");
    static inline const QString kRefrescar = QStringLiteral("Navegador/Refrescar");
    static inline const QString kImprimir = QStringLiteral("Imprimir gastos del mes");

    // The nine kinds in the order of their buttons: caption and the concept it fills in.
    struct KindText
    {
        QString caption;
        QString filled; // the concept text it fills in
    };
    static const QList<KindText>& kinds();

    explicit ExpensesPage(const PageContext& context, QObject* parent = nullptr);

    void activate();
    void GuardarGasto(Interaction& ui);
    void SumarColumnaDirectamente(Interaction& ui);
    void deleteExpense(Interaction& ui);
    void ImprimirGastosMes(Interaction& ui);

    // Whether the signed-in role sees the list, the total, the delete and the print.
    bool showsAdministration() const;
    // How "Fecha a consultar" is written (the settings' short date format).
    QString dateFormat() const;

Q_SIGNALS:
    // GASTO changed: the cash box's expenses are stale.
    void expensesWritten();

private:
    void refreshList();
    void showNextNumber();
    QDate expenseDate() const;

    Database& m_db;
    const Settings& m_settings;
    const Clock& m_clock;
    const RolePolicy& m_policy;
    EditableTable m_table;
    QDate m_date; // the header's date, set on activation
    int m_listedMonth = 0;
    int m_listedYear = 0;
};
