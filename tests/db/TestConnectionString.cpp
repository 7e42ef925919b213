/*
 * Checks Database::isLocal against a table of connection names, each paired with whether it names
 * a file on this machine. Plain, relative, drive-letter and backslash share paths count as local.
 * A host name or bracketed address before a colon, with or without /port or /service, does not,
 * and neither do inet, inet4, xnet or wnet URLs or an empty name.
 */
#include "db/Database.h"

#include <QtTest>

class TestConnectionString : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyAFileOnThisMachineIsLocal_data();
    void onlyAFileOnThisMachineIsLocal();
};

void TestConnectionString::onlyAFileOnThisMachineIsLocal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("local");
    // Each row's tag is the name itself, so a failing row shows which name was judged wrongly.
    auto row = [](const char* name, bool local) { QTest::newRow(name) << QString::fromUtf8(name) << local; };
    row("/home/tienda/.local/share/Valmora/VA.FDB", true);
    row("datos/VA.FDB", true);
    row("./VA.FDB", true);
    // A single letter before the colon is a drive and not a host, so this name stays local.
    row("C:\\VABD\\VA.FDB", true);
    row("C:/VABD/VA.FDB", true);
    row("d:\\datos\\va.fdb", true);
    row("\\\\servidor\\compartida\\VA.FDB", true);
    row("servidor:/srv/valmora/VA.FDB", false);
    // A drive path after a host name is still remote, because the host prefix decides.
    row("servidor:C:\\VABD\\VA.FDB", false);
    row("192.168.1.20:/srv/VA.FDB", false);
    row("servidor/3051:/srv/VA.FDB", false);
    row("servidor/gds_db:/srv/VA.FDB", false);
    row("servidor:valmora", false);
    row("[::1]:/srv/VA.FDB", false);
    row("[::1]/3051:/srv/VA.FDB", false);
    row("[fe80::1%eth0]/3051:valmora", false);
    row("inet://servidor/srv/VA.FDB", false);
    row("inet://servidor:3051/srv/VA.FDB", false);
    row("inet4://servidor/valmora", false);
    row("xnet://valmora", false);
    row("wnet://servidor/C:\\VABD\\VA.FDB", false);
    row("valmora", true); // a file in the working folder; a server's alias is servidor:valmora
    row("VA.FDB", true);
    row("Tienda Ñandú.fdb", true);
    row("", false);
}

void TestConnectionString::onlyAFileOnThisMachineIsLocal()
{
    QFETCH(QString, name);
    QFETCH(bool, local);
    QCOMPARE(Database::isLocal(name), local);
}

QTEST_GUILESS_MAIN(TestConnectionString)
#include "TestConnectionString.moc"
