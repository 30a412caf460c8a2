#pragma once

// Stand-ins for the picture, scanner and password routines that are being
// written on their own branch. Every call of the windows goes through these
// few functions, so each is swapped for the real routine in one place.

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class Dataset;
class QWidget;

// One picture from a scanner or camera; nullopt when there is no device,
// the user cancelled, or the scan failed (a failure is reported by it).
std::optional<QImage> PendingAcquireImage(QWidget* parent);
// A picture file read by its content (PNG, JPEG, BMP); a null image when
// the file cannot be decoded.
QImage PendingLoadPicture(const QString& path);
// Saves as JPEG when the name ends in "jpg", otherwise as BMP or PNG by the
// name; false when the file cannot be written.
bool PendingSavePicture(const QImage& picture, const QString& path);
// The size a picture takes inside a box, its proportions kept.
QSize PendingFitInBox(const QSize& picture, const QSize& box);
// Puts the administrator password (empty: none) into the options row,
// in the form the start-up check reads.
void PendingSetAdministratorPassword(Dataset& options, const QString& password);
