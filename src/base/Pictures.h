#pragma once

#include <QByteArray>
#include <QString>

class Page;
class Interaction;

// The file chooser filter of every picture box.
inline const QString kPictureFilter = QStringLiteral("Imágenes JPG|*.jpg|Imágenes PNG|*.png|Imágenes BMP|*.bmp");
constexpr qint64 kMaxPictureBytes = 102400;
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 200;

struct PictureLoad
{
    bool changed = false; // the box gets `bytes`
    QByteArray bytes; // the file's own bytes, or a shrunk picture as BMP
    QString message;
};

// Checks a picture file for a record's photo: at most 100 KB; larger than 160 × 200 is stretched to
// exactly 160 × 200 and kept as a bitmap; otherwise the file's bytes are kept in their own format.
PictureLoad loadRecordPicture(const QString& path);

// Lets the operator choose a picture for one picture box of a page; the box keeps what it had on
// cancel or refusal. The intake and purchase pages call it with their own box.
void CargarImagenRedimensionada(Page& page, const QString& pictureName, Interaction& ui);
