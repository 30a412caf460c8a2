/*
 * Shows a picture held as encoded bytes in a dataset field. The DataLink calls load to decode the
 * field's bytes into picture_ and repaint. When bound, setPicture encodes the picture to PNG and
 * writes it through the link instead of setting picture_ directly.
 */
#include "db_image.h"

#include "dataset.h"

#include <QBuffer>
#include <QPainter>

DBImage::DBImage(QWidget* parent) : QLabel(parent), link_(this, [this] { load(); }) {
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
}

void DBImage::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }

QByteArray DBImage::PngBytes(const QImage& picture) {
    // A null picture gives empty bytes; setPicture writes a null variant for it instead.
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

void DBImage::setPicture(const QImage& picture) {
    if (!link_.dataset()) {
        // Unbound, the picture is kept only in the control and nothing is written.
        picture_ = picture;
        update();
        return;
    }
    link_.setValue(picture.isNull() ? QVariant() : QVariant(PngBytes(picture)));
}

void DBImage::clear() { setPicture(QImage()); }

void DBImage::setProportional(bool on) {
    proportional_ = on;
    update();
}

void DBImage::load() {
    if (!link_.dataset()) return;
    const QVariant value = link_.value();
    // Reset first, so a null field or bytes no format decodes leave the control blank instead of
    // showing the previous picture.
    picture_ = QImage();
    if (value.isValid() && !value.isNull()) picture_.loadFromData(value.toByteArray());
    update();
}

void DBImage::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the frame only: the picture is drawn here
    if (picture_.isNull()) return;
    QPainter painter(this);
    const QRect area = contentsRect();
    QSize size = picture_.size();
    // Fits either way: a 400×200 picture in a 100×100 area becomes 100×50, centred. Without
    // proportional the picture keeps its own size and is centred, clipped when larger.
    if (proportional_) size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}
