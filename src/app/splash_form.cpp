/*
 * The splash window: a framed panel with a drawn ring, the title and a loading line, centred on
 * the primary screen. FormActivate checks for printers and, when there are none, warns the user
 * and raises a flag; the caller reads it through terminateRequested() and ends start-up.
 */
#include "splash_form.h"

#include "dialogs.h"
#include "system.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

// Set by Startup while its splash window exists, and cleared again in its destructor.
TSplashForm* SplashForm = nullptr;

namespace {

// The 150 x 105 picture of the panel, drawn rather than shipped as a file.
QPixmap SplashPicture() {
    QPixmap picture(150, 105);
    picture.fill(QColor(245, 240, 250));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 0, 128));
    // The outer disc is 60 across at (45, 22), centred on (75, 52) of the 150 x 105 picture.
    painter.drawEllipse(QRectF(45, 22, 60, 60));
    // The inner 30-wide disc has the same centre and is filled with the background colour, which
    // leaves a purple ring 15 pixels wide.
    painter.setBrush(QColor(245, 240, 250));
    painter.drawEllipse(QRectF(60, 37, 30, 30));
    return picture;
}

}  // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : Form(QStringLiteral("TSplashForm"), QStringLiteral("SplashForm"), QStringLiteral("Quorvix"), 0, parent) {
    // No title-bar buttons.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(SplashPicture());
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    auto* title = new QLabel(QStringLiteral("Quorvix"), panel);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: purple;"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* rule = new QFrame(panel);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);

    auto* loading = new QLabel(QStringLiteral("sto Caricando..."), panel);
    loading->setObjectName(QStringLiteral("Label2"));
    loading->setAlignment(Qt::AlignCenter);
    layout->addWidget(loading);

    // Sizing comes first so that rect() already has the final size when it is used for centring.
    adjustSize();
    // With no primary screen the window stays where it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::FormActivate() {
    // One installed printer is enough, and the flag then stays false.
    if (!system().printers().isEmpty()) return;
    dialogs().message(QStringLiteral("Attenzione per poter utilizzare il Software è nessario che ci sia installata almeno "
                                     "una stampante sul computer corrente!!"),
                      QStringLiteral("Messaggio di avviso!!"));
    // The window does not end the program itself: Startup::begin reads this flag right after
    // activation, closes the splash and returns NoPrinter.
    terminateRequested_ = true;
}
