#pragma once

class QCoreApplication;

// Qt's own texts (the standard buttons, the file and print dialogs) in Spanish, and Colombian conventions for
// whatever asks the default locale. False when Qt's Spanish catalogue is not installed: those texts stay English.
bool installSpanishTranslations(QCoreApplication& app);
