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
