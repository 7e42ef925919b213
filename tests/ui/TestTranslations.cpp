/*
 * Checks that installing the Spanish translations relabels Qt's standard message-box buttons and
 * makes Spanish (Colombia) the default locale. The button case is data driven, with one row per
 * standard button and its expected Spanish caption. The project macro skips or fails that case
 * when Qt's Spanish catalogue file is absent from Qt's translations path.
 */
#include "support/SkipOrFail.h"
#include "ui/Translations.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QtTest>

class TestTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standardButtonsAreSpanish_data();
    void standardButtonsAreSpanish();
    void colombianLocaleIsTheDefault();
};

void TestTranslations::standardButtonsAreSpanish_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "Sí";
    QTest::newRow("No") << int(QMessageBox::No) << "No";
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "Cancelar";
    QTest::newRow("OK") << int(QMessageBox::Ok) << "Aceptar";
}

void TestTranslations::standardButtonsAreSpanish()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const QString catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_es.qm");
    if (!QFile::exists(catalogue))
        VALMORA_SKIP_OR_FAIL(
            "Qt's Spanish catalogue is not installed (scripts/install-deps installs qt6-translations-l10n)");
    QVERIFY(installSpanishTranslations(*qApp));

    QMessageBox box(QMessageBox::Question, QStringLiteral("Valmora"), QStringLiteral("¿Continuar?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    // The box is built with all four standard buttons so each row finds its own; the cast turns
    // the stored int back into the enum.
    QAbstractButton* shown = box.button(QMessageBox::StandardButton(button));
    QVERIFY(shown);
    // Ampersands are removed before comparing because a translated caption may mark a shortcut
    // letter with one.
    QCOMPARE(shown->text().remove(QLatin1Char('&')), text);
}

void TestTranslations::colombianLocaleIsTheDefault()
{
    // The return value is ignored here; only the default QLocale that the call leaves behind is
    // compared.
    installSpanishTranslations(*qApp);
    QCOMPARE(QLocale().language(), QLocale::Spanish);
    QCOMPARE(QLocale().territory(), QLocale::Colombia);
}

QTEST_MAIN(TestTranslations)
#include "TestTranslations.moc"
