/*
 * Writes fixture rows straight into the client, purchase, custody and portfolio tables with
 * named-parameter INSERTs through Query, each call building, binding and running one statement at
 * once. Columns the tests never vary (category, type, supplier) are literals in the SQL, while
 * values the program would derive are computed here from the struct's fields. The functions share
 * no state and can be called in any order; seeding a contract or portfolio row does not also
 * insert its client.
 */
#include "support/Seed.h"

#include "db/Query.h"

#include <QVariant>

void seedClient(Database& db, const QString& cedula, const QString& nombres)
{
    Query(db, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES (:cedula, :nombres)"))
        .bind(QStringLiteral("cedula"), cedula)
        .bind(QStringLiteral("nombres"), nombres)
        .exec();
}

void seedArticle(Database& db, const SeedArticle& article)
{
    // ID and IDREG both take article.id, bound under two placeholder names; VALOR is unit cost
    // times units, so mes1 1200 with cantidad 3 stores 3600. An empty barra binds a QString-typed
    // null variant, so BARRA is stored as NULL rather than as an empty string.
    Query(db,
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA, BARRA, TIPO, "
                       "CEDULAPRO) VALUES (:id, :id2, :detalle, :cantidad, :mes1, :valor, :venta, :fecha, :barra, "
                       "'ORO', '1')"))
        .bind(QStringLiteral("id"), article.id)
        .bind(QStringLiteral("id2"), article.id)
        .bind(QStringLiteral("detalle"), article.detalle)
        .bind(QStringLiteral("cantidad"), article.cantidad)
        .bind(QStringLiteral("mes1"), article.mes1)
        .bind(QStringLiteral("valor"), article.mes1 * article.cantidad)
        .bind(QStringLiteral("venta"), article.venta)
        .bind(QStringLiteral("fecha"), article.fecha)
        .bind(QStringLiteral("barra"),
            article.barra.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(article.barra))
        .exec();
}

namespace {

// An empty picture becomes a null QByteArray-typed variant, so FOTO is stored as NULL rather than
// as a zero-length blob.
QVariant pictureOrNull(const QByteArray& foto)
{
    return foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(foto);
}

} // namespace

void seedContract(Database& db, const SeedContract& c)
{
    // FECHA and FECHAI share the :fi placeholder, and CAPITAL and CAP share :capital. Integer
    // division drives the derived money: the default capital 500000 gives EVALUO 50000 and
    // PRESTAMO 700000. The grace date uses Qt's month arithmetic, which clamps to the month's last
    // day before the five days are added, so a start on the 13th gives the 18th four months on.
    Query(db,
        QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHA, FECHAI, FECHAGRACIA, CEDULA, NOMBRES, CATEGORIA, "
                       "TIPO, DESCRIPCION, CAPITAL, CAP, EVALUO, PRESTAMO, PAGO, FOTO) VALUES (:r, :fi, :fi, :fg, "
                       ":cedula, :nombres, 'RELOJES', 'PULSO', :descripcion, :capital, :capital, :evaluo, "
                       ":prestamo, :pago, :foto)"))
        .bind(QStringLiteral("r"), c.registro)
        .bind(QStringLiteral("fi"), c.fechai)
        .bind(QStringLiteral("fg"), c.fechai.addMonths(4).addDays(5))
        .bind(QStringLiteral("cedula"), c.cedula)
        .bind(QStringLiteral("nombres"), c.nombres)
        .bind(QStringLiteral("descripcion"), QStringLiteral("Reloj %1").arg(c.registro))
        .bind(QStringLiteral("capital"), c.capital)
        .bind(QStringLiteral("evaluo"), c.capital / 10)
        .bind(QStringLiteral("prestamo"), c.capital * 14 / 10)
        .bind(QStringLiteral("pago"), c.pago)
        .bind(QStringLiteral("foto"), pictureOrNull(c.foto))
        .exec();
}

void seedPortfolioRow(Database& db, const SeedPortfolioRow& r)
{
    // The default capital 800000 gives EVALUO 80000 and PRESTAMO 1120000. The transfer date is
    // always one day after the grace date, so a start on the 13th gives grace on the 18th and
    // transfer on the 19th, four months on.
    Query(db,
        QStringLiteral("INSERT INTO CARTERA (ID, IDREG, CLIENTE, CEDULA, DESCRIPCION, CATEGORIA, TIPO, CAPITAL, "
                       "EVALUO, PRESTAMO, FECHAI, FECHAGRACIA, FECHATRPASO, FOTO) VALUES (:id, :idreg, :cliente, "
                       ":cedula, :descripcion, 'CADENAS', 'ORO 18K', :capital, :evaluo, :prestamo, :fechai, "
                       ":fechagracia, :traspaso, :foto)"))
        .bind(QStringLiteral("id"), r.id)
        .bind(QStringLiteral("idreg"), r.idreg)
        .bind(QStringLiteral("cliente"), r.cliente)
        .bind(QStringLiteral("cedula"), r.cedula)
        .bind(QStringLiteral("descripcion"), QStringLiteral("Cadena %1").arg(r.idreg))
        .bind(QStringLiteral("capital"), r.capital)
        .bind(QStringLiteral("evaluo"), r.capital / 10)
        .bind(QStringLiteral("prestamo"), r.capital * 14 / 10)
        .bind(QStringLiteral("fechai"), r.fechai)
        .bind(QStringLiteral("fechagracia"), r.fechai.addMonths(4).addDays(5))
        .bind(QStringLiteral("traspaso"), r.fechai.addMonths(4).addDays(6))
        .bind(QStringLiteral("foto"), pictureOrNull(r.foto))
        .exec();
}
