#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The company logo's pictures: files read and written by the options
// window's logo commands.

// Reads a PNG, JPEG or BMP picture, recognised by its content whatever its
// extension says (".JPEG", a PNG named ".jpg"). A file that is none of
// them, or cannot be decoded, gives a null image and "Immagine non valida"
// in *error.
QImage LoadLogoPicture(const QString& path, QString* error = nullptr);

// Writes the logo as JPEG when the name ends in "jpg" or "jpeg", as PNG when
// it ends in "png", otherwise as a bitmap (BMP); letter case ignored.
// JPEG and BMP have no transparency: transparent parts become white. The
// file is replaced only once written; on failure false and an Italian
// sentence in *error.
bool SaveLogoPicture(const QImage& logo, const QString& path, QString* error = nullptr);

// The size an acquired picture takes in the logo box: as wide as the box
// when the picture is flatter than the box, otherwise as high, keeping its
// proportions (truncated to whole pixels, at least one; small pictures
// grow). Empty when either size is empty.
QSize FitLogoSize(const QSize& picture, const QSize& box);
// The picture drawn stretched to FitLogoSize.
QImage ScaledLogo(const QImage& picture, const QSize& box);
