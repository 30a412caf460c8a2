/*
 * Builds the about window: a toolbar with back and help buttons, a drawn picture beside the
 * program name and the maker's contact lines, and a read-only description below. The e-mail and
 * web labels are styled as links and watched by this window's event filter. The filter turns a
 * left-button release on either label into the matching click handler. The handlers pass the
 * address to the desktop, the e-mail one with a mailto: prefix.
 */
#include "frm_realizzazione.h"
#include "form.h"
#include "window_table.h"

#include "conventions.h"
#include "speed_button.h"
#include "system.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The picture is drawn in code, so the window needs no image file. On a transparent 96×96 square
// it paints a filled disc 80 pixels across, then a white disc 40 pixels across, both centred.
QPixmap MakerPicture() {
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 0, 128));
    painter.drawEllipse(QRectF(8, 8, 80, 80));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(28, 28, 40, 40));
    return picture;
}

}  // namespace

TfrmRealizzazione::TfrmRealizzazione(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmRealizzazione")), parent) {
    auto* outer = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    spdIndietro = NamedSpeedButton(this, "spdIndietro", QStringLiteral("Indietro"), QStringLiteral("Torna Indietro"));
    spdHelp = NamedSpeedButton(this, "spdHelp", QStringLiteral("Aiuto"));
    toolbar->addWidget(spdIndietro);
    toolbar->addWidget(spdHelp);
    toolbar->addStretch();
    outer->addLayout(toolbar);
    OnClick(spdIndietro, this, [this] { spdIndietroClick(); });
    OnClick(spdHelp, this, [this] { spdHelpClick(); });

    auto* body = new QHBoxLayout;
    auto* picture = MakeLabel(this, "Image1", QString());
    picture->setPixmap(MakerPicture());
    body->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    lblProgramma = MakeLabel(this, "lblProgramma", QStringLiteral("Programma Quorvix"));
    QFont big = lblProgramma->font();
    big.setPointSize(16);
    big.setBold(true);
    lblProgramma->setFont(big);
    lblAutore = MakeLabel(this, "lblAutore", MakerAuthorLine);
    lblTelefono = MakeLabel(this, "lblTelefono", MakerPhone);
    lblEmail = MakeLabel(this, "lblEmail", MakerEmail);
    lblSitoWeb = MakeLabel(this, "lblSitoWeb", MakerWebAddress);
    // A QLabel has no click signal, so the two link labels are watched through this window's event
    // filter instead.
    for (QLabel* link : {lblEmail, lblSitoWeb}) {
        link->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    for (QLabel* label : {lblProgramma, lblAutore, lblTelefono, lblEmail, lblSitoWeb}) texts->addWidget(label);
    body->addLayout(texts, 1);
    outer->addLayout(body);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Gestione di associati, servizi, scadenze e pagamenti, calendario, personale "
                                       "e avvisi.\nPer assistenza scrivere all'indirizzo e-mail indicato sopra."));
    Memo1->setMaximumHeight(90);
    outer->addWidget(Memo1);
    InputBehaviour::install(Memo1, {});
    resize(460, 300);
}

// The label's text is passed as shown, with no scheme added, and the desktop decides how to open
// it.
void TfrmRealizzazione::lblSitoWebClick() { OpenOnDesktop(lblSitoWeb->text()); }

void TfrmRealizzazione::lblEmailClick() { OpenOnDesktop(QStringLiteral("mailto:") + MakerEmail); }

bool TfrmRealizzazione::eventFilter(QObject* watched, QEvent* event) {
    // The action fires on the release of the left button, like a normal click; a press or another
    // button does nothing.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblSitoWeb) lblSitoWebClick();
        else if (watched == lblEmail) lblEmailClick();
    }
    // Every event, handled or not, still goes through Form::eventFilter, which decides whether it
    // is stopped.
    return Form::eventFilter(watched, event);
}
