/*
 * Checks the schema that TestDatabase builds. It checks that each listed table and column exists,
 * that computed columns hold the right values, and that Spanish text and leading-zero identities
 * come back unchanged. It also checks that a large picture and a long text are stored whole, and
 * that certain keys are filled by the database itself. Each test starts from its own TestDatabase
 * and works through Query, execSql and countRows.
 */
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QSqlRecord>
#include <QtTest>

class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyColumnExists_data();
    void everyColumnExists();
    void computedColumnsHaveValues();
    void spanishTextAndIdentitiesRoundTrip_data();
    void spanishTextAndIdentitiesRoundTrip();
    void picturesAndLongTextsAreStored();
    void databaseGeneratedKeysFillThemselves();
};

void TestSchema::everyColumnExists_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // Each row is tagged with its table name. The columns come as one space-separated string that
    // is split into a list.
    auto row = [](const char* table, const char* columns) {
        QTest::newRow(table) << QString::fromLatin1(table) << QString::fromLatin1(columns).split(QLatin1Char(' '));
    };
    row("CLIENTE", "CEDULA NOMBRES EXP TEL RESIDENCIA SEXO");
    row("CLIENTES", "ID NOMBRES");
    row("USUARIO", "CEDULA EMPLEADO USUARIO PASSWORD ROL FECHAING CONTATO DIRECCION FOTO");
    row("RETROVENTA",
        "REGISTRO FECHA FECHAI FECHAF FECHAGRACIA PLAZO TAZA CEDULA NOMBRES CATEGORIA TIPO DESCRIPCION DES "
        "REFERENCIA CUALIDA PESO CAPITAL CAP EVALUO GANACIA PRESTAMO PAGO MES ANO FOTO FECHAACTUAL ACTIVO MARCA "
        "PLACA COLOR CILINDRO MOTOR CHASI MODELO SERVICIO PROPIEDAD TVEHICULO CONBUSTIBLE CARROSERIA");
    row("ABONOS", "IDABONO IDREG REG CEDULA NOMBRE DES FECHA FECHAD FECHAI ABONO CAPITAL INGRESO SALDO MES ANO N");
    row("ADICION", "ID IDREG REGISTRO CEDULA FECHA FECHA1 VALOR SALDO");
    row("CARTERA",
        "ID IDREG CLIENTE CEDULA DESCRIPCION CATEGORIA TIPO CAPITAL EVALUO PRESTAMO FECHAI FECHAGRACIA "
        "FECHATRPASO FOTO DIAS");
    row("COMDIRECTA",
        "ID IDREG DETALLE CANTIDAD MES1 VALOR VENTA TIPO TIPO2 SUBCATEGORIA CEDULAPRO FECHA MES ANO ACTIVO BARRA "
        "FOTO SEPARE IDSEPARE ADICION FECHAA EXPORTAR N REGISTRO");
    row("VENTASDIRECTAS", "IDREG REF DES CANTIDAD VENTA TOTAL CAP CAPITAL FECHA MES ANO CEDULA ESTADO PRECIO");
    row("VENTAS_CREDITO",
        "ID_VENTA ID_CLIENTE CEDULA CLIENTES FECHA_VENTA PRODUCTO CANTIDAD MONTO_TOTAL COSTO_TOTAL VENTA "
        "MONTO_PENDIENTE ESTADO GANANCIA DIAS_PASADOS");
    row("RECIBOS_CAJA", "ID_RECIBO ID_VENTA CEDULA FECHA_PAGO MONTO_PAGADO FORMA_PAGO OBSERVACION GANANCIA");
    row("PLANSEPARE",
        "ID CLIENTEID NOMBRECL IDART ARTICULO COSTO VENTA MONTOTOTAL SALDO ESTADO FECHAINICIO FOTO GANACIA FECHAPAGO");
    row("PAGOSPLANSEPARE", "ID IDRECIBO IDPLAN FECHAPAGO MONTO PAGOANTERIOR SALDO");
    row("CATEGORIA", "ID CATEGORIA DES");
    row("CATEGORIA1", "ID IDCATEGORIA SUBCATEGORIA");
    row("CATALOGO", "IDARTICULO IDCATEGORIA NOMBRE PRECIO FOTO");
    row("DESECHOS", "ID PRODUCTO VALOR FECHA");
    row("GASTO", "ID IDREG CONCEPTO VALOR FECHA FECHAI MES ANO CUENTA");
    row("ILIBRE", "ID DETALLE TOTAL FECHA FECHAL MES ANO");
    row("MCAJA", "ID FECHA TIPOMOVIMIENTO MONTO USUARIO COMENTARIO");
    row("HYCAJA", "ID FECHA CAJAINICIO CIERRECAJA USUARIO");
    row("SAID", "ID FECHA CM PATRIMONIO CAJA TOTAL");
    row("CAJA", "ID FECHA RET");
    row("CAJAMAYOR", "ID VALORCAJA FECHA OBS");
    row("MOVCAJAMAYOR", "ID VALORCAJA FECHA OBS SALDOCAJAMAYOR CD");
    row("BALANCE", "ID FECHA NUMERO_CUENTA CUENTA TIPO_CUENTA DEBITO CREDITO SALDO DESCR REFERENCIA REF N");
    row("BALANCEMENOR", "ID NUMERO_CUENTA NOMBRE_CUENTA TIPO DEBITO CREDITO SALDO");
    row("AUX", "ID REG CEDULA FECHA FECHAI MES ANO IDPLAN");
    row("PENDIENTESUBIDA", "ID TABLA IDREGISTRO FECHA DATOSJSONTXT SUBIDO");
}

void TestSchema::everyColumnExists()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestDatabase test;
    // Lower case on purpose: the program writes table names in any case.
    const QSqlRecord record = test.db().handle().record(table.toLower());
    // An empty record means no table was found under that name.
    QVERIFY2(!record.isEmpty(), qPrintable(table));
    for (const QString& column : columns)
        QVERIFY2(record.contains(column), qPrintable(table + QLatin1Char('.') + column));
}

void TestSchema::computedColumnsHaveValues()
{
    TestDatabase test;
    Database& db = test.db();
    // FECHATRPASO is set 7 days back, so the computed DIAS must read 7.
    Query(db, QStringLiteral("INSERT INTO CARTERA (ID, FECHATRPASO) VALUES (1, :d)"))
        .bind(QStringLiteral("d"), QDate::currentDate().addDays(-7))
        .exec();
    // Sold 3 days back for 500000 at a cost of 320000, so GANANCIA must be 500000 − 320000 =
    // 180000 and DIAS_PASADOS must be 3.
    Query(db,
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, FECHA_VENTA, MONTO_TOTAL, COSTO_TOTAL) "
                       "VALUES (1, :d, 500000, 320000)"))
        .bind(QStringLiteral("d"), QDate::currentDate().addDays(-3))
        .exec();

    Query cartera(db, QStringLiteral("SELECT DIAS FROM CARTERA"));
    cartera.exec();
    QVERIFY(cartera.next());
    QCOMPARE(cartera.value(0).toInt(), 7);

    Query credito(db, QStringLiteral("SELECT GANANCIA, DIAS_PASADOS FROM VENTAS_CREDITO"));
    credito.exec();
    QVERIFY(credito.next());
    QCOMPARE(credito.value(0).toInt(), 180000);
    QCOMPARE(credito.value(1).toInt(), 3);
}

void TestSchema::spanishTextAndIdentitiesRoundTrip_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("nombres");
    // The leading zeros must survive, so CEDULA has to be kept as text and not as a number. The
    // names mix ñ, accents and ¿.
    QTest::newRow("6 digits, leading zeros") << QStringLiteral("000123") << QStringLiteral("José Ñúñez ¿Peña?");
    QTest::newRow("10 digits, leading zero") << QStringLiteral("0123456789") << QStringLiteral("María Ángela Güiza");
}

void TestSchema::spanishTextAndIdentitiesRoundTrip()
{
    QFETCH(QString, cedula);
    QFETCH(QString, nombres);
    TestDatabase test;
    Query(test.db(), QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES (:c, :n)"))
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("n"), nombres)
        .exec();
    // Selecting by the same CEDULA also checks that the stored value matches exactly, zeros
    // included.
    Query read(test.db(), QStringLiteral("SELECT CEDULA, NOMBRES FROM CLIENTE WHERE CEDULA = :c"));
    read.bind(QStringLiteral("c"), cedula).exec();
    QVERIFY(read.next());
    QCOMPARE(read.value(0).toString(), cedula);
    QCOMPARE(read.value(1).toString(), nombres);
}

void TestSchema::picturesAndLongTextsAreStored()
{
    TestDatabase test;
    // 90000 bytes that cycle through the values 0 to 250, zero bytes included. A picture cut short
    // or converted as text would therefore not compare equal.
    QByteArray picture(90000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i % 251);
    const QString description = QString(200, QChar(0x00F1)); // 200 "ñ": lengths count characters
    // A JSON text of a little over 20000 characters for DATOSJSONTXT.
    const QString json = QStringLiteral("{\"texto\":\"") + QString(20000, QLatin1Char('x')) + QStringLiteral("\"}");
    Query(test.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, DESCRIPCION, FOTO) VALUES (1, :d, :f)"))
        .bind(QStringLiteral("d"), description)
        .bind(QStringLiteral("f"), picture)
        .exec();
    Query(test.db(), QStringLiteral("INSERT INTO PENDIENTESUBIDA (ID, DATOSJSONTXT) VALUES (1, :j)"))
        .bind(QStringLiteral("j"), json)
        .exec();

    Query read(test.db(), QStringLiteral("SELECT DESCRIPCION, FOTO FROM RETROVENTA"));
    read.exec();
    QVERIFY(read.next());
    QCOMPARE(read.value(0).toString(), description);
    QCOMPARE(read.value(1).toByteArray(), picture);
    Query readJson(test.db(), QStringLiteral("SELECT DATOSJSONTXT, SUBIDO FROM PENDIENTESUBIDA"));
    readJson.exec();
    QVERIFY(readJson.next());
    QCOMPARE(toText(readJson.value(0)), json);
    // SUBIDO was not given on insert, so it must read as false.
    QCOMPARE(readJson.value(1).toBool(), false);
}

void TestSchema::databaseGeneratedKeysFillThemselves()
{
    TestDatabase test;
    for (const char* table : { "BALANCE", "CATEGORIA1", "AUX" }) {
        const QString name = QString::fromLatin1(table);
        // The column each table is given a value in. ID is always left out, so only the database
        // can fill it.
        const QString column = name == QLatin1String("BALANCE") ? QStringLiteral("N")
            : name == QLatin1String("AUX")                      ? QStringLiteral("REG")
                                                                : QStringLiteral("IDCATEGORIA");
        execSql(test.db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (1)").arg(name, column));
        execSql(test.db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (2)").arg(name, column));
        // Both inserted rows must have received an ID.
        QCOMPARE(countRows(test.db(), name, QStringLiteral("ID IS NOT NULL")), 2);
    }
}

QTEST_GUILESS_MAIN(TestSchema)
#include "TestSchema.moc"
