#include "db/NextId.h"
#include "support/TestDatabase.h"

#include <QtTest>

Q_DECLARE_METATYPE(KeyColumn)

class TestNextId : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyTableGivesOne_data();
    void emptyTableGivesOne();
    void largestPlusOneDespiteGaps();
    void namedMembersReadTheirOwnKey();
};

void TestNextId::emptyTableGivesOne_data()
{
    QTest::addColumn<KeyColumn>("key");
    const KeyColumn all[] = { KeyColumn::RetroventaRegistro, KeyColumn::AdicionId, KeyColumn::AdicionIdReg,
        KeyColumn::AbonosIdReg, KeyColumn::AbonosIdAbono, KeyColumn::ComdirectaId, KeyColumn::VentasDirectasIdReg,
        KeyColumn::CarteraId, KeyColumn::ClientesId, KeyColumn::CategoriaId, KeyColumn::PendienteSubidaId,
        KeyColumn::GastoIdReg, KeyColumn::GastoId, KeyColumn::SaidId, KeyColumn::HycajaId, KeyColumn::MovCajaMayorId,
        KeyColumn::BalanceMenorId, KeyColumn::PlanSepareId, KeyColumn::PagosPlanSepareId,
        KeyColumn::PagosPlanSepareIdRecibo, KeyColumn::IlibreId, KeyColumn::CatalogoIdArticulo,
        KeyColumn::VentasCreditoIdVenta, KeyColumn::RecibosCajaIdRecibo, KeyColumn::DesechosId };
    for (KeyColumn key : all)
        QTest::newRow(QByteArray::number(static_cast<int>(key)).constData()) << key;
}

void TestNextId::emptyTableGivesOne()
{
    QFETCH(KeyColumn, key);
    TestDatabase test;
    QCOMPARE(nextId(test.db(), key), 1);
}

void TestNextId::largestPlusOneDespiteGaps()
{
    TestDatabase test;
    for (int registro : { 3, 41, 17 })
        execSql(test.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO) VALUES (%1)").arg(registro));
    QCOMPARE(ObtenerUltimoConsecutivo(test.db()), 42);
}

void TestNextId::namedMembersReadTheirOwnKey()
{
    TestDatabase test;
    execSql(test.db(), QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG) VALUES (7, 30)"));
    execSql(test.db(), QStringLiteral("INSERT INTO ADICION (ID, IDREG) VALUES (5, 12)"));
    QCOMPARE(ObtenerUltimoConsecutivo111(test.db()), 8);
    QCOMPARE(ObtenerUltimoConsecutivo11(test.db()), 31);
    QCOMPARE(ObtenerUltimoConsecutivo1(test.db()), 6);
    QCOMPARE(ObtenerUltimoConsecutivo1reg(test.db()), 13);
    QCOMPARE(ObtenerUltimoConsecutivo2(test.db()), 1);
}

QTEST_GUILESS_MAIN(TestNextId)
#include "TestNextId.moc"
