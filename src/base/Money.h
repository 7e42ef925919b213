#pragma once

#include <QString>
#include <QtGlobal>

// Whole pesos in 32 bits. Every helper throws OverflowError instead of wrapping.
qint32 checkedAdd(qint32 a, qint32 b);
qint32 checkedSub(qint32 a, qint32 b);
// Sums read from SQL as 64 bits (a five-year total passes 2^31), checked all the same.
qint64 checkedAdd64(qint64 a, qint64 b);
qint64 checkedSub64(qint64 a, qint64 b);
qint32 checkedMul(qint32 a, qint32 b);
// Integer division that truncates toward zero; division by zero is an error too.
qint32 checkedDiv(qint32 a, qint32 b);

// The largest amount any amount box takes: a shop never handles a single amount near a thousand million pesos,
// and with every amount below it no sum of the box, the reports or a snapshot comes near 64 bits.
inline constexpr qint32 kMaxAmount = 999'999'999;

// What an amount box shows after each change: "." removed, regrouped as "#,0" with "." between
// thousands; a text that is not a number comes back with its "." removed.
QString formatAmountEntry(const QString& text);
// True when every "." of an amount separates whole groups of three digits ("1.500", "12.000.000"; not "1.5").
bool wellGrouped(const QString& text);
// Reads an amount box: well grouped, every "." removed, the rest must be a whole number no larger than kMaxAmount
// (either sign). Throws ConversionError.
qint32 readAmount(const QString& text);
// Reads a whole number typed in a plain field (terms, rates, record numbers). Throws ConversionError.
qint32 readInteger(const QString& text);

// Lists: "$#,##0.00"; totals under lists: "$ #,##0.00". Thousands ".", decimals ",".
QString formatMoneyList(qint64 pesos);
QString formatMoneyTotal(qint64 pesos);
// Thousands grouping with "." and no decimals ("#,0").
QString groupThousands(qint64 value);
