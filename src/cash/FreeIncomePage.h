#pragma once

#include "base/Page.h"
#include "db/EditableTable.h"

#include <QDate>

class Clock;
class Database;
class Settings;
struct PageContext;

// The window "Ingreso libre.": money that comes in outside contracts and sales. Each entry is one ILIBRE row and
// two ledger rows under the entry's number, which follow the entry when its cells are edited in the list and go
// with it when it is deleted.
class FreeIncomePage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("Tflibre");
    static inline const QString kCaption = QStringLiteral("Ingreso libre.");

    // Header: today's date and the reference number, which stays "0".
    static inline const QString kFecha = QStringLiteral("Fecha");
    static inline const QString kReferencia = QStringLiteral("Referencia");
    static inline const QString kValor = QStringLiteral("Valor/Ingresos");
    static inline const QString kConcepto = QStringLiteral("Concepto del Ingreso:");
    // A cell typed in the list: the selected row, the column's name and the new text.
    static inline const QString kEditarColumna = QStringLiteral("Editar/Columna");
    static inline const QString kEditarValor = QStringLiteral("Editar/Valor");

    // Every entry, oldest first.
    static inline const QString kIngresos = QStringLiteral("Ingresos");

    // Operations.
    static inline const QString kActivar = QStringLiteral("Activar");
    static inline const QString kGuardar = QStringLiteral("Guardar");
    static inline const QString kEditar = QStringLiteral("Editar");
    static inline const QString kInsertar = QStringLiteral("Navegador/Insertar");
    static inline const QString kEliminar = QStringLiteral("Navegador/Eliminar");
    static inline const QString kRefrescar = QStringLiteral("Navegador/Refrescar");

    static inline const QString kSoloGuardar
        = QStringLiteral("Los ingresos nuevos se registran con el botón Guardar: escriba el valor y el concepto "
                         "arriba y púlselo.");

    explicit FreeIncomePage(const PageContext& context, QObject* parent = nullptr);

    void activate();
    void GuardarIngresoLibre(Interaction& ui);
    void editCell(Interaction& ui);
    void deleteEntry(Interaction& ui);
    bool isEditable(const QString& column) const { return m_table.isEditable(column); }
    void refreshList();

Q_SIGNALS:
    // ILIBRE changed: the cash box's income is stale.
    void incomeWritten();
    // An income was saved; the text says which, for the window's status line.
    void saved(const QString& notice);

private:
    int currentId() const;

    Database& m_db;
    const Settings& m_settings;
    const Clock& m_clock;
    EditableTable m_table;
    QDate m_date;
};
