/*
 * Reads, writes and sizes the company logo pictures for the options window. Loading accepts only
 * content that Qt's image reader recognises as PNG, JPEG or BMP. Saving picks the format from the
 * file name's ending, flattens transparency onto white for JPEG and BMP, and writes through
 * QSaveFile. FitLogoSize computes the largest size with the picture's proportions that fills the
 * box on one side, using 64-bit cross products, and ScaledLogo applies it.
 */
#include "logo_picture.h"

#include <QDebug>
#include <algorithm>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

const QString kInvalid = QStringLiteral("Immagine non valida");

}  // namespace

QImage LoadLogoPicture(const QString& path, QString* error) {
    QImageReader reader(path);
    // With this set, format() reports what the bytes are, so a PNG named .jpg is still read as
    // PNG.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    QImage image;
    // Any other format, or an empty one for an unreadable file, leaves the image null, and the
    // check below reports it.
    if (format == "png" || format == "jpeg" || format == "bmp") image = reader.read();
    if (image.isNull()) {
        qWarning().noquote() << "logo:" << path << (format.isEmpty() ? QByteArray("formato sconosciuto") : format)
                             << reader.errorString();
        if (error) *error = kInvalid;
    }
    return image;
}

bool SaveLogoPicture(const QImage& logo, const QString& path, QString* error) {
    const QString name = QFileInfo(path).fileName().toLower();
    const char* format = name.endsWith(QLatin1String("jpg")) || name.endsWith(QLatin1String("jpeg")) ? "jpeg"
                         : name.endsWith(QLatin1String("png"))                                         ? "png"
                                                                                                       : "bmp";
    QImage picture = logo;
    if (qstrcmp(format, "png") != 0 && logo.hasAlphaChannel()) {
        // Transparent parts would turn black in a format without transparency.
        picture = QImage(logo.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, logo);
    }
    // QSaveFile writes to a temporary file; the target is replaced only by commit, and a discarded
    // QSaveFile leaves an existing file untouched.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QImageWriter writer(&file, format);
        if (qstrcmp(format, "jpeg") == 0) writer.setQuality(90);
        ok = writer.write(picture);
        if (!ok) qWarning().noquote() << "logo:" << path << writer.errorString();
        // commit is attempted only after a successful write, so a failed encoding never replaces
        // the file.
        ok = ok && file.commit();
    }
    if (!ok) {
        qWarning().noquote() << "logo:" << path << file.errorString();
        if (error) *error = QStringLiteral("Impossibile salvare l'immagine %1.").arg(QFileInfo(path).fileName());
    }
    return ok;
}

QSize FitLogoSize(const QSize& picture, const QSize& box) {
    if (picture.isEmpty() || box.isEmpty()) return {};
    // 64-bit values keep the products of two int sizes from overflowing.
    const qint64 pw = picture.width(), ph = picture.height(), bw = box.width(), bh = box.height();
    // ph/pw < bh/bw without rounding.
    // A very thin picture keeps at least one pixel.
    if (ph * bw < bh * pw) return QSize(int(bw), int(std::max<qint64>(1, bw * ph / pw)));
    // Worked example: a 400×1000 picture in the same box. 1000×300 ≥ 200×400, so the height is 200
    // and the width is 200×400/1000 = 80.
    return QSize(int(std::max<qint64>(1, bh * pw / ph)), int(bh));
}

QImage ScaledLogo(const QImage& picture, const QSize& box) {
    const QSize size = FitLogoSize(picture.size(), box);
    if (size.isEmpty()) return {};
    // The aspect ratio is ignored here because the size already carries the picture's proportions,
    // apart from truncation.
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
