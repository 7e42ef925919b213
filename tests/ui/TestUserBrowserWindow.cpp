/*
 * Drives the user browser window against a test database that holds two users, one with a PNG
 * photo and one without. It checks the grid's column captions and its read-only key column, and
 * that the photo label follows the current row as the navigator moves. It also checks that an
 * edited name is written straight to USUARIO, and that a password typed into the masked editor is
 * stored as a hash while the cell still shows blank. Finally, the navigator's insert adds nothing,
 * and its delete removes a row only after a confirmation box.
 */
#include "access/PasswordHasher.h"
#include "access/UserPages.h"
#include "app/Core.h"
#include "base/Session.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/UserBrowserWindow.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// A solid 40×50 PNG is enough for the photo label to show a non-null pixmap.
QByteArray photo()
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Inserts a user row directly. The login is the employee name lowercased and the password is a
// hash of a fixed text. An empty photo is bound as a typed null QVariant, so FOTO gets no bytes.
void addUser(Database& db, const QString& cedula, const QString& empleado, const QString& rol, const QByteArray& foto)
{
    Query(db,
        QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL, FOTO) VALUES (:c, :e, :u, :p, "
                       ":r, :f)"))
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("e"), empleado)
        .bind(QStringLiteral("u"), empleado.toLower())
        .bind(QStringLiteral("p"), PasswordHasher::hash(QStringLiteral("clave123"), 1000))
        .bind(QStringLiteral("r"), rol)
        .bind(QStringLiteral("f"), foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(foto))
        .exec();
}

// Reads one column of the user with that CEDULA as text, or an empty string when no row matches.
// The column name is concatenated into the SQL, so it must be a real column name.
QString stored(Database& db, const QString& column, const QString& cedula)
{
    Query query(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM USUARIO WHERE CEDULA = :c"));
    query.bind(QStringLiteral("c"), cedula).exec();
    return query.next() ? toText(query.value(0)) : QString();
}

} // namespace

class TestUserBrowserWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editsCellsAndFollowsTheCurrentRowsPhoto();
};

void TestUserBrowserWindow::editsCellsAndFollowsTheCurrentRowsPhoto()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    addUser(core.database(), QStringLiteral("20"), QStringLiteral("GERENTE"), QStringLiteral("admin"), photo());
    addUser(core.database(), QStringLiteral("30"), QStringLiteral("CAJERO"), QStringLiteral("Vendedor"), {});
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    UserBrowserWindow window(core.userBrowser());
    window.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxAnswerer boxes;

    auto* grid = window.findChild<QTableView*>(QStringLiteral("usuariosTableView"));
    QAbstractItemModel* model = grid->model();
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(captions,
        (QStringList { QStringLiteral("Identifi...."), QStringLiteral("Empleado"), QStringLiteral("Rol"),
            QStringLiteral("Usuario"), QStringLiteral("Password"), QStringLiteral("Contato"),
            QStringLiteral("Direccion") }));
    QCOMPARE(model->rowCount(), 2);
    // Row 0's password cell shows blank even though addUser stored a hash.
    QCOMPARE(model->index(0, 4).data().toString(), QString());
    // The identification column cannot be edited in place.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));

    // The photo beside the grid follows the current row.
    auto* foto = window.findChild<QLabel*>(QStringLiteral("fotoLabel"));
    // QTRY_ waits for the pixmap, which may be set after the window is exposed; row 0 is the user
    // inserted with a photo.
    QTRY_VERIFY(!foto->pixmap().isNull());
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("siguienteButton")), Qt::LeftButton);
    QCOMPARE(grid->currentIndex().row(), 1);
    // The second user has no photo, so the label is cleared rather than keeping the previous row's
    // pixmap.
    QVERIFY(foto->pixmap().isNull());

    // A typed name is written; a password typed (masked) into its column is stored hashed and shows blank.
    QVERIFY(model->setData(model->index(1, 1), QStringLiteral("CAJERO PRINCIPAL"), Qt::EditRole));
    QCOMPARE(
        stored(core.database(), QStringLiteral("EMPLEADO"), QStringLiteral("30")), QStringLiteral("CAJERO PRINCIPAL"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("CAJERO PRINCIPAL"));
    const QModelIndex password = model->index(1, 4);
    grid->setCurrentIndex(password);
    grid->edit(password);
    // The open editor is a child of the viewport; finding it there shows the delegate opened a
    // line edit for this cell.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->echoMode(), QLineEdit::Password);
    QTest::keyClicks(editor, QStringLiteral("nueva2026"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits the editor, and QTRY_ waits until the committed value reaches the database.
    QTRY_VERIFY(PasswordHasher::verify(
        stored(core.database(), QStringLiteral("PASSWORD"), QStringLiteral("30")), QStringLiteral("nueva2026")));
    QCOMPARE(model->index(1, 4).data().toString(), QString());
    // Committing the password must not move the current row.
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(boxes.texts.isEmpty());

    // The navigator adds no row; its delete asks first.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("insertarButton")), Qt::LeftButton);
    // Insert shows a box instead of adding a row; only the box count is checked here, not its
    // text.
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(countRows(core.database(), QStringLiteral("USUARIO")), 2);
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("eliminarButton")), Qt::LeftButton);
    // The box is answered in a way that lets the delete go through, so one row leaves both the
    // table and the model.
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.at(1), QStringLiteral("¿Estás seguro de que deseas eliminar este registro?"));
    QCOMPARE(countRows(core.database(), QStringLiteral("USUARIO")), 1);
    QCOMPARE(model->rowCount(), 1);
}

QTEST_MAIN(TestUserBrowserWindow)
#include "TestUserBrowserWindow.moc"
