#pragma once

#include "data_link.h"

#include <QImage>
#include <QLabel>

class Dataset;

// Picture stored as bytes (PNG, JPEG, BMP: whatever Qt reads) in a blob
// field, drawn scaled to fit with its proportions kept. setPicture stores
// PNG bytes; both setPicture and clear write the field at once and throw
// DatabaseError when there is no row to change.
class DBImage : public QLabel {
    Q_OBJECT

public:
    explicit DBImage(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    void clear();

    // Scale to the control's size keeping the proportions (default), or
    // draw at the picture's own size.
    void setProportional(bool on);
    bool proportional() const { return proportional_; }

    // PNG bytes of a picture, empty for a null picture.
    static QByteArray PngBytes(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    DataLink link_;
    QImage picture_;
    bool proportional_ = true;
};
