/*
 * Takes in an article pledged under a retroventa contract, in one of three kinds (gold, appliance,
 * vehicle) that decide the boxes declared, the categories offered and the contract printed. It
 * works inside a RetroventaPage, the band, whose database, settings, clock, session and client
 * panel it uses and whose term, rate and result boxes it reads and writes. The operator picks a
 * category and subcategory from lists filtered by kind, enters the price and runs Calcular, which
 * writes payment dates and charges onto the band and keeps them in m_computed. Any change to
 * price, term or rate drops those figures and turns Guardar off until Calcular runs again. Guardar
 * checks client, term and figures, converts every entry and writes the contract, its ledger rows,
 * the cash payout and the printing row in one step.
 */
#include "contracts/IntakeSubPage.h"

#include "cash/CashPayouts.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Errors.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Pictures.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "contracts/ClientPanel.h"
#include "contracts/Contracts.h"
#include "contracts/RetroventaPage.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Rows.h"
#include "reports/AuxRow.h"
#include "reports/ContractDocuments.h"

namespace {

// Only the categories whose DES matches des() for this page's kind are listed, sorted by name.
const QString kCategoriesOfKind
    = QStringLiteral("SELECT id, CATEGORIA FROM CATEGORIA WHERE DES = :DES ORDER BY CATEGORIA");
// Keyed by the category's ID; chosenCategoryId supplies 0 when no category is selected.
const QString kSubcategories = QStringLiteral("SELECT SUBCATEGORIA FROM CATEGORIA1 WHERE IDCATEGORIA = :ID");
// The DES column, bound as NOMBRE, receives the page's kind, so a new category appears only on
// pages of that kind.
const QString kInsertCategory
    = QStringLiteral("INSERT INTO CATEGORIA (ID,CATEGORIA,DES) VALUES (:ID,:NombreCategoria,:NOMBRE)");
const QString kInsertSubcategory
    = QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (:ID, :SUB)");
const QString kClientExists = QStringLiteral("SELECT 1 FROM CLIENTE WHERE CEDULA = :cedula");
// Terms and rates that make sense: a date stays a date, a monthly rate stays a rate.
constexpr qint32 kMaxPlazo = 120;
constexpr qint32 kMaxTaza = 100;

// An absent value becomes a null typed as text, so the columns of other kinds are written NULL
// rather than empty; a gold contract's MARCA, for one, stays null.
QVariant textOrNull(bool present, const QString& text)
{
    return present ? QVariant(text) : QVariant(QMetaType::fromType<QString>());
}

} // namespace

// Appliances take kArticuloCaption, the last branch of the caption choice. Gold's gram boxes and
// every kind's price box start at "0"; vehicles get their own description box instead of
// kDescripcion.
IntakeSubPage::IntakeSubPage(Kind kind, RetroventaPage& band, QObject* parent)
    : Page(QStringLiteral("Tfmenu"),
        kind == Kind::Oro            ? kOroCaption
            : kind == Kind::Vehiculo ? kVehiculoCaption
                                     : kArticuloCaption,
        parent)
    , m_kind(kind)
    , m_band(band)
{
    declareField(kCategoria);
    declareField(subcategoryLabel());
    declareList(kCategorias);
    declareList(kSubcategorias);
    declarePicture(kFoto);
    switch (m_kind) {
    case Kind::Oro:
        declareField(kDescripcion);
        declareField(kGramos, QStringLiteral("0"));
        declareField(kGramosLibres, QStringLiteral("0"));
        break;
    case Kind::Electrodomestico:
        declareField(kDescripcion);
        declareField(kReferencia);
        break;
    case Kind::Vehiculo:
        for (const QString& label : { kDescripcionVehiculo, kMarca, kColor, kMotor, kModelo, kPropiedad, kTipoVehiculo,
                 kPlacas, kCilindraje, kChasis, kServicio, kLinea, kCarroseria })
            declareField(label);
        break;
    }
    declareField(kPrecio, QStringLiteral("0"));

    addOperation(kCalcular, [this](Interaction& ui) { CalcularRetroventa(ui); });
    addOperation(kGuardar, [this](Interaction& ui) { Guardar(ui); });
    addOperation(kCargarFoto, [this](Interaction& ui) { loadPhoto(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirContrato(ui); });
    addOperation(kNuevaCategoria, [this](Interaction& ui) { CrearCategoria(ui); });
    addOperation(newSubcategoryCaption(), [this](Interaction& ui) { CrearSubcategorias(ui); });
    // Choosing while no category is selected does nothing.
    addOperation(kElegirCategoria, [this](Interaction&) {
        if (selectedRow(kCategorias) >= 0)
            ListarSubcategorias();
    });
    // A fresh page waits for Calcular: Guardar stays off until figures exist.
    readyToCompute();

    // Of this page's boxes only the price invalidates the figures; descriptions, grams and vehicle
    // details can change freely after Calcular.
    connect(this, &Page::fieldChanged, this, [this](const QString& label, const QString&) {
        if (label == kPrecio)
            entriesChanged();
    });
    // Term and rate live on the band, so their edits are watched there; the band's other boxes,
    // including the results Calcular writes, are ignored.
    connect(&m_band, &Page::fieldChanged, this, [this](const QString& label, const QString&) {
        if (label == RetroventaPage::kPlazo || label == RetroventaPage::kProrroga)
            entriesChanged();
    });

    connect(this, &Page::selectionChanged, this, [this](const QString& list, int row) {
        if (list == kCategorias) {
            setField(kCategoria,
                row >= 0 ? toText(this->list(kCategorias).value(row, QStringLiteral("CATEGORIA"))) : QString());
            // m_filling is set while fillCategories swaps the list, so refilling does not query
            // subcategories; an operator's own choice lists them at once.
            if (!m_filling && row >= 0)
                ListarSubcategorias();
        } else if (list == kSubcategorias) {
            setField(subcategoryLabel(),
                row >= 0 ? toText(this->list(kSubcategorias).value(row, QStringLiteral("SUBCATEGORIA"))) : QString());
        }
    });
}

// Appliances use a different box label; the same text names the field, its focus path and the TIPO
// entry in the checks, so all three follow it.
QString IntakeSubPage::subcategoryLabel() const
{
    return m_kind == Kind::Electrodomestico ? QStringLiteral("SubCategoria:") : QStringLiteral("Sub-categoria");
}

QString IntakeSubPage::newSubcategoryCaption() const
{
    return m_kind == Kind::Electrodomestico ? QStringLiteral("ADICIONA UNA NUEVA SUBCATEGORIA")
                                            : QStringLiteral("NUEVA SUBCATEGORIA");
}

// The value stored in CATEGORIA.DES for this page's kind; vehicles reach the return after the
// switch.
QString IntakeSubPage::des() const
{
    switch (m_kind) {
    case Kind::Oro:
        return QStringLiteral("ORO");
    case Kind::Electrodomestico:
        return QStringLiteral("ELECTRODOMESTICO");
    case Kind::Vehiculo:
        break;
    }
    return QStringLiteral("VEHICULO");
}

void IntakeSubPage::readyToCompute()
{
    m_computed.reset();
    setEnabled(kCalcular, true);
    setEnabled(kGuardar, false);
}

// With no figures yet, edits leave the band alone; otherwise the figures are dropped, Calcular is
// enabled, Guardar disabled and the band's result boxes blanked.
void IntakeSubPage::entriesChanged()
{
    if (!m_computed)
        return;
    readyToCompute();
    // The figures on show were worked out from the old entries.
    for (const QString& label : { RetroventaPage::kFechaPago, RetroventaPage::kPlazoExtra, RetroventaPage::kPrecioVenta,
             RetroventaPage::kProrrogaMensual, RetroventaPage::kProrrogaTotal })
        m_band.setField(label, QString());
}

// Sets the kind's item boxes back to their starting values, with the price at "0", and blanks the
// repurchase price on the band.
void IntakeSubPage::clearForNewClient()
{
    switch (m_kind) {
    case Kind::Oro:
        setField(kDescripcion, QString());
        setField(kGramos, QStringLiteral("0"));
        setField(kGramosLibres, QStringLiteral("0"));
        break;
    case Kind::Electrodomestico:
        setField(kDescripcion, QString());
        setField(kReferencia, QString());
        break;
    case Kind::Vehiculo:
        for (const QString& label : { kMarca, kColor, kMotor, kModelo, kPropiedad, kTipoVehiculo, kPlacas, kCilindraje,
                 kChasis, kServicio, kLinea, kCarroseria })
            setField(label, QString());
        break;
    }
    setField(kPrecio, QStringLiteral("0"));
    m_band.setField(RetroventaPage::kPrecioVenta, QString());
}

void IntakeSubPage::fillCategories()
{
    Query query(m_band.db(), kCategoriesOfKind);
    query.bind(QStringLiteral("DES"), des()).exec();
    RowSet rows = readRowSet(query);
    m_filling = true;
    // Gold and appliances show their first category as chosen; vehicles start with none chosen,
    // and the subcategory list is not refilled here for any kind.
    const bool showFirst = m_kind != Kind::Vehiculo && !rows.isEmpty();
    setList(kCategorias, std::move(rows));
    selectRow(kCategorias, showFirst ? 0 : -1);
    setField(kCategoria, showFirst ? toText(list(kCategorias).value(0, QStringLiteral("CATEGORIA"))) : QString());
    // Cleared only after the selection and the box are set, so the selection handler skipped the
    // subcategory query during the fill.
    m_filling = false;
}

void IntakeSubPage::ListarSubcategorias()
{
    Query query(m_band.db(), kSubcategories);
    // With no category selected this looks for ID 0.
    query.bind(QStringLiteral("ID"), chosenCategoryId()).exec();
    setList(kSubcategorias, readRowSet(query));
    // The new list starts with nothing chosen and the subcategory box empty, so a subcategory of
    // the previous category cannot linger.
    selectRow(kSubcategorias, -1);
    setField(subcategoryLabel(), QString());
}

// What the category box shows, which the selection handler keeps in step with the list.
QString IntakeSubPage::chosenCategory() const { return field(kCategoria); }

int IntakeSubPage::chosenCategoryId() const
{
    const int row = selectedRow(kCategorias);
    return row < 0 ? 0 : list(kCategorias).value(row, QStringLiteral("ID")).toInt();
}

void IntakeSubPage::loadPhoto(Interaction& ui) { CargarImagenRedimensionada(*this, kFoto, ui); }

void IntakeSubPage::ImprimirContrato(Interaction& ui)
{
    Database& db = m_band.db();
    const Settings& settings = m_band.settings();
    // The document follows the kind and is drawn from the band's database and settings at the
    // clock's current time.
    const QDateTime now = m_band.clock().now();
    switch (m_kind) {
    case Kind::Oro:
        ui.preview(contratoOro(db, settings, now));
        break;
    case Kind::Electrodomestico:
        ui.preview(contratoArticulo(db, settings, now));
        break;
    case Kind::Vehiculo:
        ui.preview(contratoVehiculo(db, settings, now));
        break;
    }
}

void IntakeSubPage::CalcularRetroventa(Interaction& ui)
{
    RetroventaPage& band = m_band;
    // The checks run in the order rate, client, term, price, each stopping at its own message and
    // focus.
    const QString rate = band.field(RetroventaPage::kProrroga);
    if (rate.isEmpty() || rate == QLatin1String("0")) {
        ui.message(QStringLiteral("No es un numero valido"));
        ui.focus(RetroventaPage::kProrroga);
        return;
    }
    if (band.panel().field(ClientPanel::kIdentificacion).isEmpty()) {
        ui.message(QStringLiteral("La Identificaccion del Cliente"));
        ui.focus(ClientPanel::kIdentificacion);
        return;
    }
    // An empty term is settled first: accepting sets "4", refusing asks for it, and either way
    // nothing is computed until Calcular is pressed again.
    if (band.field(RetroventaPage::kPlazo).isEmpty()) {
        if (ui.ask(QStringLiteral("¿El plazo es de 4 Meses?"))) {
            band.setField(RetroventaPage::kPlazo, QStringLiteral("4"));
        } else {
            ui.message(QStringLiteral("Digite el Plazo?"));
            ui.focus(RetroventaPage::kPlazo);
        }
        return;
    }
    const QString priceText = field(kPrecio);
    if (priceText.isEmpty() || priceText == QLatin1String("0")) {
        ui.message(QStringLiteral("Digite el precio de compra?"));
        ui.focus(caption() + QLatin1Char('/') + kPrecio);
        return;
    }

    FieldCheck check(band.db(), ui);
    const QString priceFocus = caption() + QLatin1Char('/') + kPrecio;
    const std::optional<qint32> price = check.amount(priceText, kPrecio, priceFocus);
    if (!price)
        return;
    const std::optional<qint32> months
        = check.integer(band.field(RetroventaPage::kPlazo), RetroventaPage::kPlazo, {}, 1, kMaxPlazo);
    if (!months)
        return;
    const std::optional<qint32> percent = check.integer(rate, RetroventaPage::kProrroga, {}, 1, kMaxTaza);
    if (!percent)
        return;
    const QString format = band.settings().shortDateFormat();
    // Dates count from the clock's today, while a save stamps the session's date.
    const QDate payment = addMonths(band.clock().today(), *months);
    // The grace date is five days after the payment date.
    const QDate grace = payment.addDays(5);
    // Integer division: the remainder of the charge is dropped.
    const qint32 monthly = checkedDiv(checkedMul(*price, *percent), 100);
    // Price 1999 at 3 percent gives 59 a month (5997 / 100); over 4 months the total is 236 and
    // the repurchase price 2235.
    const qint32 total = checkedMul(*months, monthly);
    const qint32 repurchase = checkedAdd(*price, total);

    band.setField(RetroventaPage::kFechaPago, formatDateText(payment, format));
    band.setField(RetroventaPage::kPlazoExtra, formatDateText(grace, format));
    band.setField(RetroventaPage::kProrrogaMensual, QString::number(monthly));
    band.setField(RetroventaPage::kProrrogaTotal, QString::number(total));
    // Only the repurchase price is shown with thousands grouped; the charges are plain numbers.
    band.setField(RetroventaPage::kPrecioVenta, groupThousands(repurchase));
    // The texts of price, term and rate as read now are kept so checkFigures can tell whether the
    // figures still belong to the entries.
    m_computed
        = Computed { priceText, band.field(RetroventaPage::kPlazo), rate, monthly, total, repurchase, payment, grace };
    setEnabled(kGuardar, true);
    setEnabled(kCalcular, false);
}

// What a save writes: the contract's row (its number is taken when it is written) and what the ledger needs.
struct IntakeSubPage::Intake
{
    // Everything the contract row needs except its number, which writeIntake sets inside the
    // write.
    ContractRow row;
    QString cedula;
    QString ref;
    // The amount posted to the ledger and recorded as the cash payout.
    qint32 price = 0;
    // The session's date, used for the ledger and the payout as well as the row.
    QDate today;
};

// Each stage stops the save at its first refusal, so nothing is written until all have passed;
// saved() is emitted only after the write and the reset.
void IntakeSubPage::Guardar(Interaction& ui)
{
    if (const std::optional<Refusal> refusal = checkClient())
        return show(ui, *refusal);
    if (!termGiven(ui))
        return;
    if (const std::optional<Refusal> refusal = checkFigures())
        return show(ui, *refusal);
    const std::optional<Intake> intake = intakeFromFields(ui);
    if (!intake)
        return;
    const qint32 registro = writeIntake(*intake);
    showIntakeSaved(ui, registro, intake->cedula);
    Q_EMIT saved();
}

// The focus path of a box on this page: caption, slash, label.
QString IntakeSubPage::here(const QString& label) const { return caption() + QLatin1Char('/') + label; }

// The rate, then the client; on the way the contract's number moves past one saved meanwhile.
std::optional<Refusal> IntakeSubPage::checkClient()
{
    RetroventaPage& band = m_band;
    Database& db = band.db();
    auto checkRate = [&]() -> std::optional<Refusal> {
        if (!blankOrZero(band.field(RetroventaPage::kProrroga)))
            return std::nullopt;
        return Refusal { QStringLiteral("No es un numero valido"), RetroventaPage::kProrroga };
    };
    // Only the number shown on the band changes here; the saved number is taken afresh in
    // writeIntake.
    auto takeFreeNumber = [&]() {
        if (Contracts::exists(db, readInteger(band.field(RetroventaPage::kRegistro))))
            band.setField(RetroventaPage::kRegistro, QString::number(ObtenerUltimoConsecutivo(db)));
    };
    const QString cedula = band.panel().field(ClientPanel::kIdentificacion);

    // Vehicles replace the number first, then check the rate, and need only a non-blank
    // identification; the other kinds check the rate first and need the client registered in
    // CLIENTE.
    if (m_kind == Kind::Vehiculo) {
        takeFreeNumber();
        if (std::optional<Refusal> refusal = checkRate())
            return refusal;
        if (blankOrZero(cedula))
            return Refusal { QStringLiteral("La Identificaccion del Cliente"), ClientPanel::kIdentificacion };
        return std::nullopt;
    }
    if (std::optional<Refusal> refusal = checkRate())
        return refusal;
    takeFreeNumber();
    if (!exists(db, kClientExists, QStringLiteral("cedula"), cedula))
        return Refusal { QStringLiteral("El Cliente No  esta Registrado"), ClientPanel::kIdentificacion };
    return std::nullopt;
}

// With no term the operator is offered the usual four months; either way the save stops here.
bool IntakeSubPage::termGiven(Interaction& ui)
{
    RetroventaPage& band = m_band;
    const QString term = band.field(RetroventaPage::kPlazo);
    // Gold also refuses a term of "0"; for other kinds "0" passes here and is refused by the range
    // check in intakeFromFields.
    if (!term.isEmpty() && !(m_kind == Kind::Oro && term == QLatin1String("0")))
        return true;
    if (ui.ask(QStringLiteral("¿El plazo es de 4 Meses?")))
        band.setField(RetroventaPage::kPlazo, QStringLiteral("4"));
    else
        show(ui, { QStringLiteral("Digite el Plazo?"), RetroventaPage::kPlazo });
    return false;
}

std::optional<Refusal> IntakeSubPage::checkFigures()
{
    const QString priceText = field(kPrecio);
    // Blank is refused for every kind but "0" only for gold; another kind's "0" is left to the
    // later checks.
    if (priceText.isEmpty() || (m_kind == Kind::Oro && priceText == QLatin1String("0")))
        return Refusal { QStringLiteral("Digite el precio de compra?"), here(kPrecio) };
    if (m_kind == Kind::Oro && chosenCategory().isEmpty())
        return Refusal { QStringLiteral("Digite LA Categoria ?"), here(kCategoria) };
    // The figures are those "Calcular" showed, worked out from the entries as they still read.
    if (!m_computed || m_computed->price != priceText || m_computed->term != m_band.field(RetroventaPage::kPlazo)
        || m_computed->rate != m_band.field(RetroventaPage::kProrroga)) {
        // Stale or missing figures turn Calcular back on and Guardar off before refusing, so the
        // operator recomputes.
        readyToCompute();
        return Refusal { kCalcularDeNuevo, here(kPrecio) };
    }
    return std::nullopt;
}

// Every entry converted and checked against its column; a refusal is shown as it comes.
std::optional<IntakeSubPage::Intake> IntakeSubPage::intakeFromFields(Interaction& ui)
{
    RetroventaPage& band = m_band;
    Database& db = band.db();
    // Saves take the date the operation window showed when it was last activated.
    const QDate today = band.session().date;
    const QString cedula = band.panel().field(ClientPanel::kIdentificacion);
    // Dereferenced without a test because checkFigures has just matched it to the entries.
    const Computed figures = *m_computed;
    // The dates are the computed ones, as dates. The grace date's box can be edited in the window: a date the
    // operator typed there is read in the short-date format (one checked at start to read back whole dates).
    const QString format = band.settings().shortDateFormat();
    auto shownOr = [&](const QString& label, const QDate& computed) {
        const QString shown = band.field(label);
        // A box still showing the computed date's own text yields that date unchanged; any other
        // text is parsed, so an operator's edit wins.
        return shown == formatDateText(computed, format) ? computed : parseDateText(shown, format);
    };
    const QDate fechaPago = shownOr(RetroventaPage::kFechaPago, figures.payment);
    const QDate fechaGracia = shownOr(RetroventaPage::kPlazoExtra, figures.grace);
    FieldCheck check(db, ui);
    const std::optional<qint32> price = check.amount(field(kPrecio), kPrecio, here(kPrecio));
    if (!price)
        return std::nullopt;
    // The term and rate are converted again, with the same ranges as Calcular.
    const std::optional<qint32> plazo
        = check.integer(band.field(RetroventaPage::kPlazo), RetroventaPage::kPlazo, {}, 1, kMaxPlazo);
    if (!plazo)
        return std::nullopt;
    const std::optional<qint32> taza
        = check.integer(band.field(RetroventaPage::kProrroga), RetroventaPage::kProrroga, {}, 1, kMaxTaza);
    if (!taza)
        return std::nullopt;

    QString descripcion, desLine, ref;
    const bool vehicle = m_kind == Kind::Vehiculo;
    if (vehicle) {
        // Two blanks before "PLACA:": the line has always been written that way.
        desLine = QStringLiteral("LINEA: ") + field(kLinea) + QStringLiteral(" MARCA:") + field(kMarca)
            + QStringLiteral(" ") + QStringLiteral(" PLACA:") + field(kPlacas);
        // A blank vehicle description falls back to the composed line: line A1, make B2, plate C3
        // give "LINEA: A1 MARCA:B2  PLACA:C3".
        descripcion = field(kDescripcionVehiculo).isEmpty() ? desLine : field(kDescripcionVehiculo);
        // The reference joins line and make with no space between: with the same entries it reads
        // "A1B2 C3".
        ref = field(kLinea) + field(kMarca) + QStringLiteral(" ") + field(kPlacas);
    } else if (m_kind == Kind::Electrodomestico) {
        descripcion = field(kDescripcion);
        // An appliance's DES joins description and reference with one blank, while its ledger
        // reference is the description alone.
        desLine = field(kDescripcion) + QStringLiteral(" ") + field(kReferencia);
        ref = descripcion;
    } else {
        descripcion = field(kDescripcion);
        desLine = descripcion;
        ref = descripcion;
    }
    const QByteArray photo = picture(kFoto);
    // Non-gold contracts keep these as nulls typed as double.
    QVariant cualida(QMetaType::fromType<double>());
    QVariant peso(QMetaType::fromType<double>());
    if (m_kind == Kind::Oro) {
        // The gram counts are checked against RETROVENTA's CUALIDA and PESO columns and stored as
        // the values FieldCheck returns.
        const std::optional<QVariant> grams = check.decimal(
            QStringLiteral("RETROVENTA"), QStringLiteral("CUALIDA"), field(kGramos), kGramos, here(kGramos));
        if (!grams)
            return std::nullopt;
        const std::optional<QVariant> freeGrams = check.decimal(QStringLiteral("RETROVENTA"), QStringLiteral("PESO"),
            field(kGramosLibres), kGramosLibres, here(kGramosLibres));
        if (!freeGrams)
            return std::nullopt;
        cualida = *grams;
        peso = *freeGrams;
    }
    // Every text against its column, as the operator typed it; the composed lines too.
    QList<FieldCheck::TextEntry> texts {
        { QStringLiteral("CEDULA"), cedula, ClientPanel::kIdentificacion, ClientPanel::kIdentificacion },
        { QStringLiteral("NOMBRES"), band.panel().field(ClientPanel::kCliente), ClientPanel::kCliente,
            ClientPanel::kCliente },
        { QStringLiteral("CATEGORIA"), chosenCategory(), kCategoria, here(kCategoria) },
        { QStringLiteral("TIPO"), field(subcategoryLabel()), subcategoryLabel(), here(subcategoryLabel()) },
    };
    const QString descripcionLabel = vehicle ? kDescripcionVehiculo : kDescripcion;
    // A composed line too long for its column is refused under the names of the boxes it is made
    // from, with focus on the first of them.
    const QString desLabel = vehicle       ? kLinea + QStringLiteral(", ") + kMarca + QStringLiteral(" y ") + kPlacas
        : m_kind == Kind::Electrodomestico ? kDescripcion + QStringLiteral(" y ") + kReferencia
                                           : kDescripcion;
    const QString desFocus = here(vehicle ? kLinea : kDescripcion);
    texts.append({ QStringLiteral("DESCRIPCION"), descripcion, descripcionLabel, here(descripcionLabel) });
    texts.append({ QStringLiteral("DES"), desLine, desLabel, desFocus });
    if (m_kind == Kind::Electrodomestico)
        texts.append({ QStringLiteral("REFERENCIA"), field(kReferencia), kReferencia, here(kReferencia) });
    if (vehicle) {
        const std::pair<const char*, QString> vehicleColumns[] = { { "MARCA", kMarca }, { "PLACA", kPlacas },
            { "COLOR", kColor }, { "CILINDRO", kCilindraje }, { "MOTOR", kMotor }, { "CHASI", kChasis },
            { "MODELO", kModelo }, { "SERVICIO", kServicio }, { "PROPIEDAD", kPropiedad },
            { "TVEHICULO", kTipoVehiculo }, { "CONBUSTIBLE", kLinea }, { "CARROSERIA", kCarroseria } };
        // Each vehicle column takes its box as shown in this table, the CONBUSTIBLE column
        // included.
        for (const auto& [column, label] : vehicleColumns)
            texts.append({ QString::fromLatin1(column), field(label), label, here(label) });
    }
    if (!check.texts(QStringLiteral("RETROVENTA"), texts))
        return std::nullopt;
    // The ledger rows carry the reference as their text.
    if (!check.text(QStringLiteral("BALANCE"), QStringLiteral("REF"), ref, vehicle ? desLabel : descripcionLabel,
            vehicle ? desFocus : here(descripcionLabel)))
        return std::nullopt;

    const bool appliance = m_kind == Kind::Electrodomestico;
    Intake intake;
    ContractRow& row = intake.row;
    row.plazo = *plazo;
    row.taza = *taza;
    row.cedula = cedula;
    row.nombres = band.panel().field(ClientPanel::kCliente);
    row.categoria = chosenCategory();
    row.tipo = field(subcategoryLabel());
    row.descripcion = descripcion;
    row.des = desLine;
    row.referencia = textOrNull(appliance, appliance ? field(kReferencia) : QString());
    row.cualida = cualida;
    row.peso = peso;
    row.marca = textOrNull(vehicle, vehicle ? field(kMarca) : QString());
    row.placa = textOrNull(vehicle, vehicle ? field(kPlacas) : QString());
    row.color = textOrNull(vehicle, vehicle ? field(kColor) : QString());
    row.cilindro = textOrNull(vehicle, vehicle ? field(kCilindraje) : QString());
    row.motor = textOrNull(vehicle, vehicle ? field(kMotor) : QString());
    row.chasi = textOrNull(vehicle, vehicle ? field(kChasis) : QString());
    row.modelo = textOrNull(vehicle, vehicle ? field(kModelo) : QString());
    row.servicio = textOrNull(vehicle, vehicle ? field(kServicio) : QString());
    row.propiedad = textOrNull(vehicle, vehicle ? field(kPropiedad) : QString());
    row.tvehiculo = textOrNull(vehicle, vehicle ? field(kTipoVehiculo) : QString());
    row.conbustible = textOrNull(vehicle, vehicle ? field(kLinea) : QString());
    row.carroseria = textOrNull(vehicle, vehicle ? field(kCarroseria) : QString());
    // CAPITAL and CAP both take the price.
    row.capital = *price;
    row.cap = *price;
    // EVALUO gets the monthly charge, GANACIA the total and PRESTAMO the repurchase price, exactly
    // as Calcular showed them.
    row.evaluo = figures.monthly;
    row.ganacia = figures.total;
    row.prestamo = figures.repurchase;
    // FECHA and FECHAI are both the session's date, and MES and ANO come from it too.
    row.fecha = today;
    row.fechai = today;
    row.fechaf = fechaPago;
    row.fechagracia = fechaGracia;
    row.mes = today.month();
    row.ano = today.year();
    // With no picture loaded the column gets a null rather than empty bytes.
    row.foto = photo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(photo);
    intake.cedula = cedula;
    intake.ref = ref;
    intake.price = *price;
    intake.today = today;
    return intake;
}

// The contract, its three ledger rows and the printing selection go in together or not at all; the contract
// takes the next free number then, as another terminal may have saved one since.
qint32 IntakeSubPage::writeIntake(Intake intake)
{
    Database& db = m_band.db();
    qint32 registro = 0;
    runWithNumbers(db, [&] {
        // Taken inside runWithNumbers just before the insert; the ledger, payout and printing rows
        // all carry this same number.
        registro = takeId(db, KeyColumn::RetroventaRegistro);
        intake.row.registro = registro;
        Contracts::insert(db, intake.row);
        Ledger::postContractIntake(db, m_kind, intake.today, registro, intake.ref, intake.price);
        CashPayouts::record(db, intake.today, CashPayouts::Origin::Contract, registro, intake.price);
        // The printing selection is written with only the new contract's number set.
        AuxValues aux;
        aux.reg = registro;
        writeAux(db, aux);
    });
    return registro;
}

void IntakeSubPage::showIntakeSaved(Interaction& ui, qint32 registro, const QString& cedula)
{
    RetroventaPage& band = m_band;
    Session& session = band.session();
    // The session learns of the change and remembers the number, the band relists this client's
    // contracts, and the shown number is refreshed only after the page is reset.
    session.markContractsChanged();
    session.rememberSaved(RecordKind::Contract, registro);
    band.listContracts(cedula);
    resetAfterSave(ui);
    band.refreshRegistro();
}

void IntakeSubPage::resetAfterSave(Interaction& ui)
{
    RetroventaPage& band = m_band;
    ClientPanel& panel = band.panel();
    // Every kind drops the picture and the band's repurchase price.
    setPicture(kFoto, QByteArray());
    band.setField(RetroventaPage::kPrecioVenta, QString());
    switch (m_kind) {
    // Gold keeps the client and the band's dates and shows no message, so several gold items can
    // be entered for one client.
    case Kind::Oro:
        setField(kDescripcion, QString());
        setField(kGramos, QString());
        setField(kGramosLibres, QString());
        setField(kPrecio, QString());
        readyToCompute();
        break;
    case Kind::Electrodomestico:
        // Appliances clear the identification and the band's dates along with the item boxes.
        panel.setField(ClientPanel::kIdentificacion, QString());
        setField(kPrecio, QString());
        setField(kDescripcion, QString());
        setField(kReferencia, QString());
        band.setField(RetroventaPage::kFechaPago, QString());
        band.setField(RetroventaPage::kPlazoExtra, QString());
        readyToCompute();
        ui.message(QStringLiteral("Registro Guradado"));
        break;
    case Kind::Vehiculo:
        panel.setField(ClientPanel::kIdentificacion, QString());
        // The type, line and body keep their text for the next vehicle.
        for (const QString& label : { kDescripcionVehiculo, kMarca, kColor, kMotor, kCilindraje, kChasis, kServicio,
                 kPropiedad, kModelo, kPlacas, kPrecio })
            setField(label, QString());
        readyToCompute();
        ui.message(QStringLiteral("Registro Guardado"));
        break;
    }
}

void IntakeSubPage::CrearCategoria(Interaction& ui)
{
    const std::optional<QString> answer
        = ui.prompt(QStringLiteral("Nueva Categoría"), QStringLiteral("Ingrese el nombre de la categoría:"));
    if (!answer)
        return;
    Database& db = m_band.db();
    // The name is stored trimmed and uppercased: " oro fino " becomes "ORO FINO".
    const QString name = answer->trimmed().toUpper();
    // A name too long for CATEGORIA.CATEGORIA is refused and nothing is written.
    if (!FieldCheck(db, ui).text(QStringLiteral("CATEGORIA"), QStringLiteral("CATEGORIA"), name,
            QStringLiteral("Nueva Categoría"), caption() + QLatin1Char('/') + kCategoria))
        return;
    runWithNumbers(db, [&] {
        Query insert(db, kInsertCategory);
        // The new ID is taken in the same step as the insert.
        insert.bind(QStringLiteral("ID"), takeId(db, KeyColumn::CategoriaId))
            .bind(QStringLiteral("NombreCategoria"), name)
            .bind(QStringLiteral("NOMBRE"), des())
            .exec();
    });
    ui.message(QStringLiteral("Categoría añadida correctamente."));
    // This page does not reload its own lists; whoever handles categoryAdded refills them.
    Q_EMIT categoryAdded(ui);
}

void IntakeSubPage::CrearSubcategorias(Interaction& ui)
{
    // Subcategories need a category chosen in the list, not just text in the category box.
    if (selectedRow(kCategorias) < 0) {
        ui.message(QStringLiteral("Seleccione una categoría primero."));
        return;
    }
    // The category is read once, so every name entered in this round goes under it.
    const int categoryId = chosenCategoryId();
    Database& db = m_band.db();
    bool added = false;
    for (;;) {
        const std::optional<QString> answer = ui.prompt(QStringLiteral("Nueva Subcategoría"),
            QStringLiteral("Ingrese una subcategoría (deje vacío para terminar):"));
        // The round ends on a cancelled prompt or a blank answer.
        if (!answer || answer->trimmed().isEmpty())
            break;
        const QString name = answer->trimmed().toUpper();
        // A name too long is refused and asked for again.
        if (!FieldCheck(db, ui).text(QStringLiteral("CATEGORIA1"), QStringLiteral("SUBCATEGORIA"), name,
                QStringLiteral("Nueva Subcategoría"), caption() + QLatin1Char('/') + subcategoryLabel()))
            continue;
        // Each accepted name is inserted at once, on its own; names entered later in the round do
        // not depend on it.
        Query insert(db, kInsertSubcategory);
        insert.bind(QStringLiteral("ID"), categoryId).bind(QStringLiteral("SUB"), name).exec();
        ui.message(QStringLiteral("Subcategoría \"") + name + QStringLiteral("\" añadida."));
        added = true;
    }
    ui.message(QStringLiteral("Proceso terminado."));
    // The chooser offers the new entries at once: the category it shows may be the only one there is.
    if (added)
        ListarSubcategorias();
}
