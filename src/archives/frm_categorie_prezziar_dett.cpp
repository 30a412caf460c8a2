#include "frm_categorie_prezziar_dett.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "form_db.h"
#include "helpers.h"
#include "system.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

TfrmCategoriePrezziarDett::TfrmCategoriePrezziarDett(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmCategoriePrezziarDett"), form_DB->TableCategoriePrezziar, parent) {
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"},
    });

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    addRow(QStringLiteral("Categoria superiore"), {ComboBox1});
    InputBehaviour::Options keys;
    keys.navigate = false;  // the arrows choose items here
    keys.onUserChange = [this] { markModified(); };
    keys.onKey = [this](int key) {
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            ComboBox1->setCurrentIndex(0);
            markModified();
            return true;
        }
        // Typing opens the list, where the typed letters find the item.
        if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis && !ComboBox1->view()->isVisible())
            ComboBox1->showPopup();
        return false;
    };
    InputBehaviour::install(ComboBox1, keys);
    connect(ComboBox1, &QComboBox::activated, this, [this] { markModified(); });

    addInputs({{.control = "DBEdit16", .label = "Immagine", .column = "Immagine"}});
    Button4 = new QPushButton(QStringLiteral("Trova"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    addBeside(QStringLiteral("DBEdit16"), {Button4});
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(240, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    btnImmagine = new QPushButton(QStringLiteral("Immagine"), this);
    btnImmagine->setObjectName(QStringLiteral("btnImmagine"));
    btnImmagine->hide();
    connect(btnImmagine, &QPushButton::clicked, this, [this] { btnImmagineClick(); });
    addRow(QString(), {Image1, btnImmagine});
}

void TfrmCategoriePrezziarDett::FormActivate() {
    // Another row's list must never stay in the box.
    ComboBox1->clear();
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    const qint64 id = ds.field(QStringLiteral("Id")).toLongLong();
    if (id <= 0) return;
    ComboBox1->addItem(QString());
    const QueryResult others = form_DB->Connessione.query(
        QStringLiteral("SELECT * from PrezziarCategorie WHERE Id <> ") + QString::number(id) +
        QStringLiteral(" order by Descrizione"));
    for (int r = 0; r < others.rows.size(); ++r) ComboBox1->addItem(others.value(r, QStringLiteral("Descrizione")).toString());
    int chosen = 0;
    const qint64 parentId = ds.field(QStringLiteral("parent_id")).toLongLong();
    if (parentId > 0) {
        for (int r = 0; r < others.rows.size(); ++r) {
            if (others.value(r, QStringLiteral("Id")).toLongLong() != parentId) continue;
            chosen = qMax(0, ComboBox1->findText(others.value(r, QStringLiteral("Descrizione")).toString(),
                                                 Qt::MatchFixedString | Qt::MatchCaseSensitive));
            break;
        }
    }
    ComboBox1->setCurrentIndex(chosen);
}

void TfrmCategoriePrezziarDett::beforeStore() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    ds.edit();
    const QString text = ComboBox1->currentText();
    QVariant parent;
    if (!text.isEmpty()) {
        // The category itself is left out: a namesake of its own must not
        // make it its own higher category.
        const QueryResult found = form_DB->Connessione.query(
            QStringLiteral("SELECT * from PrezziarCategorie WHERE Descrizione ='") + QuoteSql(text) +
            QStringLiteral("' and Id <> ") + QString::number(ds.field(QStringLiteral("Id")).toLongLong()));
        if (!found.isEmpty()) parent = found.value(0, QStringLiteral("Id"));
    }
    ds.setField(QStringLiteral("parent_id"), parent);
}

void TfrmCategoriePrezziarDett::showPicture(const QImage& picture) {
    picture_ = picture;
    if (picture.isNull()) {
        QPixmap blank(Image1->size());
        blank.fill(Qt::white);
        Image1->setPixmap(blank);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture).scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

const QImage& TfrmCategoriePrezziarDett::picture() const { return picture_; }

namespace {

// Whatever the file's name says, its content decides how it is read.
QImage ReadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

void TfrmCategoriePrezziarDett::Button4Click() {
    const QString name = dialogs().choosePicture(QString(), QString());
    if (name.isEmpty()) return;
    showPicture(ReadPicture(name));
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    ds.edit();
    ds.setField(QStringLiteral("Immagine"), name);
    markModified();
}

void TfrmCategoriePrezziarDett::btnImmagineClick() {
    showPicture(QImage());
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.isNull(QStringLiteral("Immagine"))) return;
    // Paths have no drive letter here: the stored path is used as it is.
    const QString path = ds.field(QStringLiteral("Immagine")).toString();
    if (QFileInfo(path).isFile()) showPicture(ReadPicture(path));
}

void TfrmCategoriePrezziarDett::Image1Click() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    const QString path = ds.field(QStringLiteral("Immagine")).toString();
    if (!path.isEmpty() && QFileInfo::exists(path)) system().open(path);
}

bool TfrmCategoriePrezziarDett::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1Click();
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}
