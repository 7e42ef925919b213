// The sales page on a shop of 100 000 articles (a quarter of them with a photo) and 300 000 counter sales: the list
// the operation window re-runs on every activation, a barcode lookup, and one whole sale with its postings and the
// lists it refreshes.
#include "BenchDatabase.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "app/ScriptedInteraction.h"
#include "base/Clock.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "contracts/ClientPanel.h"
#include "db/Query.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iterator>

namespace {

// One hundred articles are dated per day and every fourth carries a photo, so this count spans 1
// 000 days and holds 25 000 photos.
constexpr int kArticles = 100000;
constexpr int kSales = 300000;
const QDate kToday(2026, 12, 13);

// Purchases spread over the last 1 000 days, newest last; every article has its own barcode.
QString barcodeOf(int id) { return QStringLiteral("77%1").arg(id, 10, 10, QLatin1Char('0')); }

// Built once, on the first call, as a function-local static, and shared by every benchmark in this
// program; the lambda fills an empty file with the articles, the sales and the one client.
Database& shop()
{
    static BenchDatabase bench(QStringLiteral("sales-100k"), [](Database& db) {
        static const char* const words[] = { "ANILLO", "CADENA", "TELEVISOR", "NEVERA", "TALADRO", "CELULAR",
            "PORTATIL", "BICICLETA", "PULSERA", "RELOJ", "LICUADORA", "PARLANTE", "TABLET", "CAMARA", "GUITARRA" };
        // A 6 000-byte blob stored on every fourth article; the other articles get a null
        // QByteArray variant rather than an empty array.
        const QByteArray photo(6000, 'x');
        const QDate first = kToday.addDays(-999);
        Query article(db,
            QStringLiteral(
                "INSERT INTO COMDIRECTA (ID, IDREG, CEDULAPRO, DETALLE, CANTIDAD, TIPO, TIPO2, SUBCATEGORIA, FECHA, "
                "MES1, "
                "VALOR, VENTA, ANO, MES, ACTIVO, BARRA, FOTO) VALUES (:id, :idreg, '1', :detalle, :cantidad, "
                "'ELECTRODOMESTICO', 'VARIOS', 'GENERAL', :fecha, :mes1, :valor, :venta, :ano, :mes, '1', :barra, "
                ":foto)"));
        for (int i = 1; i <= kArticles; ++i) {
            // Integer division dates 100 articles per day: ids 1 to 99 fall on the first day and
            // ids 100 to 199 on the next.
            const QDate fecha = first.addDays(i / 100);
            // Stock runs from 1 to 7 and unit cost from 10 000 to 59 000; for id 1 that is 2 units
            // at 11 000, so VALOR is 22 000 and VENTA, twice the cost, is 22 000.
            const int cantidad = 1 + i % 7;
            const int mes1 = 10000 + (i % 50) * 1000;
            const QString detalle
                = QString::fromLatin1(words[i % std::size(words)]) + QStringLiteral(" MODELO ") + QString::number(i);
            article.bind(QStringLiteral("id"), i)
                .bind(QStringLiteral("idreg"), i)
                .bind(QStringLiteral("detalle"), detalle)
                .bind(QStringLiteral("cantidad"), cantidad)
                .bind(QStringLiteral("fecha"), fecha)
                .bind(QStringLiteral("mes1"), mes1)
                .bind(QStringLiteral("valor"), mes1 * cantidad)
                .bind(QStringLiteral("venta"), mes1 * 2)
                .bind(QStringLiteral("ano"), fecha.year())
                .bind(QStringLiteral("mes"), fecha.month())
                .bind(QStringLiteral("barra"), barcodeOf(i))
                .bind(
                    QStringLiteral("foto"), i % 4 == 0 ? QVariant(photo) : QVariant(QMetaType::fromType<QByteArray>()))
                .exec();
        }
        Query sale(db,
            QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, REF, DES, CANTIDAD, VENTA, TOTAL, CAP, CAPITAL, FECHA, "
                           "MES, ANO, CEDULA) VALUES (:idreg, :ref, 'ARTICULO', 1, 20000, 20000, 10000, 10000, :fecha, "
                           ":mes, :ano, '0012345678')"));
        // REF is 1 + i % kArticles, so each of the 100 000 articles is referenced by exactly three
        // of the 300 000 sales, and 300 sales are dated per day.
        for (int i = 1; i <= kSales; ++i) {
            const QDate fecha = first.addDays(i / 300);
            sale.bind(QStringLiteral("idreg"), i)
                .bind(QStringLiteral("ref"), 1 + i % kArticles)
                .bind(QStringLiteral("fecha"), fecha)
                .bind(QStringLiteral("mes"), fecha.month())
                .bind(QStringLiteral("ano"), fecha.year())
                .exec();
        }
        // The one client every sale names; Pages types the same identification into the client
        // panel.
        Query(db, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES ('0012345678', 'Cliente de prueba')"))
            .exec();
    });
    return bench.db();
}

// The two inventory pages as the operation window holds them, on the seeded shop.
struct Pages
{
    // Members are built in declaration order, which this list follows: settings needs dir, policy
    // needs session, context needs the four before it, and the pages need context and panel, so
    // reordering the fields would hand constructors unbuilt objects.
    Pages()
        : settings(dir.filePath(QStringLiteral("valmora.ini")))
        , clock(QDateTime(kToday, QTime(10, 0)))
        , policy(session)
        , context { shop(), session, settings, clock, policy }
        , panel(shop())
        , purchases(context)
        , sales(context, panel)
    {
        // The session becomes a signed-in admin on the fixed clock's day before either page
        // activates.
        session.refreshToday(clock, settings.shortDateFormat());
        session.role = QStringLiteral("admin");
        session.signedIn = true;
        panel.setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
        // Each page is activated once here, so the benchmarks time a re-activation, as the window
        // does on every return.
        purchases.activate();
        sales.activate();
    }

    // Holds the settings file, which is removed together with the Pages object.
    QTemporaryDir dir;
    Settings settings;
    FixedClock clock;
    Session session;
    RolePolicy policy;
    PageContext context;
    ClientPanel panel;
    PurchasesPage purchases;
    SalesPage sales;
};

void BM_SalesListOnActivation(benchmark::State& state)
{
    Pages pages;
    // Each pass re-runs the whole activation; passing the list size to DoNotOptimize keeps the
    // result in use.
    for (auto _ : state) {
        pages.sales.activate();
        benchmark::DoNotOptimize(pages.sales.list(SalesPage::kArticulos).size());
    }
}
BENCHMARK(BM_SalesListOnActivation)->Unit(benchmark::kMillisecond);

void BM_PurchaseListOnActivation(benchmark::State& state)
{
    Pages pages;
    for (auto _ : state) {
        pages.purchases.activate();
        benchmark::DoNotOptimize(pages.purchases.list(PurchasesPage::kCompras).size());
    }
}
BENCHMARK(BM_PurchaseListOnActivation)->Unit(benchmark::kMillisecond);

void BM_BarcodeLookup(benchmark::State& state)
{
    Pages pages;
    ScriptedInteraction ui;
    int id = 1;
    for (auto _ : state) {
        // Steps through ids by multiplying by 7919 modulo kArticles, always landing in 1 to 100
        // 000 where a barcode exists: 1 gives 7 920, then 18 481. The product stays below 800 000
        // 000, inside int.
        id = 1 + (id * 7919) % kArticles;
        pages.sales.ProcesarCodigoBarras(barcodeOf(id), ui);
        benchmark::DoNotOptimize(pages.sales.field(SalesPage::kRegistro));
    }
}
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);

// One unit of a different article each time: the stock, the sale, AUX, four postings, the sold-out check, and both
// lists and the next number refreshed afterwards. The sales stay in the file; later runs go on to later articles.
void BM_CompleteSale(benchmark::State& state)
{
    Pages pages;
    ScriptedInteraction ui;
    int last = 0;
    for (auto _ : state) {
        // Finding the article and filling the form run paused, so only VenderArticulo is timed.
        state.PauseTiming();
        {
            // The next article after the last one sold that still has stock and no SEPARE mark, in
            // id order.
            Query next(shop(),
                QStringLiteral("SELECT FIRST 1 ID, DETALLE, VENTA, MES1 FROM COMDIRECTA WHERE ID > :last AND CANTIDAD "
                               "> 0 AND SEPARE IS NULL ORDER BY ID"));
            next.bind(QStringLiteral("last"), last).exec();
            // Once every article is used up, the run stops with an error instead of timing an
            // empty sale.
            if (!next.next()) {
                state.SkipWithError("no articles left to sell");
                break;
            }
            last = next.value(0).toInt();
            pages.sales.setField(SalesPage::kRegistro, QString::number(last));
            pages.sales.setField(SalesPage::kArticulo, toText(next.value(1)));
            // The price comes from VENTA and the cost from MES1, as the seed stored them.
            pages.sales.setField(SalesPage::kPrecio, QString::number(next.value(2).toInt()));
            pages.sales.setField(SalesPage::kCosto, QString::number(next.value(3).toInt()));
            pages.sales.setField(SalesPage::kCantidad, QStringLiteral("1"));
        }
        ui.clear();
        // ui is cleared so its messages hold only this sale's, and one yes answer is queued for
        // VenderArticulo to consume.
        ui.queueAnswer(true);
        state.ResumeTiming();
        pages.sales.VenderArticulo(ui);
        // Any outcome but the single success message stops the run, so refused sales never count
        // as timings.
        if (ui.messages() != QStringList { QStringLiteral("Venta Realizada") }) {
            state.SkipWithError("the sale was refused");
            break;
        }
    }
}
BENCHMARK(BM_CompleteSale)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object is made before the benchmarks run and lives until they finish; the
    // exit code is 0 whatever they report.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
