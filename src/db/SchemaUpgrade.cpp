/*
 * Brings an opened database file up to the schema this program builds. prepare() reads the version
 * row and returns at once when the version and the digest match. Otherwise it reads the file's
 * tables, columns, indexes, sequences and insert triggers from the engine's system tables, and
 * refuses a file that lacks any part of kDataModel. It then compares the file with the catalog of
 * a fresh reference file made in a temporary folder. planUpgrade turns the differences into
 * statements and notes, a local file is backed up, and the statements run in one transaction,
 * followed by the version steps and the version row in a second.
 */
#include "db/SchemaUpgrade.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineErrors.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

namespace {

// The tables and columns of the data model: a shop's file must hold every one of them.
const char* const kDataModel[][2] = {
    { "CLIENTE", "CEDULA NOMBRES EXP TEL RESIDENCIA SEXO" },
    { "CLIENTES", "ID NOMBRES" },
    { "USUARIO", "CEDULA EMPLEADO USUARIO PASSWORD ROL FECHAING CONTATO DIRECCION FOTO" },
    { "RETROVENTA",
        "REGISTRO FECHA FECHAI FECHAF FECHAGRACIA PLAZO TAZA CEDULA NOMBRES CATEGORIA TIPO DESCRIPCION DES "
        "REFERENCIA CUALIDA PESO CAPITAL CAP EVALUO GANACIA PRESTAMO PAGO MES ANO FOTO FECHAACTUAL ACTIVO MARCA "
        "PLACA COLOR CILINDRO MOTOR CHASI MODELO SERVICIO PROPIEDAD TVEHICULO CONBUSTIBLE CARROSERIA" },
    { "ABONOS", "IDABONO IDREG REG CEDULA NOMBRE DES FECHA FECHAD FECHAI ABONO CAPITAL INGRESO SALDO MES ANO N" },
    { "ADICION", "ID IDREG REGISTRO CEDULA FECHA FECHA1 VALOR SALDO" },
    { "CARTERA",
        "ID IDREG CLIENTE CEDULA DESCRIPCION CATEGORIA TIPO CAPITAL EVALUO PRESTAMO FECHAI FECHAGRACIA "
        "FECHATRPASO FOTO DIAS" },
    { "COMDIRECTA",
        "ID IDREG DETALLE CANTIDAD MES1 VALOR VENTA TIPO TIPO2 SUBCATEGORIA CEDULAPRO FECHA MES ANO ACTIVO BARRA "
        "FOTO SEPARE IDSEPARE ADICION FECHAA EXPORTAR N REGISTRO" },
    { "VENTASDIRECTAS", "IDREG REF DES CANTIDAD VENTA TOTAL CAP CAPITAL FECHA MES ANO CEDULA ESTADO PRECIO" },
    { "VENTAS_CREDITO",
        "ID_VENTA ID_CLIENTE CEDULA CLIENTES FECHA_VENTA PRODUCTO CANTIDAD MONTO_TOTAL COSTO_TOTAL VENTA "
        "MONTO_PENDIENTE ESTADO GANANCIA DIAS_PASADOS" },
    { "RECIBOS_CAJA", "ID_RECIBO ID_VENTA CEDULA FECHA_PAGO MONTO_PAGADO FORMA_PAGO OBSERVACION GANANCIA" },
    { "PLANSEPARE",
        "ID CLIENTEID NOMBRECL IDART ARTICULO COSTO VENTA MONTOTOTAL SALDO ESTADO FECHAINICIO FOTO GANACIA "
        "FECHAPAGO" },
    { "PAGOSPLANSEPARE", "ID IDRECIBO IDPLAN FECHAPAGO MONTO PAGOANTERIOR SALDO" },
    { "CATEGORIA", "ID CATEGORIA DES" },
    { "CATEGORIA1", "ID IDCATEGORIA SUBCATEGORIA" },
    { "CATALOGO", "IDARTICULO IDCATEGORIA NOMBRE PRECIO FOTO" },
    { "DESECHOS", "ID PRODUCTO VALOR FECHA" },
    { "GASTO", "ID IDREG CONCEPTO VALOR FECHA FECHAI MES ANO CUENTA" },
    { "ILIBRE", "ID DETALLE TOTAL FECHA FECHAL MES ANO" },
    { "MCAJA", "ID FECHA TIPOMOVIMIENTO MONTO USUARIO COMENTARIO" },
    { "HYCAJA", "ID FECHA CAJAINICIO CIERRECAJA USUARIO" },
    { "SAID", "ID FECHA CM PATRIMONIO CAJA TOTAL" },
    { "CAJA", "ID FECHA RET" },
    { "CAJAMAYOR", "ID VALORCAJA FECHA OBS" },
    { "MOVCAJAMAYOR", "ID VALORCAJA FECHA OBS SALDOCAJAMAYOR CD" },
    { "BALANCE", "ID FECHA NUMERO_CUENTA CUENTA TIPO_CUENTA DEBITO CREDITO SALDO DESCR REFERENCIA REF N" },
    { "BALANCEMENOR", "ID NUMERO_CUENTA NOMBRE_CUENTA TIPO DEBITO CREDITO SALDO" },
    { "AUX", "ID REG CEDULA FECHA FECHAI MES ANO IDPLAN" },
    { "PENDIENTESUBIDA", "ID TABLA IDREGISTRO FECHA DATOSJSONTXT SUBIDO" },
};

// Steps that a version number brings and a comparison with schema.sql cannot find (a change of meaning).
// Each runs inside the upgrade's transaction, after the comparison's statements, for a file below its
// version. A shop's file counts as version 0.
struct VersionStep
{
    // prepare runs the step when the file's stored version is below this number and this number
    // does not exceed Schema::kVersion.
    int version;
    std::function<void(Database&)> run;
};
// The day from which the open box counts: its opening, or today when no box is open.
QDate openBoxSince(Database& db)
{
    // Starts at today; an earlier open box moves the day back, never forward.
    QDate since = QDate::currentDate();
    // The first opening by ID that has no 'cierre' movement on the same FECHA counts as the open
    // box.
    Query opening(db,
        QStringLiteral("SELECT x.FECHA FROM MCAJA x WHERE x.TIPOMOVIMIENTO = 'apertura' AND NOT EXISTS (SELECT 1 "
                       "FROM MCAJA c WHERE c.TIPOMOVIMIENTO = 'cierre' AND c.FECHA = x.FECHA) ORDER BY x.ID ROWS 1"));
    opening.exec();
    // A NULL or unreadable FECHA gives an invalid date and is ignored, which leaves today.
    if (opening.next() && opening.value(0).toDate().isValid())
        since = std::min(since, opening.value(0).toDate());
    return since;
}

// The cash box sums what the drawer paid out from EGRESOCAJA, which a file made before it never wrote. The day's
// contracts and purchases (from the open box's opening, or from today when no box is open) are given their rows
// from what they hold now, as the box used to read them: a contract's price to the seller, and an article's unit
// cost times its units left, at least one.
void recordEarlierPayouts(Database& db)
{
    // Both inserts use the same cut-off day, read once before either insert runs.
    const QDate since = openBoxSince(db);
    Query(db,
        QStringLiteral("INSERT INTO EGRESOCAJA (FECHA, ORIGEN, REFERENCIA, VALOR) SELECT a.FECHAI, 'RETROVENTA', "
                       "a.REGISTRO, a.CAP FROM RETROVENTA a WHERE a.FECHAI >= :desde AND a.CAP IS NOT NULL"))
        .bind(QStringLiteral("desde"), since)
        .exec();
    // The unit cost MES1 is multiplied by the units left, with a floor of one, so a CANTIDAD of
    // NULL or 0 counts as one unit. MES1 20000 with CANTIDAD 3 gives 60000, and with CANTIDAD 0
    // gives 20000. Rows whose N is '1', and rows without a unit cost, get no payout.
    Query(db,
        QStringLiteral("INSERT INTO EGRESOCAJA (FECHA, ORIGEN, REFERENCIA, VALOR) SELECT a.FECHA, 'COMPRA', a.ID, "
                       "a.MES1 * MAXVALUE(COALESCE(a.CANTIDAD, 0), 1) FROM COMDIRECTA a WHERE a.FECHA >= :desde AND "
                       "a.MES1 IS NOT NULL AND (a.N IS NULL OR a.N <> '1')"))
        .bind(QStringLiteral("desde"), since)
        .exec();
}

// Cost additions became payouts of their own: the additions since the open box's opening get their row from what
// the article holds now (its last addition, numbered like the addition's ledger rows).
void recordEarlierCostAdditions(Database& db)
{
    // The article is referenced by IDREG, or by ID when IDREG is NULL. Additions that are zero or
    // NULL write nothing.
    Query(db,
        QStringLiteral("INSERT INTO EGRESOCAJA (FECHA, ORIGEN, REFERENCIA, VALOR) SELECT a.FECHAA, 'ADICIONCOSTO', "
                       "COALESCE(a.IDREG, a.ID), a.ADICION FROM COMDIRECTA a WHERE a.FECHAA >= :desde AND "
                       "a.ADICION IS NOT NULL AND a.ADICION <> 0"))
        .bind(QStringLiteral("desde"), openBoxSince(db))
        .exec();
}

// Articles that came from custody in a shop's file carry neither units nor a unit cost: each is one unit, and
// its value is what it cost. Filled here once, every reader (sales, credit, layaway, write-offs, reports, the
// cloud) finds an article like any other.
void fillArticlesWithoutUnits(Database& db)
{
    // This must run before the next UPDATE: NULL units become 1 first, so a row with VALOR 50000
    // and no units ends with CANTIDAD 1 and MES1 50000.
    Query(db, QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = 1 WHERE CANTIDAD IS NULL")).exec();
    // CANTIDAD > 0 keeps rows with zero or negative units out of the division, and a MES1 that is
    // already set is left alone.
    Query(db,
        QStringLiteral("UPDATE COMDIRECTA SET MES1 = VALOR / CANTIDAD WHERE MES1 IS NULL AND VALOR IS NOT NULL AND "
                       "CANTIDAD > 0"))
        .exec();
}

void versionThree(Database& db)
{
    // The insert of additions reads only FECHAA, IDREG, ID and ADICION, which the filling step
    // does not touch, so neither step changes what the other reads.
    recordEarlierCostAdditions(db);
    fillArticlesWithoutUnits(db);
}

const QList<VersionStep>& versionSteps()
{
    // The steps are listed in ascending version, so they run oldest first. A shop's file (version
    // 0) runs both steps, a file stored at version 2 runs only versionThree, and a file at version
    // 3 runs none.
    static const QList<VersionStep> steps { { 2, recordEarlierPayouts }, { 3, versionThree } };
    return steps;
}

// One column as read from the system tables. type and subType are the engine's field-type codes
// that typeText spells out, and scale is zero or negative, where -2 means two decimals.
struct Column
{
    QString name;
    int type = 0;
    int subType = 0;
    int scale = 0;
    int precision = 0;
    int charLength = 0;
    QString computed;
    // Holds the stored text with its leading DEFAULT keyword; planUpgrade strips that keyword
    // before SET DEFAULT.
    QString defaultSource;
    bool identity = false;
};

// A table or view with its columns in the file's field order.
struct Table
{
    bool view = false;
    QList<Column> columns;
    // A linear search by exact name that returns null when the column is absent.
    const Column* column(const QString& name) const
    {
        for (const Column& c : columns) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }
};

// One index with its key fields in segment order. An expression index has no fields and carries
// its COMPUTED BY text instead.
struct Index
{
    QString name;
    QString table;
    bool unique = false;
    bool descending = false;
    QString expression;
    QString constraint; // PRIMARY KEY, UNIQUE, FOREIGN KEY or empty
    QStringList fields;
};

// Everything planUpgrade compares, read the same way from the shop's file and from the reference
// file; tables are keyed by name.
struct Catalog
{
    QMap<QString, Table> tables;
    QList<Index> indexes;
    QStringList sequences;
    QStringList tablesWithInsertTrigger;
};

// Catalog text is trimmed before it is compared, so padded CHAR names match plain ones.
QString trimmed(const QVariant& value) { return toText(value).trimmed(); }

Catalog readCatalog(Database& db)
{
    Catalog catalog;
    // Only user relations are read (system flag 0 or NULL). Rows come ordered by relation and then
    // field position, so each table's columns keep the file's order.
    Query columns(db,
        QStringLiteral(
            "SELECT rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, "
            "f.RDB$FIELD_SCALE, f.RDB$FIELD_PRECISION, COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH), "
            "f.RDB$COMPUTED_SOURCE, rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE, rf.RDB$IDENTITY_TYPE, "
            "IIF(r.RDB$VIEW_BLR IS NULL, 0, 1) "
            "FROM RDB$RELATION_FIELDS rf "
            "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 "
            "ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"));
    columns.exec();
    while (columns.next()) {
        Column c;
        c.name = trimmed(columns.value(1));
        c.type = columns.value(2).toInt();
        c.subType = columns.value(3).toInt();
        c.scale = columns.value(4).toInt();
        c.precision = columns.value(5).toInt();
        c.charLength = columns.value(6).toInt();
        c.computed = trimmed(columns.value(7));
        c.defaultSource = trimmed(columns.value(8));
        // A default set on the column itself takes precedence over one set on its domain.
        if (c.defaultSource.isEmpty())
            c.defaultSource = trimmed(columns.value(9));
        // Any identity type marks a column the database fills; NULL means none.
        c.identity = !columns.value(10).isNull();
        // operator[] creates the table entry on its first column. The view flag is the same on
        // every row of a table, so setting it again on each row does no harm.
        Table& table = catalog.tables[trimmed(columns.value(0))];
        table.view = columns.value(11).toInt() != 0;
        table.columns << c;
    }

    // User indexes only. The LEFT JOINs keep expression indexes, which have no segments, and plain
    // indexes, which have no constraint.
    Query indexes(db,
        QStringLiteral("SELECT i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, COALESCE(i.RDB$UNIQUE_FLAG, 0), "
                       "COALESCE(i.RDB$INDEX_TYPE, 0), i.RDB$EXPRESSION_SOURCE, c.RDB$CONSTRAINT_TYPE, "
                       "s.RDB$FIELD_NAME "
                       "FROM RDB$INDICES i "
                       "LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                       "LEFT JOIN RDB$RELATION_CONSTRAINTS c ON c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                       "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 "
                       "ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    indexes.exec();
    while (indexes.next()) {
        const QString name = trimmed(indexes.value(0));
        // There is one row per segment, ordered by index name and then position: a new Index
        // starts when the name changes, and later rows only add fields. An expression index's
        // single row has an empty field, so no field is added for it.
        if (catalog.indexes.isEmpty() || catalog.indexes.last().name != name) {
            Index index;
            index.name = name;
            index.table = trimmed(indexes.value(1));
            // Only a flag of exactly 1 counts as unique, and only an index type of exactly 1
            // counts as descending.
            index.unique = indexes.value(2).toInt() == 1;
            index.descending = indexes.value(3).toInt() == 1;
            index.expression = trimmed(indexes.value(4));
            index.constraint = trimmed(indexes.value(5));
            catalog.indexes << index;
        }
        const QString field = trimmed(indexes.value(6));
        if (!field.isEmpty())
            catalog.indexes.last().fields << field;
    }

    // User sequences: they keep new sequence names from clashing, and they show which of
    // schema.sql's sequences the file lacks.
    Query sequences(
        db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    sequences.exec();
    while (sequences.next())
        catalog.sequences << trimmed(sequences.value(0));

    // Tables with an active user trigger of type 1. planUpgrade treats these tables as already
    // filling their keys and gives them no trigger of its own.
    Query triggers(db,
        QStringLiteral("SELECT DISTINCT RDB$RELATION_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND RDB$TRIGGER_TYPE = 1 AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"));
    triggers.exec();
    while (triggers.next())
        catalog.tablesWithInsertTrigger << trimmed(triggers.value(0));
    return catalog;
}

// 14 and 37 are the codes typeText spells CHAR and VARCHAR. 7, 8 and 16 are SMALLINT, INTEGER and
// BIGINT, which also store NUMERIC and DECIMAL when the scale is negative.
bool isText(const Column& c) { return c.type == 14 || c.type == 37; }
bool isExact(const Column& c) { return c.type == 7 || c.type == 8 || c.type == 16; }
// Digits left of the decimal mark an exact number can hold.
int integerDigits(const Column& c)
{
    // Without a stored precision, the storage type's own is assumed: 4, 9 or 18 digits.
    const int precision = c.precision > 0 ? c.precision : (c.type == 7 ? 4 : c.type == 8 ? 9 : 18);
    // NUMERIC(9,2) has precision 9 and scale -2, which leaves 7 integer digits.
    return precision + c.scale; // scale is zero or negative
}

QString typeText(const Column& c)
{
    // A scaled exact number is written back as NUMERIC, or as DECIMAL for sub-type 2. INTEGER
    // storage with precision 9, scale -2 and sub-type 1 gives NUMERIC(9,2).
    if (isExact(c) && c.scale < 0) {
        const int precision = c.precision > 0 ? c.precision : (c.type == 7 ? 4 : c.type == 8 ? 9 : 18);
        return QStringLiteral("%1(%2,%3)")
            .arg(c.subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(precision)
            .arg(-c.scale);
    }
    switch (c.type) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 23:
        return QStringLiteral("BOOLEAN");
    case 14:
        return QStringLiteral("CHAR(%1)").arg(c.charLength);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(c.charLength);
    case 261:
        // Sub-type 1 is written as text; every other BLOB sub-type is written as BINARY.
        return c.subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE BINARY");
    default:
        // A code not listed here gives an empty text.
        return {};
    }
}

// True when the file's column cannot hold everything the program writes into schema.sql's.
bool narrower(const Column& file, const Column& ours)
{
    // Text columns compare by length alone, so VARCHAR(40) against CHAR(60) is narrower.
    if (isText(file) && isText(ours))
        return file.charLength < ours.charLength;
    if (isExact(file) && isExact(ours)) {
        // Plain integers compare by storage rank, SMALLINT < INTEGER < BIGINT, so INTEGER against
        // BIGINT is narrower.
        if (file.scale == 0 && ours.scale == 0)
            return (file.type == 7 ? 1 : file.type == 8 ? 2 : 3) < (ours.type == 7 ? 1 : ours.type == 8 ? 2 : 3);
        // Otherwise, a file column with fewer decimals or fewer integer digits is narrower.
        // NUMERIC(9,2) against NUMERIC(18,4) is narrower on both counts: -2 > -4, and 7 < 14.
        return file.scale > ours.scale || integerDigits(file) < integerDigits(ours);
    }
    // Any other pairing, such as text against a number, dates or floats, is never narrower, so
    // such a column is never widened.
    return false;
}

QString columnDefinition(const Column& c)
{
    // A computed column is defined by its expression alone, with no type and no default.
    if (!c.computed.isEmpty())
        return c.name + QStringLiteral(" COMPUTED BY ") + c.computed;
    // The stored default text already starts with DEFAULT and is appended as it stands, giving for
    // example ESTADO VARCHAR(20) DEFAULT 'A'.
    QString definition = c.name + QLatin1Char(' ') + typeText(c);
    if (!c.defaultSource.isEmpty())
        definition += QLatin1Char(' ') + c.defaultSource;
    return definition;
}

// The CREATE TABLE statement of schema.sql for one table.
QString createTableStatement(const QString& table)
{
    // Compiled once; it captures the name that follows CREATE TABLE, whatever its case.
    static const QRegularExpression head(
        QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : Schema::statements()) {
        const QRegularExpressionMatch match = head.match(statement);
        // The captured name is put in capitals before it is compared with the catalog's table
        // name.
        if (match.hasMatch() && match.captured(1).toUpper() == table)
            return statement;
    }
    // Empty when schema.sql has no CREATE TABLE for the name; planUpgrade then adds no statement
    // for that table.
    return {};
}

bool covers(const Index& file, const Index& ours)
{
    // A file index covers schema.sql's only when it is on the same table, in the same direction,
    // and over the same fields in the same order.
    if (file.table != ours.table || file.descending != ours.descending || file.fields != ours.fields)
        return false;
    // Expressions are compared with runs of whitespace collapsed.
    if (file.expression.simplified() != ours.expression.simplified())
        return false;
    // A unique index covers a plain one, but a plain index never covers a unique one.
    return file.unique || !ours.unique;
}

QString indexStatement(const Index& index, const QString& name)
{
    QString sql = QStringLiteral("CREATE ");
    if (index.unique)
        sql += QStringLiteral("UNIQUE ");
    if (index.descending)
        sql += QStringLiteral("DESCENDING ");
    sql += QStringLiteral("INDEX ") + name + QStringLiteral(" ON ") + index.table;
    // An expression index is built COMPUTED BY its text, any other on its field list, for example
    // CREATE UNIQUE INDEX UQ_CAJA ON CAJA (ID).
    if (!index.expression.isEmpty())
        sql += QStringLiteral(" COMPUTED BY ") + index.expression;
    else
        sql += QStringLiteral(" (") + index.fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    return sql;
}

QString freeName(const QString& wanted, const QStringList& taken)
{
    // Names are cut to 60 characters. On a clash, the first 57 characters plus _2, _3 and so on
    // are tried, so a taken 70-character name becomes its first 57 characters followed by _2.
    QString name = wanted.left(60);
    for (int n = 2; taken.contains(name); ++n)
        name = wanted.left(57) + QStringLiteral("_%1").arg(n);
    return name;
}

// Two probes run in turn: first any key value that repeats, then any row with a NULL in one of the
// fields. For the fields ID and REG, the second probe reads WHERE ID IS NULL OR REG IS NULL.
bool hasDuplicatesOrNulls(Database& db, const QString& table, const QStringList& fields)
{
    const QString list = fields.join(QStringLiteral(", "));
    QString nulls;
    for (const QString& f : fields)
        nulls += (nulls.isEmpty() ? QString() : QStringLiteral(" OR ")) + f + QStringLiteral(" IS NULL");
    Query duplicates(db, QStringLiteral("SELECT FIRST 1 1 FROM %1 GROUP BY %2 HAVING COUNT(*) > 1").arg(table, list));
    duplicates.exec();
    if (duplicates.next())
        return true;
    Query empty(db, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(table, nulls));
    empty.exec();
    return empty.next();
}

qint64 largestValue(Database& db, const QString& table, const QString& column)
{
    Query max(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    max.exec();
    // An empty table gives NULL from MAX; NULL and a missing row both read as 0.
    return max.next() ? max.value(0).toLongLong() : 0;
}

// The statements run in list order inside one transaction; the notes only go to the log.
struct Plan
{
    QStringList statements;
    QStringList notes; // what was left as it is, for the support log
};

// Compares the file's catalog with the reference catalog and lists, in order, what to create or
// alter: missing tables and columns, narrow columns, defaults, identity keys, sequences and
// indexes. It queries the file for largest key values and for duplicates, but it changes nothing
// itself.
Plan planUpgrade(Database& db, const Catalog& file, const Catalog& ours)
{
    Plan plan;
    QStringList indexNames;
    QStringList constrained; // TABLE.COLUMN of the file's key columns: the engine keeps their type
    // Every existing index name is reserved. The columns of any index that backs a constraint are
    // recorded as TABLE.COLUMN, so that their type is left alone.
    for (const Index& index : file.indexes) {
        indexNames << index.name;
        if (!index.constraint.isEmpty()) {
            for (const QString& field : index.fields)
                constrained << index.table + QLatin1Char('.') + field;
        }
    }

    // Tables and columns.
    for (auto it = ours.tables.constBegin(); it != ours.tables.constEnd(); ++it) {
        const QString& name = it.key();
        const auto existing = file.tables.constFind(name);
        // A table the file lacks is taken whole from schema.sql, so its columns, defaults and
        // constraints need no further statements.
        if (existing == file.tables.constEnd()) {
            const QString create = createTableStatement(name);
            if (!create.isEmpty())
                plan.statements << create;
            continue;
        }
        // Views are never altered.
        if (existing->view)
            continue;
        for (const Column& column : it->columns) {
            const Column* have = existing->column(column.name);
            if (!have) {
                // A missing column is added with the reference column's type, or its computed
                // expression, and its default.
                plan.statements << QStringLiteral("ALTER TABLE %1 ADD %2").arg(name, columnDefinition(column));
                continue;
            }
            // A column computed on either side is not compared any further: it gets no type,
            // default or identity change.
            if (!have->computed.isEmpty() || !column.computed.isEmpty())
                continue;
            // A narrower key column only earns a note, and any other narrower column is widened to
            // the reference type. A differing type of another kind, such as DATE against
            // TIMESTAMP, is noted and kept. Text-to-text and exact-to-exact differences that are
            // not narrower pass without a note.
            if (narrower(*have, column) && constrained.contains(name + QLatin1Char('.') + column.name)) {
                plan.notes << QStringLiteral("%1.%2 es %3, más angosta que %4, pero es una clave: se deja como está.")
                                  .arg(name, column.name, typeText(*have), typeText(column));
            } else if (narrower(*have, column)) {
                plan.statements << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                                       .arg(name, column.name, typeText(column));
            } else if (typeText(*have) != typeText(column) && !(isText(*have) && isText(column))
                && !(isExact(*have) && isExact(column))) {
                plan.notes << QStringLiteral("%1.%2 es %3 (el programa usa %4); se deja como está.")
                                  .arg(name, column.name, typeText(*have), typeText(column));
            }
            // A default is set only when the file's column has none; an existing default is kept
            // even when it differs.
            if (!column.defaultSource.isEmpty() && have->defaultSource.isEmpty()) {
                QString value = column.defaultSource;
                // SET DEFAULT takes the bare value, so DEFAULT 'A' becomes 'A'.
                value.remove(
                    QRegularExpression(QStringLiteral("^DEFAULT\\s+"), QRegularExpression::CaseInsensitiveOption));
                plan.statements
                    << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(name, column.name, value);
            }
            // A key the database fills: the file's column gets a sequence and a trigger when nothing fills it.
            if (column.identity && !have->identity && !file.tablesWithInsertTrigger.contains(name)) {
                // The name SQ_TABLE_COLUMN is freed against the file's sequences only.
                const QString sequence = freeName(QStringLiteral("SQ_%1_%2").arg(name, column.name), file.sequences);
                // The sequence starts from the column's current largest value, which is 0 on an
                // empty table.
                plan.statements << QStringLiteral("CREATE SEQUENCE %1 START WITH %2")
                                       .arg(sequence)
                                       .arg(largestValue(db, name, column.name));
                // The trigger fills the key only when the insert leaves it NULL, so explicit
                // values still pass through.
                plan.statements << QStringLiteral(
                    "CREATE TRIGGER TG_%1_%2 FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                    "IF (NEW.%2 IS NULL) THEN NEW.%2 = NEXT VALUE FOR %3; END")
                                       .arg(name, column.name, sequence);
            }
        }
    }

    // Sequences.
    for (const QString& sequence : ours.sequences) {
        // Sequences of schema.sql that the file lacks are created with the engine's default start.
        if (!file.sequences.contains(sequence))
            plan.statements << QStringLiteral("CREATE SEQUENCE %1").arg(sequence);
    }

    // Indexes, and a unique index where schema.sql declares a key the file's table lacks.
    for (const Index& index : ours.indexes) {
        // Foreign keys are never added to an existing file.
        if (index.constraint == QLatin1String("FOREIGN KEY"))
            continue;
        // For a table the plan creates, its constraints come with CREATE TABLE and only plain
        // indexes are added here. The schema's index name is reserved either way, so later names
        // do not clash with it.
        if (!file.tables.contains(index.table)) {
            // The table is created above from its own statement, constraints included.
            if (index.constraint.isEmpty())
                plan.statements << indexStatement(index, freeName(index.name, indexNames));
            indexNames << index.name;
            continue;
        }
        // Any file index that covers this one counts, whatever its name.
        bool covered = false;
        for (const Index& have : file.indexes) {
            if (covers(have, index)) {
                covered = true;
                break;
            }
        }
        if (covered)
            continue;
        // A missing PRIMARY KEY or UNIQUE constraint becomes a unique index named UQ_TABLE
        // (UQ_TABLE_2 on a clash), not a constraint. When the data already repeats or holds NULLs,
        // it becomes a plain index instead, with a note.
        if (!index.constraint.isEmpty()) {
            Index unique = index;
            unique.unique = true;
            if (hasDuplicatesOrNulls(db, index.table, index.fields)) {
                plan.notes << QStringLiteral("%1 (%2) tiene valores repetidos o vacíos: no se le pone clave única.")
                                  .arg(index.table, index.fields.join(QStringLiteral(", ")));
                unique.unique = false;
            }
            const QString name = freeName(QStringLiteral("UQ_%1").arg(index.table), indexNames);
            plan.statements << indexStatement(unique, name);
            indexNames << name;
            continue;
        }
        // A plain index keeps schema.sql's name unless the file already uses that name.
        const QString name = freeName(index.name, indexNames);
        plan.statements << indexStatement(index, name);
        indexNames << name;
    }
    return plan;
}

// Lists each kDataModel table the file lacks by its name, and each lacking column as TABLE.COLUMN;
// names are matched exactly, in capitals.
QStringList missingFromDataModel(const Catalog& file)
{
    QStringList missing;
    for (const auto& entry : kDataModel) {
        const QString table = QString::fromLatin1(entry[0]);
        const auto it = file.tables.constFind(table);
        if (it == file.tables.constEnd()) {
            missing << table;
            continue;
        }
        // The column lists are split on single spaces.
        for (const QString& column : QString::fromLatin1(entry[1]).split(QLatin1Char(' '))) {
            if (!it->column(column))
                missing << table + QLatin1Char('.') + column;
        }
    }
    return missing;
}

// Builds the catalog to compare against from a new file made in a temporary folder. The file uses
// the same settings with another path and its own connection name.
Catalog referenceCatalog(const DatabaseSettings& settings)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw DbError(QStringLiteral("No se pudo crear una carpeta temporal para comparar la base de datos."));
    DatabaseSettings reference = settings;
    reference.path = dir.filePath(QStringLiteral("referencia.fdb"));
    Database::createFile(reference);
    Database db(reference, QStringLiteral("valmora-referencia"));
    db.open();
    // Locals are destroyed in reverse order, so the connection object goes before the temporary
    // folder and its file are removed.
    return readCatalog(db);
}

// tableExists without present means the version table is there but empty; prepare reads both cases
// as version 0.
struct VersionRow
{
    bool tableExists = false;
    bool present = false;
    int version = 0;
    QString fingerprint;
};

VersionRow readVersion(Database& db)
{
    VersionRow row;
    // Checks that the version table exists before querying it, since a shop's file has none.
    Query table(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :name"));
    table.bind(QStringLiteral("name"), QLatin1String(Schema::kVersionTable)).exec();
    row.tableExists = table.next();
    if (!row.tableExists)
        return row;
    // When several rows exist, the highest VERSION wins.
    Query version(db,
        QStringLiteral("SELECT FIRST 1 VERSION, HUELLA FROM %1 ORDER BY VERSION DESC")
            .arg(QLatin1String(Schema::kVersionTable)));
    version.exec();
    if (version.next()) {
        row.present = true;
        row.version = version.value(0).toInt();
        // HUELLA is the stored digest that prepare compares with Schema::fingerprint().
        row.fingerprint = toText(version.value(1)).trimmed();
    }
    return row;
}

void writeVersionRow(Database& db)
{
    // The old rows are deleted first, so the file ends with exactly one row carrying this
    // program's version and digest.
    Query(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(Schema::kVersionTable))).exec();
    Query(db,
        QStringLiteral("INSERT INTO %1 (VERSION, HUELLA, FECHA) VALUES (:version, :huella, CURRENT_TIMESTAMP)")
            .arg(QLatin1String(Schema::kVersionTable)))
        .bind(QStringLiteral("version"), Schema::kVersion)
        .bind(QStringLiteral("huella"), Schema::fingerprint())
        .exec();
}

// A copy of the closed file next to it, under a name that says when it was taken: copied under a
// temporary name and renamed, so that a half copy never passes for a backup.
QString backUp(Database& db)
{
    const QString path = db.settings().path;
    const QFileInfo info(path);
    // The stamp has the form yyyyMMdd-HHmmss, so tienda.fdb is copied to
    // tienda-antes-de-actualizar-<stamp>.fdb in the same folder.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString backup = info.absoluteDir().filePath(
        info.completeBaseName() + QStringLiteral("-antes-de-actualizar-") + stamp + suffix);
    const QString partial = backup + QStringLiteral(".parcial");
    // The connection is closed for the copy and opened again afterwards, whether or not the copy
    // worked.
    db.close();
    // A leftover partial copy of the same name is removed first.
    QFile::remove(partial);
    // The rename runs only after a complete copy, so the final name only ever appears for a whole
    // file.
    const bool copied = QFile::copy(path, partial) && QFile::rename(partial, backup);
    db.open();
    // On failure, the partial file is removed and the upgrade stops before the file is changed.
    if (!copied) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("La base de datos %1 necesita actualizarse, pero no se pudo hacer antes una copia "
                                     "de seguridad en su carpeta. Revise el espacio libre y los permisos de la "
                                     "carpeta, y vuelva a iniciar el programa.")
                          .arg(path),
            {}, DbErrorKind::Schema);
    }
    return backup;
}

} // namespace

namespace SchemaUpgrade {

// Called on an opened file. It returns an Outcome without upgraded set when nothing is needed, and
// throws a Schema-kind DbError when the file is newer, incomplete, cannot be backed up, or fails
// to upgrade.
Outcome prepare(Database& db)
{
    Outcome outcome;
    const QString path = db.settings().path;
    const VersionRow stored = readVersion(db);
    // A file written by a newer schema is refused rather than changed.
    if (stored.present && stored.version > Schema::kVersion) {
        throw DbError(QStringLiteral("La base de datos %1 fue actualizada por una versión más reciente de Valmora "
                                     "(esquema %2; este programa conoce hasta el %3). Instale esa versión del "
                                     "programa.")
                          .arg(path)
                          .arg(stored.version)
                          .arg(Schema::kVersion),
            {}, DbErrorKind::Schema);
    }
    // When the version and the digest both match, nothing is read or compared. A file with an
    // older version, another digest or no version row goes on to the comparison.
    if (stored.present && stored.version == Schema::kVersion && stored.fingerprint == Schema::fingerprint())
        return outcome;

    const Catalog file = readCatalog(db);
    // Checked before any backup or change: an incomplete file is logged and refused.
    const QStringList missing = missingFromDataModel(file);
    if (!missing.isEmpty()) {
        // The message names at most eight parts: with 11 missing it shows eight and "y 3 más". The
        // full list goes to the log and to the error detail.
        const QString listed = missing.size() > 8 ? QStringList(missing.mid(0, 8)).join(QStringLiteral(", "))
                + QStringLiteral(" y %1 más").arg(missing.size() - 8)
                                                  : missing.join(QStringLiteral(", "));
        const QString message
            = QStringLiteral("La base de datos %1 está incompleta: le faltan %2. No se usará así. Configure la base "
                             "de datos completa de la tienda o restaure su última copia de seguridad.")
                  .arg(path, listed);
        appendErrorLog(path, message, QStringLiteral("faltan: ") + missing.join(QStringLiteral(", ")));
        throw DbError(message, missing.join(QStringLiteral(", ")), DbErrorKind::Schema);
    }

    // The reference file is built anew each time a comparison is needed.
    const Catalog ours = referenceCatalog(db.settings());
    // A file with no version row counts as version 0, so every step runs.
    const int from = stored.present ? stored.version : 0;
    // The plan is made before the backup, and making it only reads the file.
    Plan plan = planUpgrade(db, file, ours);

    // Only a local file is copied; for a server path, backupPath stays empty and a note records
    // why.
    if (Database::isLocal(path))
        outcome.backupPath = backUp(db);
    else
        plan.notes << QStringLiteral("base de datos en un servidor: la copia de seguridad previa queda a cargo del "
                                     "servidor.");

    try {
        // The schema statements run one by one, unprepared, in the plan's order.
        Transaction tx(db);
        for (const QString& statement : plan.statements)
            Query::execDirect(db, statement);
        tx.commit();
        // A table created or changed in a transaction takes rows only once that transaction is committed: the
        // version's own steps and the version row come in a second one. A file left between the two is simply
        // compared again at the next opening, and its steps run then.
        Transaction rows(db);
        // A file at version 1 runs steps 2 and 3. A file already at version 3 with another digest
        // runs no step and only gets a new version row.
        for (const VersionStep& step : versionSteps()) {
            if (step.version > from && step.version <= Schema::kVersion)
                step.run(db);
        }
        // The version row is written in the same transaction as the steps and is committed
        // together with them.
        writeVersionRow(db);
        rows.commit();
    } catch (const DbError& e) {
        // Errors from both transactions come to this one handler: the error is logged and thrown
        // again as a Schema-kind DbError with the same detail.
        const QString message
            = QStringLiteral(
                "No se pudo actualizar la base de datos %1: %2 No se cambió nada; la copia previa está en %3.")
                  .arg(path, e.text(),
                      outcome.backupPath.isEmpty() ? QStringLiteral("el servidor") : outcome.backupPath);
        appendErrorLog(path, message, e.detail());
        throw DbError(message, e.detail(), DbErrorKind::Schema);
    }
    // Set only after both commits; statements lists what the first transaction ran.
    outcome.upgraded = true;
    outcome.statements = plan.statements;
    // The success entry logs the statements and the notes together.
    appendErrorLog(path,
        QStringLiteral("Base de datos actualizada al esquema %1 (copia previa: %2).")
            .arg(Schema::kVersion)
            .arg(outcome.backupPath.isEmpty() ? QStringLiteral("ninguna") : outcome.backupPath),
        (plan.statements + plan.notes).join(QLatin1Char('\n')));
    return outcome;
}

// Reads a fresh catalog on each call; no version row or reference file is involved.
QStringList missingFromDataModel(Database& db) { return ::missingFromDataModel(readCatalog(db)); }

} // namespace SchemaUpgrade
