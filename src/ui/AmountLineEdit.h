#pragma once

#include <QLineEdit>

// A money box: digits only, regrouped with "." between thousands on every change, caret at the end. A click
// into it selects what it shows.
class AmountLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AmountLineEdit(QWidget* parent = nullptr);

    // The click that puts the cursor into `edit` selects its whole text, so what is typed next replaces a shown
    // "0" instead of being added to it (25000 after "0" would read 250.000). Later clicks place the caret as usual.
    static void selectAllOnClick(QLineEdit* edit);

private:
    void reformat(const QString& text);
    bool m_reformatting = false;
};
