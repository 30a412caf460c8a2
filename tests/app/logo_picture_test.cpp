// The logo's picture files: read by content, written by name, and the
// size an acquired picture takes in the logo box.
#include "logo_picture.h"

#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Left half red, right half blue: survives JPEG well enough to recognise.
QImage Sample(bool transparentCorner = false) {
    // A 40 by 20 picture with red at x 0 to 19 and blue at x 20 to 39. With transparentCorner the
    // top-left 5 by 5 pixels are fully transparent, which the save test uses to see whether alpha
    // is kept or flattened.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    if (transparentCorner)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

bool Near(QRgb a, QRgb b) {
    // Each colour channel may differ by less than 40, to allow for JPEG loss; alpha is not
    // compared.
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

QString Write(const QTemporaryDir& dir, const QString& name, const char* format) {
    // The format is passed explicitly, so the content can disagree with the extension in the name.
    const QString path = dir.filePath(name);
    EXPECT_TRUE(Sample().save(path, format)) << name.toStdString();
    return path;
}

QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // Raw bytes, for files that are broken or not pictures at all; the file is closed when f goes
    // out of scope at return.
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

}  // namespace

TEST(LogoPicture, ReadsPngJpegAndBmpByContent) {
    EnsureTestApplication();
    QTemporaryDir dir;
    // Pixels (2, 10) and (37, 10) below sample one point in each half of the picture.
    const QString files[] = {Write(dir, "logo.png", "PNG"), Write(dir, "logo.jpg", "JPEG"),
                             Write(dir, "logo.JPEG", "JPEG"), Write(dir, "logo.bmp", "BMP"),
                             // The content decides, not the name.
                             Write(dir, "foto.jpg", "PNG"), Write(dir, "senza_estensione", "BMP")};
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        const QImage image = LoadLogoPicture(path, &error);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(image.size(), QSize(40, 20));
        EXPECT_TRUE(Near(image.pixel(2, 10), qRgb(255, 0, 0)));
        EXPECT_TRUE(Near(image.pixel(37, 10), qRgb(0, 0, 255)));
    }
}

TEST(LogoPicture, BrokenOrOtherFilesAreNotValidPictures) {
    EnsureTestApplication();
    QTemporaryDir dir;
    QByteArray png;
    {
        // A whole PNG is read into memory so that its first half can make a truncated file.
        const QString path = Write(dir, "intero.png", "PNG");
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        png = f.readAll();
    }
    // Every entry must fail with the same "Immagine non valida": a truncated PNG, text, an empty
    // file, a PPM and a file that does not exist are all reported alike.
    const QString files[] = {
        WriteBytes(dir, "troncato.png", png.left(png.size() / 2)),
        WriteBytes(dir, "testo.jpg", "non sono una immagine"),
        WriteBytes(dir, "vuoto.bmp", ""),
        Write(dir, "immagine.png", "PPM"),  // a picture, but not one of the three kinds
        dir.filePath("manca.png"),
    };
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_TRUE(LoadLogoPicture(path, &error).isNull());
        EXPECT_EQ(error, "Immagine non valida");
    }
}

TEST(LogoPicture, SavedAsTheNameSays) {
    EnsureTestApplication();
    QTemporaryDir dir;
    struct Case {
        // format is the kind QImageReader finds in the written bytes, and transparency tells
        // whether that kind keeps alpha. Upper-case extensions count the same, and a name without
        // an extension is written as BMP.
        const char *name, *format;
        bool transparency;
    } cases[] = {
        {"logo.jpg", "jpeg", false}, {"LOGO.JPG", "jpeg", false}, {"logo.jpeg", "jpeg", false},
        {"logo.png", "png", true},   {"logo.bmp", "bmp", false},  {"LogoVado.bmp", "bmp", false},
        {"logo", "bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        QString error;
        // Sample(true) supplies the transparent corner that the checks below look at.
        ASSERT_TRUE(SaveLogoPicture(Sample(true), path, &error)) << error.toStdString();
        QImageReader reader(path);
        // Deciding by content makes the check see the bytes actually written, not the name.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), QSize(40, 20));
        EXPECT_TRUE(Near(back.pixel(37, 10), qRgb(0, 0, 255)));
        // Transparency kept where the format has it, white elsewhere (never black).
        if (c.transparency) EXPECT_EQ(qAlpha(back.pixel(1, 1)), 0);
        else EXPECT_TRUE(Near(back.pixel(1, 1), qRgb(255, 255, 255)));
    }

    QString error;
    // Saving into a folder that does not exist must fail, and the error names only the file, not
    // its folder.
    EXPECT_FALSE(SaveLogoPicture(Sample(), dir.filePath("manca/logo.png"), &error));
    EXPECT_EQ(error, "Impossibile salvare l'immagine logo.png.");
}

TEST(LogoPicture, AcquiredPictureFitsTheBox) {
    struct Case {
        // Each case gives a picture size, a box size and the size the picture must take inside the
        // box.
        QSize picture, box, fitted;
    } cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},  // flatter than the box: box width
        {{100, 200}, {100, 100}, {50, 100}},  // taller: box height
        {{200, 100}, {100, 50}, {100, 50}},   // same proportions
        {{7, 3}, {10, 10}, {10, 4}},          // 4.28 truncated
        {{3, 7}, {10, 10}, {4, 10}},
        {{20, 10}, {300, 200}, {300, 150}},   // small pictures grow
        {{5000, 1}, {100, 100}, {100, 1}},    // never thinner than a pixel
        {{0, 10}, {100, 100}, {}},
        {{10, 10}, {0, 100}, {}},
    };
    // For example, 7 by 3 in a 10 by 10 box is limited by the width, and the height 10 * 3 / 7 =
    // 4.28 is truncated to 4. In 5000 by 1 the height would round to zero and is raised to 1. A
    // zero side in either the picture or the box gives an empty QSize.
    for (const Case& c : cases) {
        EXPECT_EQ(FitLogoSize(c.picture, c.box), c.fitted) << c.picture.width() << "x" << c.picture.height();
    }
    // ScaledLogo follows the same fit: 40 by 20 in a 100 by 100 box gives 100 by 50, and x 90
    // falls in the blue half. A null image gives a null result.
    const QImage scaled = ScaledLogo(Sample(), QSize(100, 100));
    EXPECT_EQ(scaled.size(), QSize(100, 50));
    EXPECT_TRUE(Near(scaled.pixel(90, 25), qRgb(0, 0, 255)));
    EXPECT_TRUE(ScaledLogo(QImage(), QSize(100, 100)).isNull());
}
