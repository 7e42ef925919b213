#pragma once

#include <QString>
#include <QtGlobal>

// Whole pesos in 32 bits. Every helper throws OverflowError instead of wrapping.
qint32 checkedAdd(qint32 a, qint32 b);
qint32 checkedSub(qint32 a, qint32 b);
qint32 checkedMul(qint32 a, qint32 b);
// Integer division that truncates toward zero; division by zero is an error too.
qint32 checkedDiv(qint32 a, qint32 b);

// What an amount box shows after each change: "." removed, regrouped as "#,0" with "." between
// thousands; a text that is not a number comes back with its "." removed.
QString formatAmountEntry(const QString& text);
// Reads an amount box: every "." removed, the rest must be a whole number. Throws ConversionError.
qint32 readAmount(const QString& text);
// Reads a whole number typed in a plain field (terms, rates, record numbers). Throws ConversionError.
qint32 readInteger(const QString& text);

// Lists: "$#,##0.00"; totals under lists: "$ #,##0.00". Thousands ".", decimals ",".
QString formatMoneyList(qint64 pesos);
QString formatMoneyTotal(qint64 pesos);
// Thousands grouping with "." and no decimals ("#,0").
QString groupThousands(qint64 value);
