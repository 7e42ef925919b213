/*
 * Makes Colombian Spanish the default locale and installs Qt's Spanish catalogue when one loads.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installSpanishTranslations(QCoreApplication& app)
{
    const QLocale colombia(QLocale::Spanish, QLocale::Colombia);
    // The default locale changes even when the catalogue fails to load.
    QLocale::setDefault(colombia);
    // qtbase_es_CO.qm if there is one, else qtbase_es.qm.
    auto* translator = new QTranslator(&app);
    if (!translator->load(colombia, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that fails to load is freed rather than installed.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
