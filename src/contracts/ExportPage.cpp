#include "contracts/ExportPage.h"

#include "access/PageContext.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"

namespace {

const QString kColumns = QStringLiteral(
    "SELECT REGISTRO, NOMBRES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, FECHAGRACIA, TIPO, PAGO FROM retroventa ");
const QString kWithoutPago = kColumns + QStringLiteral("where pago is null");
// Every contract of the client, whatever its PAGO.
const QString kOfClient = kColumns + QStringLiteral("where cedula = :cedula");
const QString kContractExists = QStringLiteral("SELECT 1 FROM retroventa WHERE registro = :registro");
const QString kInsertArticle = QStringLiteral(
    "INSERT INTO COMDIRECTA (ID, IDREG, REGISTRO, CEDULAPRO, DETALLE, VALOR, MES1, VENTA, CANTIDAD, FECHA, "
    "SUBCATEGORIA) "
    "VALUES (:id, :id, :registro, :cedulapro, :detalle, :valor, :mes1, :venta, 1, :fecha, :subcategoria)");
const QString kDeleteContract = QStringLiteral("delete from retroventa where registro = :registro");

} // namespace

ExportPage::ExportPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfexpor"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareField(kIdentificacion);
    declareList(kContratos);
    for (const QString& label : { kCliente, kRegistro, kDescripcion, kPrecioCompra, kSubcategoria })
        declareField(label);
    declareField(kPrecioVenta, QStringLiteral("0"));
    addOperation(kBuscar, [this](Interaction& ui) { BuscarContratosExportar(ui); });
    addOperation(kExportar, [this](Interaction& ui) { ExportarContratoAVentas(ui); });

    connect(this, &Page::selectionChanged, this, [this](const QString& name) {
        if (name == kContratos)
            showSelectedRow();
    });
}

void ExportPage::activate()
{
    Query query(m_db, kWithoutPago);
    query.exec();
    showRows(readRowSet(query));
}

void ExportPage::showRows(RowSet rows)
{
    // A new list: nothing is chosen until the operator picks a contract.
    selectRow(kContratos, -1);
    setList(kContratos, std::move(rows));
    showSelectedRow();
}

void ExportPage::showSelectedRow()
{
    const RowSet rows = list(kContratos);
    const int row = selectedRow(kContratos);
    const QVariant registro = rows.value(row, QStringLiteral("REGISTRO"));
    if (registro == m_shownRegistro && !registro.isNull())
        return;
    m_shownRegistro = registro;
    auto cell = [&](const char* column) { return toText(rows.value(row, QLatin1String(column))); };
    setField(kCliente, cell("NOMBRES"));
    setField(kRegistro, cell("REGISTRO"));
    setField(kDescripcion, cell("DESCRIPCION"));
    setField(kPrecioCompra, cell("CAPITAL"));
    setField(kSubcategoria, cell("TIPO"));
}

void ExportPage::BuscarContratosExportar(Interaction& ui)
{
    Query query(m_db, kOfClient);
    query.bind(QStringLiteral("cedula"), field(kIdentificacion)).exec();
    RowSet rows = readRowSet(query);
    const bool none = rows.isEmpty();
    showRows(std::move(rows));
    if (none)
        ui.message(QStringLiteral("El cliente no tiene deudas."));
}

void ExportPage::ExportarContratoAVentas(Interaction& ui)
{
    // The contract's number is read first: with none chosen the conversion fails and nothing is written.
    const qint32 registro = readInteger(field(kRegistro));
    const QString cedula = field(kIdentificacion);
    if (cedula.isEmpty()) {
        ui.message(QStringLiteral("No deje un Datos en Blanco"));
        ui.focus(kIdentificacion);
        return;
    }
    const QString ventaText = field(kPrecioVenta);
    if (ventaText.isEmpty() || ventaText == QLatin1String("0")) {
        ui.message(QStringLiteral("Digite El Valor/Venta  Del Articulo"));
        ui.focus(kPrecioVenta);
        return;
    }
    FieldCheck check(m_db, ui);
    const std::optional<qint32> capital = check.amount(field(kPrecioCompra), kPrecioCompra, kPrecioCompra, 0);
    if (!capital)
        return;
    const std::optional<qint32> venta = check.amount(ventaText, kPrecioVenta, kPrecioVenta);
    if (!venta)
        return;
    const QDate fecha = m_session.date;

    // The article enters the sales inventory and leaves custody together, or neither happens.
    bool gone = false;
    runWithNumbers(m_db, [&] {
        {
            Query exists(m_db, kContractExists);
            exists.bind(QStringLiteral("registro"), registro).exec();
            gone = !exists.next();
            if (gone)
                return;
        }
        Query insert(m_db, kInsertArticle);
        insert.bind(QStringLiteral("id"), takeId(m_db, KeyColumn::ComdirectaId))
            .bind(QStringLiteral("registro"), registro)
            .bind(QStringLiteral("cedulapro"), cedula)
            .bind(QStringLiteral("detalle"), field(kDescripcion))
            .bind(QStringLiteral("valor"), *capital)
            .bind(QStringLiteral("mes1"), *capital)
            .bind(QStringLiteral("venta"), *venta)
            .bind(QStringLiteral("fecha"), fecha)
            .bind(QStringLiteral("subcategoria"), field(kSubcategoria))
            .exec();
        Query(m_db, kDeleteContract).bind(QStringLiteral("registro"), registro).exec();
    });
    if (gone) {
        ui.message(QStringLiteral("El articulo ya no esta en custodia."));
        return;
    }

    setField(kIdentificacion, QString());
    setField(kPrecioVenta, QString());
    showRows({});
    Q_EMIT articlesMoved();
}
