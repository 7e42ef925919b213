/*
 * Loads a photo file for a record and puts it in one of a page's picture boxes. loadRecordPicture
 * refuses files that are too large, cannot be opened or do not decode as an image; each refusal
 * carries a message and leaves changed false. CargarImagenRedimensionada asks for a file, stores
 * the bytes only when changed is set, and shows the message either way.
 */
#include "base/Pictures.h"

#include "base/Interaction.h"
#include "base/Page.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

PictureLoad loadRecordPicture(const QString& path)
{
    PictureLoad result;
    const QFileInfo info(path);
    if (info.size() > kMaxPictureBytes) {
        result.message = QStringLiteral("El archivo excede el tamaño máximo permitido (100 KB).");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = QStringLiteral("Error al cargar la imagen: ") + file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(bytes)) {
        result.message = QStringLiteral("Error al cargar la imagen: ") + QStringLiteral("formato de imagen no válido");
        return result;
    }
    result.changed = true;
    // Either dimension over its limit stretches the picture to exactly 160 × 200 without keeping
    // its proportions, so a 320 × 200 image is squeezed to half its width.
    if (image.width() > kPictureWidth || image.height() > kPictureHeight) {
        QImage shrunk(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        shrunk.fill(Qt::white);
        {
            QPainter painter(&shrunk);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(0, 0, kPictureWidth, kPictureHeight), image);
        }
        QBuffer buffer(&result.bytes);
        buffer.open(QIODevice::WriteOnly);
        shrunk.save(&buffer, "BMP");
        result.message = QStringLiteral("La imagen fue redimensionada automáticamente.");
    } else {
        result.bytes = bytes;
        result.message = QStringLiteral("Imagen cargada correctamente.");
    }
    return result;
}

void CargarImagenRedimensionada(Page& page, const QString& pictureName, Interaction& ui)
{
    const QString path = ui.chooseFile(kPictureFilter);
    if (path.isEmpty())
        return;
    const PictureLoad load = loadRecordPicture(path);
    if (load.changed)
        page.setPicture(pictureName, load.bytes);
    ui.message(load.message);
}
