#pragma once

#include <QWidget>

class ClientPanel;
class PageBinder;
class QComboBox;
class QLineEdit;
class QPushButton;
class WidgetInteraction;

// The client panel at the top of the operation window: a thin view over ClientPanel. Its fields are
// registered with the operation window's interaction, so messages and the cursor land there.
class ClientPanelWidget : public QWidget
{
    Q_OBJECT
public:
    ClientPanelWidget(ClientPanel& panel, WidgetInteraction& ui, QWidget* parent = nullptr);

    QLineEdit* identificacionEdit() const { return m_identificacion; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_identificacion = nullptr;
    QLineEdit* m_exp = nullptr;
    QLineEdit* m_cliente = nullptr;
    QLineEdit* m_contacto = nullptr;
    QComboBox* m_sexo = nullptr;
    PageBinder* m_binder = nullptr;
};
