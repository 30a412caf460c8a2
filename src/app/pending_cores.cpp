/*
 * Picture and password helpers for the windows: pictures are read by their content, saved in a
 * format picked from the file name, and fitted into boxes; a password is written into the options
 * row.
 */
#include "pending_cores.h"

#include "dataset.h"

#include <QImageReader>

std::optional<QImage> PendingAcquireImage(QWidget*) { return std::nullopt; }

QImage PendingLoadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool PendingSavePicture(const QImage& picture, const QString& path) {
    const QString lower = path.toLower();
    // Case is ignored: "Foto.JPG" is saved as JPG, "x.png" as PNG, and any other name, such as
    // "x.tif", as BMP.
    const char* format = lower.endsWith(QLatin1String("jpg")) ? "JPG" : lower.endsWith(QLatin1String("png")) ? "PNG" : "BMP";
    return picture.save(path, format);
}

QSize PendingFitInBox(const QSize& picture, const QSize& box) { return picture.scaled(box, Qt::KeepAspectRatio); }

void PendingSetAdministratorPassword(Dataset& options, const QString& password) {
    options.edit();
    // An empty password is stored as a null variant rather than an empty string.
    options.setField(QStringLiteral("PasswordAmministratore"), password.isEmpty() ? QVariant() : QVariant(password));
}
