#pragma once

#include <QList>
#include <QString>

class Page;
class QAbstractButton;
class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;

// Small pieces the windows build their forms from.

// A label that shows a field of the page as it changes.
QLabel* boundLabel(Page& page, const QString& field, const QString& objectName);

// A text box whose hint shows inside it and as its tool tip.
QLineEdit* lineEdit(const QString& objectName, const QString& hint, bool readOnly = false);

// A button with an icon and no caption; its hint says what it does.
QToolButton* iconButton(const QString& objectName, const QString& hint, const QIcon& icon, int iconSize = 22);

// The navigator's first, previous, next and last buttons over a grid, added to a row; they move the grid's
// current row.
void addRowMoves(QHBoxLayout* row, QTableView* grid, QWidget* owner, int iconSize = 22);

// Enter in each text box moves on to the next; in the last one it presses the window's main button (none: it stays
// there).
void enterMovesOn(const QList<QLineEdit*>& fields, QAbstractButton* mainButton = nullptr);
