#include "ui/PageBinder.h"

#include "app/Page.h"
#include "ui/WidgetInteraction.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

PageBinder::PageBinder(Page& page, WidgetInteraction& ui, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_ui(ui)
{
}

void PageBinder::bindLineEdit(const QString& label, QLineEdit* edit)
{
    edit->setText(m_page.field(label));
    // Read the box itself: an amount box rewrites its text inside the same change notification.
    connect(edit, &QLineEdit::textChanged, this, [this, label, edit]() { m_page.setField(label, edit->text()); });
    connect(&m_page, &Page::fieldChanged, edit, [edit, label](const QString& changed, const QString& value) {
        if (changed == label && edit->text() != value)
            edit->setText(value);
    });
    m_ui.addField(label, edit);
}

void PageBinder::bindComboText(const QString& label, QComboBox* combo)
{
    combo->setCurrentText(m_page.field(label));
    connect(combo, &QComboBox::currentTextChanged, this,
        [this, label](const QString& text) { m_page.setField(label, text); });
    connect(&m_page, &Page::fieldChanged, combo, [combo, label](const QString& changed, const QString& value) {
        if (changed == label && combo->currentText() != value)
            combo->setCurrentText(value);
    });
    m_ui.addField(label, combo);
}

void PageBinder::bindButton(const QString& operation, QAbstractButton* button)
{
    button->setEnabled(m_page.isEnabled(operation));
    connect(button, &QAbstractButton::clicked, this, [this, operation]() {
        if (m_page.isEnabled(operation))
            m_page.run(operation, m_ui);
    });
    connect(&m_page, &Page::enabledChanged, button, [button, operation](const QString& changed, bool enabled) {
        if (changed == operation)
            button->setEnabled(enabled);
    });
}
