/*
 * Free helpers that the windows use to build their forms. Each returns an unparented widget for
 * the caller's layout to adopt, with its object name and hint already set. Every signal connection
 * made here uses a widget as its context object (the label, the owner, the next box or the main
 * button), so it ends when that widget is destroyed.
 */
#include "ui/WindowKit.h"

#include "base/Page.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

// Starts with the field's current value, then follows fieldChanged, ignoring changes to other
// fields.
QLabel* boundLabel(Page& page, const QString& field, const QString& objectName)
{
    auto* label = new QLabel(page.field(field));
    label->setObjectName(objectName);
    QObject::connect(&page, &Page::fieldChanged, label, [label, field](const QString& changed, const QString& value) {
        if (changed == field)
            label->setText(value);
    });
    return label;
}

QLineEdit* lineEdit(const QString& objectName, const QString& hint, bool readOnly)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    edit->setReadOnly(readOnly);
    return edit;
}

// With no caption, the hint also becomes the accessible name, so screen readers have something to
// announce.
QToolButton* iconButton(const QString& objectName, const QString& hint, const QIcon& icon, int iconSize)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    return button;
}

void addRowMoves(QHBoxLayout* row, QTableView* grid, QWidget* owner, int iconSize)
{
    // 0 first, 1 previous, 2 next, 3 last.
    auto step = [grid](int where) {
        // Having no model counts as zero rows, and then no button does anything.
        const int rows = grid->model() ? grid->model()->rowCount() : 0;
        if (rows == 0)
            return;
        // With no current row, moves start from row 0. For example, "previous" stays on 0 and
        // "next" goes to 1.
        const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
        // qBound clamps at both ends. With 5 rows and current row 4, next gives qBound(0, 5, 4) =
        // 4 and stays on the last row.
        const int target = where == 0 ? 0
            : where == 3              ? rows - 1
                                      : qBound(0, current + (where == 1 ? -1 : 1), rows - 1);
        // Column 0 is always chosen, so a move also returns the current cell to the first column.
        grid->setCurrentIndex(grid->model()->index(target, 0));
    };
    // The order of this table matches the codes step takes, so index i is passed straight to
    // step(i).
    const struct
    {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        const char* themeIcon;
    } moves[] = { { "primeroButton", "Primero", QStyle::SP_MediaSkipBackward, "go-first" },
        { "anteriorButton", "Anterior", QStyle::SP_MediaSeekBackward, "go-previous" },
        { "siguienteButton", "Siguiente", QStyle::SP_MediaSeekForward, "go-next" },
        { "ultimoButton", "Último", QStyle::SP_MediaSkipForward, "go-last" } };
    for (int i = 0; i < 4; ++i) {
        // The desktop theme's icon is used where it exists; otherwise the style's standard icon is
        // used.
        auto* button = iconButton(QString::fromLatin1(moves[i].name), QString::fromUtf8(moves[i].hint),
            QIcon::fromTheme(QString::fromLatin1(moves[i].themeIcon), owner->style()->standardIcon(moves[i].icon)),
            iconSize);
        // step is copied into each lambda along with the grid pointer; the owner is the context
        // object, so the clicks stop working once the owner is destroyed.
        QObject::connect(button, &QToolButton::clicked, owner, [step, i]() { step(i); });
        row->addWidget(button);
    }
}

void enterMovesOn(const QList<QLineEdit*>& fields, QAbstractButton* mainButton)
{
    // For three boxes, Enter moves 0→1 and 1→2, and in box 2 it presses the button. A single box
    // goes straight to the button, and an empty list connects nothing.
    for (int i = 0; i < fields.size(); ++i) {
        QLineEdit* field = fields.at(i);
        if (i + 1 < fields.size()) {
            QLineEdit* next = fields.at(i + 1);
            QObject::connect(field, &QLineEdit::returnPressed, next, [next]() {
                next->setFocus(Qt::TabFocusReason);
                next->selectAll();
            });
        } else if (mainButton) {
            QObject::connect(field, &QLineEdit::returnPressed, mainButton, [mainButton]() {
                // A disabled main button is left alone, so Enter in the last box then does
                // nothing.
                if (mainButton->isEnabled())
                    mainButton->click();
            });
        }
    }
}
