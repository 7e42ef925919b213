/*
 * Exercises CargarImagenRedimensionada, which asks the interaction for a file, loads it into a
 * page's picture slot and reports one message. The tests build PNG files of a chosen pixel size,
 * and optionally a chosen byte length, in a temporary directory. They queue these on a
 * ScriptedInteraction, then read the stored bytes back with QImageReader to check the format and
 * size. The cases pin the limits: more than 102400 bytes is refused, and more than 160 wide or 200
 * tall is shrunk to 160 by 200 and stored as BMP. A cancelled choice, a refusal or an unreadable
 * file leaves the slot as it was.
 */
#include "app/ScriptedInteraction.h"
#include "base/Page.h"
#include "base/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class PhotoPage : public Page
{
public:
    PhotoPage()
        : Page(QStringLiteral("Tfmenu"), QStringLiteral("prueba"))
    {
        // The only picture slot; every test loads into it by the name "foto".
        declarePicture(QStringLiteral("foto"));
    }
};

// A PNG of the given size, padded with an unread trailing chunk to exactly `bytes` when asked.
QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size, qint64 bytes = -1)
{
    // A single flat colour keeps the encoded PNG small, so padding up to 102400 or 200000 bytes
    // has room to work.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(120, 60, 160));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // bytes minus the encoded size must not be negative, so a requested length has to be at least
    // the size of the PNG itself; -1 leaves the file unpadded.
    if (bytes >= 0)
        data.append(QByteArray(bytes - data.size(), '\0'));
    // The temporary directory owns the file, so it is removed when the test's QTemporaryDir goes
    // out of scope.
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sizeLimits_data();
    void sizeLimits();
    void cancelAndRefusalKeepThePicture();
    void notAPicture();
};

void TestPictures::sizeLimits_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QByteArray>("format");
    // 102400 bytes, exactly 100 KB, is the largest accepted file, and a picture within the pixel
    // limits is stored unchanged as PNG.
    QTest::newRow("exactly 100 KB") << QSize(100, 100) << qint64(102400) << "Imagen cargada correctamente."
                                    << QSize(100, 100) << QByteArray("png");
    // One byte past the limit is refused. An invalid stored size and an empty format mark this row
    // as "nothing stored".
    QTest::newRow("one byte over") << QSize(100, 100) << qint64(102401)
                                   << "El archivo excede el tamaño máximo permitido (100 KB)." << QSize()
                                   << QByteArray();
    // 160 by 200 is the largest size kept as it is, so the original PNG bytes survive.
    QTest::newRow("160 x 200 stays") << QSize(160, 200) << qint64(-1) << "Imagen cargada correctamente."
                                     << QSize(160, 200) << QByteArray("png");
    // One pixel too many in either direction triggers the shrink, to exactly 160 by 200 here. The
    // shrunk picture is saved as BMP, not in the file's own format.
    QTest::newRow("161 wide shrinks") << QSize(161, 200) << qint64(-1)
                                      << "La imagen fue redimensionada automáticamente." << QSize(160, 200)
                                      << QByteArray("bmp");
    QTest::newRow("201 tall shrinks") << QSize(160, 201) << qint64(-1)
                                      << "La imagen fue redimensionada automáticamente." << QSize(160, 200)
                                      << QByteArray("bmp");
}

void TestPictures::sizeLimits()
{
    QFETCH(QSize, pixels);
    QFETCH(qint64, bytes);
    QFETCH(QString, message);
    QFETCH(QSize, stored);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString path = writePicture(dir, QStringLiteral("foto.png"), pixels, bytes);

    PhotoPage page;
    ScriptedInteraction ui;
    // The queued path is what the file chooser returns; without it the chooser acts as cancelled.
    ui.queueFile(path);
    CargarImagenRedimensionada(page, QStringLiteral("foto"), ui);
    QCOMPARE(ui.messages(), QStringList { message });
    // The chooser is opened once, with a single filter string for JPG, PNG and BMP.
    QCOMPARE(ui.texts(QStringLiteral("chooseFile")),
        QStringList { QStringLiteral("Imágenes JPG|*.jpg|Imágenes PNG|*.png|Imágenes BMP|*.bmp") });

    const QByteArray saved = page.picture(QStringLiteral("foto"));
    // QSize() is invalid only in the refused row, where the slot must stay empty.
    if (!stored.isValid()) {
        QVERIFY(saved.isEmpty());
        return;
    }
    QBuffer buffer;
    buffer.setData(saved);
    // QImageReader detects the format from the stored bytes themselves, so this checks what was
    // saved, not the file's name.
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.read().size(), stored);
}

void TestPictures::cancelAndRefusalKeepThePicture()
{
    QTemporaryDir dir;
    PhotoPage page;
    // Seeded with bytes that are not an image, so a later overwrite would be visible.
    page.setPicture(QStringLiteral("foto"), QByteArray("before"));
    ScriptedInteraction ui;
    // No file queued: the chooser is cancelled, the call shows nothing and changes nothing.
    CargarImagenRedimensionada(page, QStringLiteral("foto"), ui); // cancelled chooser
    QVERIFY(ui.messages().isEmpty());
    // 200000 bytes is over the 102400 limit, so this load is refused even though the picture is
    // only 10 by 10.
    ui.queueFile(writePicture(dir, QStringLiteral("big.png"), QSize(10, 10), 200000));
    CargarImagenRedimensionada(page, QStringLiteral("foto"), ui);
    // Neither the cancel nor the refusal replaced the earlier bytes.
    QCOMPARE(page.picture(QStringLiteral("foto")), QByteArray("before"));
}

void TestPictures::notAPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nota.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text under a .jpg name, so the file is chosen but cannot be decoded.
    file.write("esto no es una imagen");
    file.close();
    PhotoPage page;
    ScriptedInteraction ui;
    ui.queueFile(path);
    CargarImagenRedimensionada(page, QStringLiteral("foto"), ui);
    QCOMPARE(ui.messages().size(), 1);
    // Only the prefix of the message is fixed; what follows it is the failure's own text.
    QVERIFY(ui.messages().first().startsWith(QStringLiteral("Error al cargar la imagen: ")));
    // A failed load stores nothing, and the slot was empty before.
    QVERIFY(page.picture(QStringLiteral("foto")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPictures)
#include "TestPictures.moc"
