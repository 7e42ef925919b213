#pragma once

#include <QObject>
#include <QString>

class Page;
class QAbstractButton;
class QLineEdit;
class QComboBox;
class WidgetInteraction;
class QDateEdit;
class QLabel;
class QTableView;
class RowSetModel;

// Binds widgets to a page model both ways and forwards buttons to its operations.
class PageBinder : public QObject
{
    Q_OBJECT
public:
    PageBinder(Page& page, WidgetInteraction& ui, QObject* parent = nullptr);

    // `focusKey` is the name operations use to move the cursor there (the label unless it repeats).
    void bindLineEdit(const QString& label, QLineEdit* edit, const QString& focusKey = {});
    void bindComboText(const QString& label, QComboBox* combo, const QString& focusKey = {});
    // A pick list: its entries are a list of the page (shown by one column), its choice the list's selection.
    void bindChooser(const QString& list, const QString& displayColumn, QComboBox* combo, const QString& focusKey = {});
    // A date picker over a date text field in the given format.
    void bindDateEdit(const QString& label, QDateEdit* edit, const QString& format);
    // A picture box showing the page's picture bytes.
    void bindPicture(const QString& name, QLabel* label);
    // A read-only grid over a list of the page; a click selects the row.
    void bindTable(const QString& list, QTableView* view, RowSetModel* model);
    void bindButton(const QString& operation, QAbstractButton* button);

    Page& page() { return m_page; }

private:
    Page& m_page;
    WidgetInteraction& m_ui;
};
