/*
 * Checks the pure formatting helpers that the reports use: value formatting by field format,
 * negative detection, markup split into runs, renaming of repeated columns and the clause file
 * parser. Data-driven slots feed QVariant values of several types, including typed NULLs. No
 * database or rendering is involved.
 */
#include "reports/BandReport.h"
#include "reports/ContractClauses.h"
#include "reports/ReportFormat.h"

#include <QtTest>

class TestReportFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatsValues_data();
    void formatsValues();
    void negativeValues_data();
    void negativeValues();
    void markupBecomesRuns();
    void repeatedColumnsAreNumbered();
    void clauseFileFormat();
};

// Formats are stored as int so the data column uses a type the meta-type system already knows;
// formatsValues casts them back.
void TestReportFormat::formatsValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const int money = static_cast<int>(FieldFormat::Money);
    const int number = static_cast<int>(FieldFormat::Number);
    const int plain = static_cast<int>(FieldFormat::Plain);
    const int date = static_cast<int>(FieldFormat::Date);
    const int text = static_cast<int>(FieldFormat::Text);

    QTest::newRow("money, integer column")
        << QVariant(1500000) << money << QString() << QStringLiteral("$ 1.500.000,00");
    // Three billion does not fit in 32 bits, so money formatting must accept 64-bit sums.
    QTest::newRow("money, a SUM (64 bits)")
        << QVariant(qlonglong(3000000000)) << money << QString() << QStringLiteral("$ 3.000.000.000,00");
    QTest::newRow("money, zero") << QVariant(0) << money << QString() << QStringLiteral("$ 0,00");
    QTest::newRow("money, below a thousand") << QVariant(999) << money << QString() << QStringLiteral("$ 999,00");
    // The minus sign goes before the dollar sign.
    QTest::newRow("money, negative") << QVariant(-2500) << money << QString() << QStringLiteral("-$ 2.500,00");
    QTest::newRow("money, with cents") << QVariant(1234.5) << money << QString() << QStringLiteral("$ 1.234,50");
    // A typed NULL, as SQL SUM gives over no rows, formats to an empty string instead of $ 0,00.
    QTest::newRow("money, NULL total") << QVariant(QMetaType(QMetaType::LongLong)) << money << QString() << QString();
    QTest::newRow("grams") << QVariant(12.5) << number << QString() << QStringLiteral("12,50");
    // Rounds to two decimals: 1234.567 becomes 1.234,57.
    QTest::newRow("grams, rounded") << QVariant(1234.567) << number << QString() << QStringLiteral("1.234,57");
    QTest::newRow("grams, negative") << QVariant(-3.25) << number << QString() << QStringLiteral("-3,25");
    QTest::newRow("number from an integer") << QVariant(3) << number << QString() << QStringLiteral("3,00");
    QTest::newRow("plain integer") << QVariant(15) << plain << QString() << QStringLiteral("15");
    // A whole floating value prints without decimals in plain format.
    QTest::newRow("plain, whole NUMERIC") << QVariant(4.0) << plain << QString() << QStringLiteral("4");
    // A text value keeps its leading zeros and is never read as a number.
    QTest::newRow("plain identity keeps its zeros")
        << QVariant(QStringLiteral("0012345")) << plain << QString() << QStringLiteral("0012345");
    // UTF-8 bytes are decoded, so accented letters survive.
    QTest::newRow("text BLOB") << QVariant(QStringLiteral("Ñandú").toUtf8()) << text << QString()
                               << QStringLiteral("Ñandú");
    QTest::newRow("long date") << QVariant(QDate(2026, 12, 13)) << date << kLongDate
                               << QStringLiteral("diciembre 13, 2026");
    // The day is zero-padded and month names print in Spanish.
    QTest::newRow("long date, short day")
        << QVariant(QDate(2027, 4, 3)) << date << kLongDate << QStringLiteral("abril 03, 2027");
    QTest::newRow("long date, september")
        << QVariant(QDate(2026, 9, 30)) << date << kLongDate << QStringLiteral("septiembre 30, 2026");
    QTest::newRow("short date") << QVariant(QDate(2026, 12, 13)) << date << kShortDate << QStringLiteral("12-13-2026");
    // The time part of a timestamp is dropped.
    QTest::newRow("timestamp as a date") << QVariant(QDateTime(QDate(2026, 1, 5), QTime(23, 59))) << date << kShortDate
                                         << QStringLiteral("01-05-2026");
    QTest::newRow("NULL date") << QVariant(QMetaType(QMetaType::QDate)) << date << kLongDate << QString();
}

void TestReportFormat::formatsValues()
{
    QFETCH(QVariant, value);
    QFETCH(int, format);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatReportValue(value, static_cast<FieldFormat>(format), pattern), expected);
}

void TestReportFormat::negativeValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("negative");
    QTest::newRow("negative integer") << QVariant(-1) << true;
    QTest::newRow("zero") << QVariant(0) << false;
    QTest::newRow("positive") << QVariant(250000) << false;
    // Fractional and 64-bit values are detected as well as plain ints.
    QTest::newRow("negative NUMERIC") << QVariant(-0.5) << true;
    QTest::newRow("negative SUM") << QVariant(qlonglong(-3000000000)) << true;
    // A typed NULL and a text value are never negative.
    QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::Int)) << false;
    QTest::newRow("text") << QVariant(QStringLiteral("-")) << false;
}

void TestReportFormat::negativeValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, negative);
    QCOMPARE(isNegativeValue(value), negative);
}

void TestReportFormat::markupBecomesRuns()
{
    // Keys map markers to report fields; NOMBRE points at column NOMBRES, so the run carries the
    // column name, not the marker.
    const QHash<QString, ReportField> fields { { QStringLiteral("NOMBRE"), column(QStringLiteral("NOMBRES")) },
        { QStringLiteral("PRECIO"), column(QStringLiteral("CAPITAL"), FieldFormat::Money) } };
    const ReportRuns runs
        = runsFromMarkup(QStringLiteral("Yo {NOMBRE}   recibo {PRECIO}{PRECIO} de {OTRO}."), fields, true);

    // Trace: "Yo ", the NOMBRE field, "   recibo ", two PRECIO fields with no empty literal
    // between them, then " de {OTRO}." makes 6 runs; inner spaces are kept and field runs are
    // bold.
    QCOMPARE(runs.size(), 6);
    QCOMPARE(runs.at(0).field.text, QStringLiteral("Yo "));
    QCOMPARE(runs.at(0).field.source, FieldSource::Literal);
    QVERIFY(!runs.at(0).bold);
    QCOMPARE(runs.at(1).field.text, QStringLiteral("NOMBRES"));
    QCOMPARE(runs.at(1).field.source, FieldSource::Row);
    QVERIFY(runs.at(1).bold);
    QCOMPARE(runs.at(2).field.text, QStringLiteral("   recibo "));
    QCOMPARE(runs.at(3).field.format, FieldFormat::Money);
    QCOMPARE(runs.at(4).field.format, FieldFormat::Money);
    // A marker nobody knows prints as written rather than vanishing.
    QCOMPARE(runs.at(5).field.source, FieldSource::Literal);
    QCOMPARE(runs.at(5).field.text, QStringLiteral(" de {OTRO}."));
    QVERIFY(!runs.at(5).bold);
}

void TestReportFormat::repeatedColumnsAreNumbered()
{
    RowSet rows;
    // Names repeat up to three times, interleaved with each other.
    rows.columns = { QStringLiteral("CEDULA"), QStringLiteral("NOMBRES"), QStringLiteral("CEDULA"),
        QStringLiteral("NOMBRES"), QStringLiteral("CEDULA") };
    // The first occurrence keeps its name, and later ones are suffixed by a per-name counter:
    // CEDULA, CEDULA_1, CEDULA_2.
    numberRepeatedColumns(rows);
    QCOMPARE(rows.columns,
        (QStringList { QStringLiteral("CEDULA"), QStringLiteral("NOMBRES"), QStringLiteral("CEDULA_1"),
            QStringLiteral("NOMBRES_1"), QStringLiteral("CEDULA_2") }));
}

void TestReportFormat::clauseFileFormat()
{
    // Mixes CRLF and LF endings, comment lines, a continuation line with leading spaces, a
    // blank-line paragraph break, trailing spaces and an empty header [12].
    const QString text
        = QStringLiteral("# nota\r\n[1]\r\n1.   Yo {VENDEDOR}\r\n   sigue la línea\r\n\r\nOtro párrafo.\r\n"
                         "# otra nota\n[3]\n3.\t   Tabulado.  \n\n\n[12]\n");
    const ContractClauses clauses = parseContractClauses(text);
    // Header [12] has no text, so it yields no clause.
    QCOMPARE(clauses.keys(), (QList<int> { 1, 3 }));
    // A line break becomes one space with the continuation's own spaces kept (4 in all), and a
    // blank line becomes a single newline.
    QCOMPARE(clauses.value(1), QStringLiteral("1.   Yo {VENDEDOR}    sigue la línea\nOtro párrafo."));
    // Trailing spaces and the tab survive, and the trailing blank lines are dropped.
    QCOMPARE(clauses.value(3), QStringLiteral("3.\t   Tabulado.  "));

    // The wording that ships: clauses 1 and 3 to 10, with the data markers the contracts fill.
    const ContractClauses builtIn = builtInContractClauses();
    // The built-in set has no clause 2.
    QCOMPARE(builtIn.keys(), (QList<int> { 1, 3, 4, 5, 6, 7, 8, 9, 10 }));
    for (const QString& marker :
        { QStringLiteral("{VENDEDOR}"), QStringLiteral("{CEDULA}"), QStringLiteral("{EXPEDIDA}"),
            QStringLiteral("{RESIDENCIA}"), QStringLiteral("{TELEFONO}"), QStringLiteral("{COMPRADOR}") })
        QVERIFY2(builtIn.value(1).contains(marker), qPrintable(marker));
    QVERIFY(builtIn.value(3).startsWith(QStringLiteral("3.\t   Los contratantes")));
    QVERIFY(builtIn.value(3).contains(QStringLiteral("{PRECIO}")));
    QVERIFY(builtIn.value(3).contains(QStringLiteral("{PRECIO_RETROVENTA} pesos m/cte.")));
    // Every built-in clause starts with its own number and a period.
    for (auto it = builtIn.constBegin(); it != builtIn.constEnd(); ++it)
        QVERIFY2(it.value().startsWith(QString::number(it.key()) + QLatin1Char('.')), qPrintable(it.value()));
}

// Runs without a GUI application object, since nothing here renders.
QTEST_GUILESS_MAIN(TestReportFormat)
#include "TestReportFormat.moc"
