#pragma once

#include <QObject>
#include <QString>

class Page;
class QAbstractButton;
class QLineEdit;
class QComboBox;
class WidgetInteraction;

// Binds widgets to a page model both ways and forwards buttons to its operations.
class PageBinder : public QObject
{
    Q_OBJECT
public:
    PageBinder(Page& page, WidgetInteraction& ui, QObject* parent = nullptr);

    void bindLineEdit(const QString& label, QLineEdit* edit);
    void bindComboText(const QString& label, QComboBox* combo);
    void bindButton(const QString& operation, QAbstractButton* button);

    Page& page() { return m_page; }

private:
    Page& m_page;
    WidgetInteraction& m_ui;
};
