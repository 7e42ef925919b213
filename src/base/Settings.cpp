#include "base/Settings.h"

#include "base/DateText.h"

#include <QDir>
#include <QStandardPaths>

namespace {

struct Default
{
    const char* key;
    const char* value;
};

// The built-in values. The database path has its own rule (defaultDatabasePath).
constexpr Default kDefaults[] = {
    { "database/user", "SYSDBA" },
    { "database/password", "quillbeck" },
    { "ui/shortDateFormat", "dd/MM/yyyy" },
    { "business/name", "COMPRAVENTA VALMORA" },
    { "business/taxId", "NIT. 900.000.000-0" },
    { "business/address", "Calle 10 # 5-20" },
    { "business/district", "Barrio Centro" },
    { "business/town", "Bogotá D.C." },
    { "business/phone", "Tel. 601 000 0000" },
    { "business/logo", "" },
    // A text file with the business's own wording of the contract clauses; empty means the built-in one.
    { "contracts/clausesFile", "" },
    // The cloud the owner follows the business from. The API key and the sync password are secrets.
    { "cloud/databaseUrl", "https://valmora-default-rtdb.firebaseio.com" },
    { "cloud/signInUrl", "https://identitytoolkit.googleapis.com/v1/accounts:signInWithPassword" },
    { "cloud/apiKey", "" },
    { "cloud/email", "sincronizacion@valmora.co" },
    { "cloud/password", "" },
    { "cloud/probeUrl", "https://www.google.com" },
    // A PEM file of extra certificate authorities the cloud's certificates are also checked against.
    { "cloud/caFile", "" },
    { "cloud/timeoutMs", "10000" },
    { "cloud/probeTimeoutMs", "3000" },
    { "cloud/contractsTimeoutMs", "10000" },
    { "cloud/contractsPauseMs", "100" },
    // Contracts changed or removed since the last upload; kept here so that an offline exit or a crash keeps them.
    { "cloud/resendContracts", "0" },
    { "cloud/emptyContractsNode", "0" },
    // The folder backups go to instead of the first removable drive (empty: the drive).
    { "backup/folder", "" },
    // Where newer versions are published. The installer runs only when its detached signature (signatureUrl, or
    // installerUrl followed by ".sig") verifies against the PEM public key in publicKeyFile.
    { "update/versionUrl", "https://actualizaciones.valmora.co/version1.txt" },
    { "update/installerUrl", "https://actualizaciones.valmora.co/setupvalmora.exe" },
    { "update/signatureUrl", "" },
    { "update/publicKeyFile", "" },
    { "update/downloadTimeoutMs", "600000" },
};

} // namespace

Settings::Settings(const QString& fileName)
{
    QString file = fileName;
    if (file.isEmpty())
        file = qEnvironmentVariable("VALMORA_CONFIG");
    if (file.isEmpty())
        file = defaultFileName();
    m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString Settings::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Valmora/valmora.ini");
}

QString Settings::defaultDatabasePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\VABD\\VA.FDB");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Valmora/VA.FDB");
#endif
}

QString Settings::defaultValue(const QString& key)
{
    if (key == QLatin1String("database/path"))
        return defaultDatabasePath();
    for (const Default& entry : kDefaults) {
        if (key == QLatin1String(entry.key))
            return QString::fromUtf8(entry.value);
    }
    return {};
}

QString Settings::value(const QString& key) const
{
    const auto it = m_overrides.constFind(key);
    if (it != m_overrides.constEnd())
        return *it;
    return m_settings->value(key, defaultValue(key)).toString();
}

void Settings::setValue(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

QString Settings::fileName() const { return m_settings->fileName(); }

DatabaseSettings Settings::database() const
{
    return DatabaseSettings { value(QStringLiteral("database/path")), value(QStringLiteral("database/user")),
        value(QStringLiteral("database/password")) };
}

bool Settings::shortDateFormatOk(const QString& format) const
{
    if (format != m_checkedFormat || m_checkedFormat.isNull()) {
        m_checkedFormat = format.isNull() ? QStringLiteral("") : format;
        m_checkedFormatOk = dateFormatRoundTrips(format);
    }
    return m_checkedFormatOk;
}

QString Settings::shortDateFormat() const
{
    const QString key = QStringLiteral("ui/shortDateFormat");
    const QString configured = value(key);
    return shortDateFormatOk(configured) ? configured : defaultValue(key);
}

QStringList Settings::problems() const
{
    QStringList found;
    const QString key = QStringLiteral("ui/shortDateFormat");
    const QString configured = value(key);
    if (!shortDateFormatOk(configured)) {
        found << QStringLiteral("El formato de fecha \"%1\" de la configuración (ui/shortDateFormat) no muestra la "
                                "fecha completa con el año de cuatro cifras, y con él las fechas guardadas podrían "
                                "cambiar de siglo. No se usará: las fechas se muestran como \"%2\". Corrija el "
                                "formato en %3 (por ejemplo dd/MM/yyyy).")
                     .arg(configured, defaultValue(key), fileName());
    }
    return found;
}
