/*
 * Checks the JSON that jsonString and jsonObject build by hand: how text is escaped in Plain and
 * Ascii modes, how values are forced to integers, and that members keep their given order with
 * nulls written as empty strings or zero. The escaping and integer rows compare exact output,
 * while escapedTextParsesBack feeds the output to QJsonDocument to show that both modes decode
 * back to the original text.
 */
#include "sync/JsonWriter.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestJsonWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapesText_data();
    void escapesText();
    void escapedTextParsesBack_data();
    void escapedTextParsesBack();
    void integers_data();
    void integers();
    void keepsMemberOrderAndNulls();
};

void TestJsonWriter::escapesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("escaping");
    QTest::addColumn<QString>("expected");

    // The escaping travels through the int column and is cast back to JsonEscaping in escapesText.
    const int plain = int(JsonEscaping::Plain);
    const int ascii = int(JsonEscaping::Ascii);
    QTest::newRow("quotes plain") << QStringLiteral("Peña \"La 10\"\\") << plain
                                  << QStringLiteral("\"Peña \\\"La 10\\\"\\\\\"");
    QTest::newRow("quotes ascii") << QStringLiteral("Peña \"La 10\"\\") << ascii
                                  << QStringLiteral("\"Pe\\u00f1a \\\"La 10\\\"\\\\\"");
    QTest::newRow("control plain") << QStringLiteral("a\nb\tc\r\x01\x1f") << plain
                                   << QStringLiteral("\"a\\u000ab\\u0009c\\u000d\\u0001\\u001f\"");
    QTest::newRow("control ascii") << QStringLiteral("\b\f\n\t") << ascii
                                   << QStringLiteral("\"\\u0008\\u000c\\u000a\\u0009\"");
    QTest::newRow("emoji plain keeps it") << QStringLiteral("oro 💍") << plain << QStringLiteral("\"oro 💍\"");
    QTest::newRow("emoji ascii as a surrogate pair")
        << QStringLiteral("oro 💍") << ascii << QStringLiteral("\"oro \\ud83d\\udc8d\"");
    // DEL (0x7f) and the forward slash are written unescaped even in Ascii.
    QTest::newRow("delete stays") << QStringLiteral("\x7f") << ascii << QStringLiteral("\"\x7f\"");
    QTest::newRow("slash stays") << QStringLiteral("a/b") << ascii << QStringLiteral("\"a/b\"");
    // A null QString gives an empty JSON string.
    QTest::newRow("empty") << QString() << ascii << QStringLiteral("\"\"");
}

void TestJsonWriter::escapesText()
{
    QFETCH(QString, text);
    QFETCH(int, escaping);
    QFETCH(QString, expected);
    QCOMPARE(jsonString(text, JsonEscaping(escaping)), expected);
}

void TestJsonWriter::escapedTextParsesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << QStringLiteral("Peña \"La 10\"\\");
    QTest::newRow("emoji") << QStringLiteral("Anillo 💍 ñandú €");
    QTest::newRow("controls") << QStringLiteral("línea\nsiguiente\x02\x7f");
}

void TestJsonWriter::escapedTextParsesBack()
{
    QFETCH(QString, text);
    for (const JsonEscaping escaping : { JsonEscaping::Plain, JsonEscaping::Ascii }) {
        const QByteArray body = jsonObject({ { QStringLiteral("t"), JsonKind::Text, text } }, escaping);
        if (escaping == JsonEscaping::Ascii) {
            // In Ascii every byte must lie between 32 and 127, so no raw UTF-8 or control byte
            // reaches the body.
            for (const char c : body)
                QVERIFY2(static_cast<unsigned char>(c) < 128 && static_cast<unsigned char>(c) >= 32, body.constData());
        }
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(parsed.object().value(QStringLiteral("t")).toString(), text);
    }
}

void TestJsonWriter::integers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Integer kind rounds numbers: 12.5 gives 13, 1.0e12 is written in full without an exponent,
    // the text "2500.000" gives 2500, and null, invalid or non-numeric values give 0.
    QTest::newRow("int") << QVariant(250000) << QStringLiteral("250000");
    QTest::newRow("negative") << QVariant(-5) << QStringLiteral("-5");
    QTest::newRow("bigint") << QVariant(qint64(3000000000)) << QStringLiteral("3000000000");
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << QStringLiteral("0");
    QTest::newRow("invalid") << QVariant() << QStringLiteral("0");
    QTest::newRow("numeric as double") << QVariant(1500000.0) << QStringLiteral("1500000");
    QTest::newRow("numeric with fraction") << QVariant(12.5) << QStringLiteral("13");
    QTest::newRow("large double no exponent") << QVariant(1.0e12) << QStringLiteral("1000000000000");
    QTest::newRow("numeric as text") << QVariant(QStringLiteral("2500.000")) << QStringLiteral("2500");
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << QStringLiteral("0");
}

void TestJsonWriter::integers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    const QByteArray body = jsonObject({ { QStringLiteral("v"), JsonKind::Integer, value } }, JsonEscaping::Ascii);
    QCOMPARE(QString::fromUtf8(body), QStringLiteral("{\"v\":") + expected + QLatin1Char('}'));
}

// Members come out in the order given, not sorted; a null text or date becomes "", a null integer
// 0, and a date is written year-month-day with zero-padded fields.
void TestJsonWriter::keepsMemberOrderAndNulls()
{
    const QByteArray body = jsonObject(
        {
            { QStringLiteral("cedula"), JsonKind::Text, QVariant(QMetaType(QMetaType::QString)) },
            { QStringLiteral("fecha"), JsonKind::Date, QDate(2026, 12, 3) },
            { QStringLiteral("nula"), JsonKind::Date, QVariant(QMetaType(QMetaType::QDate)) },
            { QStringLiteral("capital"), JsonKind::Integer, QVariant(QMetaType(QMetaType::Int)) },
            { QStringLiteral("abono"), JsonKind::Integer, 900 },
        },
        JsonEscaping::Plain);
    QCOMPARE(body, QByteArray(R"({"cedula":"","fecha":"2026-12-03","nula":"","capital":0,"abono":900})"));
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "TestJsonWriter.moc"
