// The shop the benchmarks run on: five (or one) busy years of contracts, payments, purchases, sales, credit
// sales and their receipts, layaway plans, expenses, free income, the general cash and the cash-box history, with
// about 200 000 ledger rows a year. Five years give about 1 000 000 ledger rows, 55 000 contracts, 110 000 sales
// and 18 000 articles. The daily box is open today, and every table the box and the reports read has rows dated
// today, so that a pass finds work to do.
#include "ShopSeed.h"

#include "db/Query.h"

#include <QDate>
#include <iterator>
#include <map>
#include <memory>

namespace ShopSeed {

namespace {

// These are scaled by years in seedShop and seedCashTables; kContractsPerYear counts register
// numbers rather than rows, because seedShop skips 11 of every 20.
constexpr int kContractsPerYear = 11000;
constexpr int kLedgerRowsPerYear = 200000;
constexpr int kSalesPerYear = 22000;
constexpr int kArticlesPerYear = 3600;
constexpr int kPaymentsPerYear = 22000;

// Sixteen first names and eighteen last names; the functions below index them modulo std::size, so
// any non-negative number picks a name.
const char* const kFirstNames[] = { "JUAN", "MARIA", "CARLOS", "ANA", "LUIS", "SANDRA", "JORGE", "PAOLA", "ANDRES",
    "DIANA", "PEDRO", "LUZ", "MIGUEL", "CLAUDIA", "JOSE", "MARTHA" };
const char* const kLastNames[] = { "GOMEZ", "RODRIGUEZ", "MARTINEZ", "GARCIA", "LOPEZ", "PEREZ", "SANCHEZ", "RAMIREZ",
    "TORRES", "DIAZ", "VARGAS", "MORENO", "ROJAS", "CASTRO", "ORTIZ", "RUIZ", "SUAREZ", "HERRERA" };
const char* const kArticles[] = { "ANILLO ORO 18K", "CADENA ORO 14K", "TELEVISOR LED 50 PULGADAS", "NEVERA NO FROST",
    "TALADRO PERCUTOR", "CELULAR GAMA MEDIA", "PORTATIL 15 PULGADAS", "BICICLETA TODO TERRENO", "RELOJ DE PULSO" };

} // namespace

// The number is mixed three ways: first name by client % 16, last names by (client / 16) % 18 and
// (client / 7) % 18. Client 0 is JUAN GOMEZ GOMEZ and client 20 is LUIS RODRIGUEZ MARTINEZ. Names
// repeat across clients; identifications do not.
QString nameOf(int client)
{
    return QString::fromLatin1(kFirstNames[client % std::size(kFirstNames)]) + QLatin1Char(' ')
        + QString::fromLatin1(kLastNames[(client / 16) % std::size(kLastNames)]) + QLatin1Char(' ')
        + QString::fromLatin1(kLastNames[(client / 7) % std::size(kLastNames)]);
}

QString firstNameOf(int n) { return QString::fromLatin1(kFirstNames[n % std::size(kFirstNames)]); }

// Distinct for every non-negative client: client 0 gives 10000000, client 1 gives 10000037, and
// client 19 999 gives 10739963.
QString cedulaOf(int client) { return QString::number(10000000 + client * 37); }

// A description as long as the column allows: the rows the lists read are this wide.
QString descriptionOf(int i)
{
    // i * 7919 keeps the serial distinct per i; for the 55 000 contracts of five years it stays
    // below 436 000 000, inside int.
    const QString start = QString::fromLatin1(kArticles[i % std::size(kArticles)]) + QStringLiteral(" SERIE ")
        + QString::number(i * 7919) + QLatin1Char(' ');
    // leftJustified pads with dots up to 1 000 characters and, without its truncate flag, would
    // leave a longer text whole; the article seed cuts the result to 120 characters.
    return start.leftJustified(1000, QLatin1Char('.'));
}

namespace {

// Spreads row i of count evenly over the last 365 * years days, so the last row falls on kToday:
// with one year and 11 000 rows, row 1 lands 365 days back and row 11 000 on kToday.
QDate dayIn(int i, int count, int years)
{
    const int days = 365 * years;
    return kToday.addDays(-days + static_cast<qint64>(i) * days / count);
}

// The tables of the cash box, the general cash and the reports, beside the contracts and sales above.
void seedCashTables(Database& db, int years)
{
    // The same client, contract and article counts that seedShop computes, so references such as
    // registro, idart and cedula fall within the ranges seeded there.
    const int clients = 4000 * years;
    const int contracts = kContractsPerYear * years;
    const int articles = kArticlesPerYear * years;

    // What the drawer paid: every contract taken in (the paid-off ones too) and every article bought.
    Query payout(db,
        QStringLiteral("INSERT INTO EGRESOCAJA (FECHA, ORIGEN, REFERENCIA, VALOR) VALUES (:fecha, :origen, :ref, "
                       ":valor)"));
    // One payout per register number, using the capital formula seedShop uses, so payout r equals
    // the capital of contract r.
    for (int r = 1; r <= contracts; ++r)
        payout.bind(QStringLiteral("fecha"), dayIn(r, contracts, years))
            .bind(QStringLiteral("origen"), QStringLiteral("RETROVENTA"))
            .bind(QStringLiteral("ref"), r)
            .bind(QStringLiteral("valor"), 100000 + (r % 40) * 25000)
            .exec();
    // Article payouts of 10 000, 20 000 or 30 000 by i % 3, reusing the same statement with ORIGEN
    // switched to COMPRA.
    for (int i = 1; i <= articles; ++i)
        payout.bind(QStringLiteral("fecha"), dayIn(i, articles, years))
            .bind(QStringLiteral("origen"), QStringLiteral("COMPRA"))
            .bind(QStringLiteral("ref"), i)
            .bind(QStringLiteral("valor"), 10000 * (1 + i % 3))
            .exec();

    Query credit(db,
        QStringLiteral("INSERT INTO VENTAS_CREDITO (ID_VENTA, ID_CLIENTE, CEDULA, CLIENTES, FECHA_VENTA, PRODUCTO, "
                       "CANTIDAD, MONTO_TOTAL, COSTO_TOTAL, VENTA, MONTO_PENDIENTE, ESTADO) VALUES (:id, :cedula, "
                       ":cedula, :nombre, :fecha, 'TELEVISOR LED', 1, 400000, 250000, 400000, :pendiente, :estado)"));
    // Two thousand credit sales a year; the newest 300 stay PENDIENTE with 200 000 owed, and every
    // older one is PAGADO with nothing owed.
    const int creditSales = 2000 * years;
    for (int i = 1; i <= creditSales; ++i) {
        // The receipts below recompute this same (id * 17) % clients, so each receipt carries its
        // sale's identification.
        const int c = (i * 17) % clients;
        const bool open = i > creditSales - 300;
        credit.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("cedula"), cedulaOf(c))
            .bind(QStringLiteral("nombre"), nameOf(c))
            .bind(QStringLiteral("fecha"), dayIn(i, creditSales, years))
            .bind(QStringLiteral("pendiente"), open ? 200000 : 0)
            .bind(QStringLiteral("estado"), open ? QStringLiteral("PENDIENTE") : QStringLiteral("PAGADO"))
            .exec();
    }
    Query receipt(db,
        QStringLiteral("INSERT INTO RECIBOS_CAJA (ID_RECIBO, ID_VENTA, CEDULA, FECHA_PAGO, MONTO_PAGADO, FORMA_PAGO, "
                       "OBSERVACION, GANANCIA) VALUES (:id, :venta, :cedula, :fecha, 100000, 'EFECTIVO', 'ABONO', "
                       "37500)"));
    // Four receipts per credit sale: receipts 1 to 4 go to sale 1 and receipts 5 to 8 to sale 2.
    const int receipts = 4 * creditSales;
    for (int i = 1; i <= receipts; ++i)
        receipt.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("venta"), 1 + (i - 1) / 4)
            .bind(QStringLiteral("cedula"), cedulaOf(((1 + (i - 1) / 4) * 17) % clients))
            .bind(QStringLiteral("fecha"), dayIn(i, receipts, years))
            .exec();

    Query plan(db,
        QStringLiteral("INSERT INTO PLANSEPARE (ID, CLIENTEID, NOMBRECL, IDART, ARTICULO, COSTO, VENTA, MONTOTOTAL, "
                       "SALDO, ESTADO, FECHAINICIO, GANACIA, FECHAPAGO) VALUES (:id, :cliente, :nombre, :idart, "
                       "'NEVERA NO FROST', 300000, 500000, 500000, :saldo, :estado, :inicio, :ganancia, :pago)"));
    Query planPayment(db,
        QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                       "VALUES (:id, :id, :plan, :fecha, 125000, :anterior, :saldo)"));
    // One thousand layaway plans a year; all but the newest 150 are CERRADO with no balance, 200
    // 000 profit and a payment date 60 days after the start, capped at kToday.
    const int plans = 1000 * years;
    for (int i = 1; i <= plans; ++i) {
        const QDate inicio = dayIn(i, plans, years);
        const bool closed = i <= plans - 150;
        plan.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("cliente"), cedulaOf(i % clients).toLongLong())
            .bind(QStringLiteral("nombre"), nameOf(i % clients))
            .bind(QStringLiteral("idart"), QString::number(1 + i % articles))
            .bind(QStringLiteral("saldo"), closed ? 0 : 250000)
            .bind(QStringLiteral("estado"), closed ? QStringLiteral("CERRADO") : QStringLiteral("ABIERTO"))
            .bind(QStringLiteral("inicio"), inicio)
            .bind(QStringLiteral("ganancia"), closed ? 200000 : 0)
            .bind(QStringLiteral("pago"), closed ? QVariant(qMin(inicio.addDays(60), kToday)) : QVariant(QDate()))
            .exec();
        // Four payments of 125 000 per plan, with ids (i - 1) * 4 + p + 1, so plan 1 holds ids 1
        // to 4 and plan 2 holds 5 to 8; PAGOANTERIOR climbs 0, 125 000, 250 000, 375 000 while
        // SALDO falls 375 000, 250 000, 125 000, 0.
        for (int p = 0; p < 4; ++p) {
            const int id = (i - 1) * 4 + p + 1;
            // Payments fall 15 days apart from the start, and qMin keeps the newest plans'
            // payments from being dated after kToday.
            planPayment.bind(QStringLiteral("id"), id)
                .bind(QStringLiteral("plan"), i)
                .bind(QStringLiteral("fecha"), qMin(inicio.addDays(15 * p), kToday))
                .bind(QStringLiteral("anterior"), 125000 * p)
                .bind(QStringLiteral("saldo"), 500000 - 125000 * (p + 1))
                .exec();
        }
    }

    // Expenses, free income and additions each reuse one statement and take their dates from
    // dayIn, so each table's newest row is dated kToday.
    Query expense(db,
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO, CUENTA) VALUES (:id, "
                       ":id, 'SERVICIOS PUBLICOS', 45000, :fecha, :fecha, :mes, :ano, 'GASTOS GENERALES')"));
    const int expenses = 3000 * years;
    for (int i = 1; i <= expenses; ++i) {
        const QDate fecha = dayIn(i, expenses, years);
        expense.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .exec();
    }

    Query income(db,
        QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL, FECHA, FECHAL, MES, ANO) VALUES (:id, 'INGRESO "
                       "VARIO', 30000, :fecha, :fecha, :mes, :ano)"));
    const int incomes = 500 * years;
    for (int i = 1; i <= incomes; ++i) {
        const QDate fecha = dayIn(i, incomes, years);
        income.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .exec();
    }

    Query addition(db,
        QStringLiteral("INSERT INTO ADICION (ID, IDREG, REGISTRO, CEDULA, FECHA, FECHA1, VALOR, SALDO) VALUES (:id, "
                       ":id, :registro, :cedula, :fecha, :fecha, 50000, 150000)"));
    // Additions point at register number 1 + (i * 11) % contracts, which stays within 1 to
    // contracts.
    const int additions = 1000 * years;
    for (int i = 1; i <= additions; ++i)
        addition.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("registro"), 1 + (i * 11) % contracts)
            .bind(QStringLiteral("cedula"), cedulaOf(i % clients))
            .bind(QStringLiteral("fecha"), dayIn(i, additions, years))
            .exec();

    // The general cash: its movements with their running balance, the one balance row, the box's last withdrawal.
    Query movement(db,
        QStringLiteral("INSERT INTO MOVCAJAMAYOR (ID, VALORCAJA, FECHA, OBS, SALDOCAJAMAYOR, CD) VALUES (:id, "
                       ":valor, :fecha, :obs, :saldo, :cd)"));
    // Six hundred movements a year, a 500 000 recharge on odd ids and a 400 000 withdrawal on even
    // ids; the running balance goes 500 000, 100 000, 600 000, 200 000, gaining 100 000 per pair,
    // which is 150 000 000 after five years and inside qint32.
    const int movements = 600 * years;
    qint32 balance = 0;
    for (int i = 1; i <= movements; ++i) {
        const bool recharge = i % 2 == 1;
        balance += recharge ? 500000 : -400000;
        // CD is null on recharges and 1 on withdrawals.
        movement.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("valor"), recharge ? 500000 : 400000)
            .bind(QStringLiteral("fecha"), QDateTime(dayIn(i, movements, years), QTime(9, 0)))
            .bind(QStringLiteral("obs"), recharge ? QStringLiteral("RECARGA SEMANAL") : QStringLiteral("A CAJA MENOR"))
            .bind(QStringLiteral("saldo"), balance)
            .bind(QStringLiteral("cd"), recharge ? QVariant(QMetaType::fromType<int>()) : QVariant(1))
            .exec();
    }
    // The single CAJAMAYOR row holds the final running balance and is dated at the start of the
    // seeded span.
    Query(db,
        QStringLiteral("INSERT INTO CAJAMAYOR (ID, VALORCAJA, FECHA, OBS) VALUES (1, :saldo, :fecha, "
                       "'SALDO INICIAL')"))
        .bind(QStringLiteral("saldo"), balance)
        .bind(QStringLiteral("fecha"), kToday.addDays(-365 * years))
        .exec();
    // The box's last withdrawal: 80 000 at 08:00 on kToday.
    Query(db, QStringLiteral("INSERT INTO CAJA (ID, FECHA, RET) VALUES (12, :fecha, 80000)"))
        .bind(QStringLiteral("fecha"), QDateTime(kToday, QTime(8, 0)))
        .exec();

    // One closing a day until yesterday, and today's box open.
    Query history(db,
        QStringLiteral("INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES (:id, :fecha, 100000, "
                       ":cierre, 'Usuario. CAJERO PRINCIPAL')"));
    Query snapshot(db,
        QStringLiteral("INSERT INTO SAID (ID, FECHA, CM, PATRIMONIO, CAJA, TOTAL) VALUES (:id, :fecha, 2000000, "
                       "900000000, :cierre, 902000000)"));
    // Three hundred closings a year on consecutive days: with one year, closing 1 is dated 300
    // days back and closing 300 yesterday, which leaves kToday without a closing.
    const int closings = 300 * years;
    for (int i = 1; i <= closings; ++i) {
        const QDate fecha = kToday.addDays(-closings - 1 + i);
        // Closing amounts cycle from 100 000 to 590 000 by i % 50, and each SAID snapshot takes
        // the same id, date and amount as its closing.
        const int cierre = 100000 + (i % 50) * 10000;
        history.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("cierre"), cierre);
        history.exec();
        snapshot.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("cierre"), cierre);
        snapshot.exec();
    }
    // This opening of 100 000 is today's only box movement, and it leaves the daily box open.
    Query(db,
        QStringLiteral("INSERT INTO MCAJA (ID, FECHA, TIPOMOVIMIENTO, MONTO, USUARIO, COMENTARIO) VALUES (1, "
                       ":fecha, 'apertura', 100000, 'Usuario. CAJERO PRINCIPAL', 'Apertura de caja')"))
        .bind(QStringLiteral("fecha"), kToday)
        .exec();
}

} // namespace

// Every table is filled through one prepared statement rebound per row, with counts taken as the
// per-year constants times years.
void seedShop(Database& db, int years)
{
    const int contracts = kContractsPerYear * years;
    // Four thousand clients a year; every identification bound below comes from cedulaOf over this
    // range, so it names a seeded client.
    const int clients = 4000 * years;
    const int days = 365 * years;
    // The same spread as dayIn. With five years, 1 000 000 ledger rows times 1 825 days reach 1
    // 825 000 000, close to the 32-bit limit, so the product is taken in 64 bits.
    auto dayOf = [&](int i, int count) { return kToday.addDays(-days + static_cast<qint64>(i) * days / count); };

    Query client(db, QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES) VALUES (:cedula, :nombres)"));
    for (int c = 0; c < clients; ++c)
        client.bind(QStringLiteral("cedula"), cedulaOf(c)).bind(QStringLiteral("nombres"), nameOf(c)).exec();

    Query contract(db,
        QStringLiteral(
            "INSERT INTO RETROVENTA (REGISTRO, FECHA, FECHAI, FECHAF, FECHAGRACIA, PLAZO, TAZA, CEDULA, "
            "NOMBRES, CATEGORIA, TIPO, DESCRIPCION, DES, CAPITAL, CAP, EVALUO, PRESTAMO, PAGO, MES, ANO, "
            "ACTIVO) VALUES (:r, :fecha, :fecha, :fechaf, :gracia, 4, 10, :cedula, :nombres, 'ORO', 'ANILLO', "
            ":des, :des, :capital, :capital, :evaluo, :prestamo, :pago, :mes, :ano, TRUE)"));
    Query portfolio(db,
        QStringLiteral("INSERT INTO CARTERA (ID, IDREG, CLIENTE, CEDULA, DESCRIPCION, CATEGORIA, TIPO, CAPITAL, "
                       "EVALUO, PRESTAMO, FECHAI, FECHAGRACIA, FECHATRPASO) VALUES (:id, :r, :nombres, :cedula, :des, "
                       "'ORO', 'ANILLO', :capital, :evaluo, :prestamo, :fecha, :gracia, :traspaso)"));
    int portfolioId = 0;
    for (int r = 1; r <= contracts; ++r) {
        // r % 20 decides each contract: 0 to 10 are skipped, 11 to 16 go to RETROVENTA and 17 to
        // 19 to CARTERA, so 55 000 register numbers give 16 500 contracts and 8 250 portfolio
        // rows.
        const int fate = r % 20;
        if (fate < 11)
            continue; // paid off: removed at exit
        // Clients are scattered by r * 7919, which reaches at most 435 545 000 over five years.
        const int c = (r * 7919) % clients;
        const QDate fecha = dayOf(r, contracts);
        // Capital cycles from 100 000 to 1 075 000 by r % 40; for r = 11 it is 375 000, with
        // EVALUO 37 500 and PRESTAMO 525 000.
        const int capital = 100000 + (r % 40) * 25000;
        // Both statements share the binds in the chain below, and the branch binds only what the
        // chosen statement needs beyond those; CARTERA ids count up from 1 without gaps.
        Query& row = fate < 17 ? contract : portfolio;
        // r % 40 == 11 implies r % 20 == 11, which is always a RETROVENTA row, so every null PAGO,
        // one register number in 40, is actually inserted.
        if (fate >= 17)
            row.bind(QStringLiteral("id"), ++portfolioId).bind(QStringLiteral("traspaso"), fecha.addMonths(5));
        else
            row.bind(QStringLiteral("fechaf"), fecha.addMonths(4))
                .bind(QStringLiteral("pago"), // a few without PAGO, for the export window
                    r % 40 == 11 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("n")))
                .bind(QStringLiteral("mes"), fecha.month())
                .bind(QStringLiteral("ano"), fecha.year());
        row.bind(QStringLiteral("r"), r)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("gracia"), fecha.addMonths(4).addDays(5))
            .bind(QStringLiteral("cedula"), cedulaOf(c))
            .bind(QStringLiteral("nombres"), nameOf(c))
            .bind(QStringLiteral("des"), descriptionOf(r))
            .bind(QStringLiteral("capital"), capital)
            .bind(QStringLiteral("evaluo"), capital / 10)
            .bind(QStringLiteral("prestamo"), capital * 14 / 10)
            .exec();
    }

    Query payment(db,
        QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG, REG, CEDULA, NOMBRE, DES, FECHA, FECHAD, ABONO, CAPITAL, "
                       "SALDO, MES, ANO, N) VALUES (:id, :id, :reg, :cedula, :nombre, 'PAGO DE PRORROGA', :fecha, "
                       ":fecha, 10000, 100000, 100000, :mes, :ano, '1')"));
    // Payments name client (i * 31) % clients and register number 1 + (i * 13) % contracts, all at
    // the same fixed amounts.
    const int payments = kPaymentsPerYear * years;
    for (int i = 1; i <= payments; ++i) {
        const int c = (i * 31) % clients;
        const QDate fecha = dayOf(i, payments);
        payment.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("reg"), 1 + (i * 13) % contracts)
            .bind(QStringLiteral("cedula"), cedulaOf(c))
            .bind(QStringLiteral("nombre"), nameOf(c))
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .exec();
    }

    Query article(db,
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, CEDULAPRO, DETALLE, CANTIDAD, TIPO, TIPO2, SUBCATEGORIA, "
                       "FECHA, MES1, VALOR, VENTA, MES, ANO, BARRA) VALUES (:id, :id, '1', :detalle, :cantidad, "
                       "'ELECTRODOMESTICO', 'VARIOS', 'GENERAL', :fecha, 10000, :valor, 20000, :mes, :ano, :barra)"));
    const int articles = kArticlesPerYear * years;
    for (int i = 1; i <= articles; ++i) {
        const QDate fecha = dayOf(i, articles);
        // Stock cycles 0, 1, 2 by id, so a third of the articles are sold out, and VALOR is 10 000
        // per unit held; DETALLE keeps 120 characters of the padded description, and BARRA has the
        // same form as barcodeOf in the sales benchmark.
        const int cantidad = i % 3;
        article.bind(QStringLiteral("id"), i)
            .bind(QStringLiteral("detalle"), descriptionOf(i).left(120))
            .bind(QStringLiteral("cantidad"), cantidad)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("valor"), 10000 * cantidad)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .bind(QStringLiteral("barra"), QStringLiteral("77%1").arg(i, 10, 10, QLatin1Char('0')))
            .exec();
    }

    Query sale(db,
        QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, REF, DES, CANTIDAD, VENTA, TOTAL, CAP, CAPITAL, FECHA, "
                       "MES, ANO, CEDULA) VALUES (:idreg, :ref, 'ARTICULO', 1, 20000, 20000, 10000, 10000, :fecha, "
                       ":mes, :ano, :cedula)"));
    const int sales = kSalesPerYear * years;
    for (int i = 1; i <= sales; ++i) {
        const QDate fecha = dayOf(i, sales);
        // Each sale references article 1 + i % articles and client i % clients, so both wrap
        // around their ranges.
        sale.bind(QStringLiteral("idreg"), i)
            .bind(QStringLiteral("ref"), 1 + i % articles)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("mes"), fecha.month())
            .bind(QStringLiteral("ano"), fecha.year())
            .bind(QStringLiteral("cedula"), cedulaOf(i % clients))
            .exec();
    }

    Query ledger(db,
        QStringLiteral("INSERT INTO BALANCE (FECHA, NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, "
                       "DESCR, REFERENCIA, REF, N) VALUES (:fecha, 1100, 'Caja y Bancos', 'Activo', 10000, 0, 10000, "
                       "'Pago de prorroga', :referencia, 'Abono', 1)"));
    // The largest table: every ledger row is the same 10 000 debit, differing only in its date and
    // reference.
    const int ledgerRows = kLedgerRowsPerYear * years;
    for (int i = 1; i <= ledgerRows; ++i)
        ledger.bind(QStringLiteral("fecha"), dayOf(i, ledgerRows)).bind(QStringLiteral("referencia"), i).exec();

    Query writtenOff(
        db, QStringLiteral("INSERT INTO DESECHOS (ID, PRODUCTO, VALOR, FECHA) VALUES (:id, 'CHATARRA', 5000, :fecha)"));
    for (int i = 1; i <= 100 * years; ++i)
        writtenOff.bind(QStringLiteral("id"), i).bind(QStringLiteral("fecha"), dayOf(i, 100 * years)).exec();

    Query category(db, QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (:id, :nombre, 'ORO')"));
    Query subcategory(db, QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (:id, :nombre)"));
    // Twelve categories with four subcategories each, 48 in all, whatever the years.
    for (int i = 1; i <= 12; ++i) {
        category.bind(QStringLiteral("id"), i).bind(QStringLiteral("nombre"), QStringLiteral("CATEGORIA %1").arg(i));
        category.exec();
        for (int j = 1; j <= 4; ++j)
            subcategory.bind(QStringLiteral("id"), i)
                .bind(QStringLiteral("nombre"), QStringLiteral("SUBCATEGORIA %1-%2").arg(i).arg(j))
                .exec();
    }
    // The cash tables go last and rebuild the counts used here from the same formulas.
    seedCashTables(db, years);
}

BenchDatabase& shop(int years)
{
    // One file per years value, kept for the life of the program; the unique_ptr keeps each
    // BenchDatabase at one address, so references returned earlier stay valid as other years are
    // added.
    static std::map<int, std::unique_ptr<BenchDatabase>> files;
    // operator[] inserts an empty pointer on the first use of a years value, and the check below
    // fills it.
    std::unique_ptr<BenchDatabase>& file = files[years];
    // The file name carries years, so one year and five years never share a file, and the seed
    // lambda holds its own copy of years.
    if (!file)
        file = std::make_unique<BenchDatabase>(
            QStringLiteral("shop-%1y-v2").arg(years), [years](Database& db) { seedShop(db, years); });
    return *file;
}

} // namespace ShopSeed
