/*
 * Edits one service category: a required description, a higher category chosen in ComboBox1, and a
 * picture kept as a file path. FormActivate fills the box from a fresh child-to-parent map,
 * leaving out the row itself and every category below it. spdSalvaClick checks the choice again
 * against a newer map before the base save runs, and beforeStore writes the chosen key into
 * parent_id. The picture is read from the path into picture_ and shown scaled in Image1, and a
 * left click on Image1 opens the file on the desktop. A stored rename also rewrites the services'
 * copies of the description.
 */
#include "frm_categorie_prezziar_dett.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "form_db.h"
#include "service_references.h"
#include "helpers.h"
#include "system.h"

#include <QComboBox>
#include <QHash>
#include <QSet>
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
    // A rename reaches the services' copies of the description with the same write.
    setWrittenWithRow([this] { CopyDescriptionToServices(CategoryReference, *dataset()); },
                      [this] {
                          // Once the row is written, the open services dataset is brought in line
                          // with this category's new description, matched by its Id.
                          ShowServiceCopies(CategoryReference, dataset()->field(QStringLiteral("Id")).toLongLong(),
                                            dataset()->field(QStringLiteral("Descrizione")));
                      });

    // Each item's data is a category Id. Index 0 is an empty item with no data, which means no
    // higher category.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    addRow(QStringLiteral("Categoria superiore"), {ComboBox1});
    InputBehaviour::Options keys;
    keys.navigate = false;  // the arrows choose items here
    keys.onUserChange = [this] { markModified(); };
    // Backspace or Delete go back to the empty first item, which means no higher category, and
    // count as a change. For these two keys the handler returns true; for every other key it
    // returns false.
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
    // A choice made from the open list also counts as a change.
    connect(ComboBox1, &QComboBox::activated, this, [this] { markModified(); });

    addInputs({{.control = "DBEdit16", .label = "Immagine", .column = "Immagine"}});
    Button4 = new QPushButton(QStringLiteral("Trova"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    addBeside(QStringLiteral("DBEdit16"), {Button4});
    OnClick(Button4, this, [this] { Button4Click(); });

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture area has a fixed size of 240 by 180 pixels, and showPicture scales every picture
    // to fit it.
    Image1->setFixedSize(240, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so clicks on it are caught in eventFilter.
    Image1->installEventFilter(this);
    btnImmagine = new QPushButton(QStringLiteral("Immagine"), this);
    btnImmagine->setObjectName(QStringLiteral("btnImmagine"));
    // The button stays hidden; the list window calls btnImmagineClick directly.
    btnImmagine->hide();
    OnClick(btnImmagine, this, [this] { btnImmagineClick(); });
    addRow(QString(), {Image1, btnImmagine});
}

namespace {

// Every category's higher category, read fresh: another workstation may
// have moved one since the window opened.
QHash<qint64, qint64> HigherCategories() {
    // A null parent_id reads as 0 through toLongLong, so top-level categories map to 0, and that
    // value ends the upward walk in LiesWithin.
    QHash<qint64, qint64> parents;
    const QueryResult rows = form_DB->Connessione.query(QStringLiteral("SELECT Id, parent_id from PrezziarCategorie"));
    for (int r = 0; r < rows.rows.size(); ++r)
        parents.insert(rows.value(r, QStringLiteral("Id")).toLongLong(),
                       rows.value(r, QStringLiteral("parent_id")).toLongLong());
    return parents;
}

// True when `category` is `ancestor` or lies below it. Stops on a loop
// that older data may already hold.
bool LiesWithin(qint64 category, qint64 ancestor, const QHash<qint64, qint64>& parents) {
    QSet<qint64> seen;
    // Walks upward from `category`. With parents {5→3, 3→1, 1→0}, LiesWithin(5, 1) visits 5, 3 and
    // 1 and returns true. LiesWithin(5, 4) stops at 0 and returns false. In a loop such as 2→7→2,
    // the walk stops when 2 comes round again.
    for (qint64 c = category; c > 0 && !seen.contains(c); c = parents.value(c)) {
        if (c == ancestor) return true;
        seen.insert(c);
    }
    return false;
}

}  // namespace

void TfrmCategoriePrezziarDett::FormActivate() {
    // Another row's list must never stay in the box.
    ComboBox1->clear();
    Dataset& ds = *dataset();
    // With no row, or with an unsaved row whose Id is 0 or less, the box stays empty. currentData
    // then reads as 0, so beforeStore stores no higher category.
    if (!ds.isOpen() || ds.isEmpty()) return;
    const qint64 id = ds.field(QStringLiteral("Id")).toLongLong();
    if (id <= 0) return;
    ComboBox1->addItem(QString());
    // The category itself and those below it would close a loop.
    const QHash<qint64, qint64> parents = HigherCategories();
    const QueryResult all = form_DB->Connessione.query(
        QStringLiteral("SELECT Id, Descrizione from PrezziarCategorie order by Descrizione"));
    for (int r = 0; r < all.rows.size(); ++r) {
        const qint64 other = all.value(r, QStringLiteral("Id")).toLongLong();
        // LiesWithin(other, id) is true when `other` is this row or has this row as an ancestor,
        // so each such category is skipped.
        if (LiesWithin(other, id, parents)) continue;
        ComboBox1->addItem(all.value(r, QStringLiteral("Descrizione")).toString(), other);
    }
    // Chosen by key: two categories may share a description.
    const qint64 parentId = ds.field(QStringLiteral("parent_id")).toLongLong();
    // findData returns -1 when the stored parent is no longer offered, for example because it was
    // deleted or now lies below this row. qMax turns that into 0, the empty item.
    ComboBox1->setCurrentIndex(parentId > 0 ? qMax(0, ComboBox1->findData(parentId)) : 0);
}

void TfrmCategoriePrezziarDett::spdSalvaClick() {
    Dataset& ds = *dataset();
    // The empty item has no data, so `parent` is 0 and nothing needs checking.
    const qint64 parent = ComboBox1->currentData().toLongLong();
    // The box was filled when the window was activated, so the check runs against a fresh map.
    // Example: this row is 1, and category 3 has since been moved below 1. Choosing 3 would then
    // close a loop, so the save is refused.
    if (ds.isOpen() && !ds.isEmpty() && parent > 0 &&
        LiesWithin(parent, ds.field(QStringLiteral("Id")).toLongLong(), HigherCategories())) {
        dialogs().message(QStringLiteral("Una categoria non può stare sotto sé stessa né sotto una sua "
                                         "sottocategoria: scegli un'altra categoria superiore."),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        ComboBox1->setFocus(Qt::OtherFocusReason);
        // Tells callers that nothing was stored; the base save is not run.
        saveFailed = true;
        return;
    }
    RecordWindow::spdSalvaClick();
}

void TfrmCategoriePrezziarDett::beforeStore() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    ds.edit();
    const qint64 parent = ComboBox1->currentData().toLongLong();
    // A key of 0 or less is stored as null, not as 0.
    ds.setField(QStringLiteral("parent_id"), parent > 0 ? QVariant(parent) : QVariant());
}

void TfrmCategoriePrezziarDett::showPicture(const QImage& picture) {
    // Kept so that picture() returns what is shown, or a null image when nothing is shown.
    picture_ = picture;
    if (picture.isNull()) {
        // A null picture replaces whatever was shown before with a white area of the label's size.
        QPixmap blank(Image1->size());
        blank.fill(Qt::white);
        Image1->setPixmap(blank);
        return;
    }
    // Scaling keeps the aspect ratio: an 800×600 picture becomes 240×180, and a 600×600 picture
    // becomes 180×180.
    Image1->setPixmap(QPixmap::fromImage(picture).scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

const QImage& TfrmCategoriePrezziarDett::picture() const { return picture_; }

namespace {

// Whatever the file's name says, its content decides how it is read.
QImage ReadPicture(const QString& path) {
    QImageReader reader(path);
    // The image's own orientation metadata is applied, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    // On an unreadable file, read() returns a null image, and showPicture then shows the blank
    // area.
    return reader.read();
}

}  // namespace

void TfrmCategoriePrezziarDett::Button4Click() {
    // An empty name means the dialog was left without a choice, and nothing changes.
    const QString name = dialogs().choosePicture(QString(), QString());
    if (name.isEmpty()) return;
    // The picture is shown even when there is no row, but the path is stored only when a row
    // exists.
    showPicture(ReadPicture(name));
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    ds.edit();
    ds.setField(QStringLiteral("Immagine"), name);
    markModified();
}

void TfrmCategoriePrezziarDett::btnImmagineClick() {
    // The picture is cleared first, so a row without a picture, or with a missing file, does not
    // show the previous row's picture.
    showPicture(QImage());
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty() || ds.isNull(QStringLiteral("Immagine"))) return;
    // Paths have no drive letter here: the stored path is used as it is.
    const QString path = ds.field(QStringLiteral("Immagine")).toString();
    // isFile is false for a missing path and for a directory.
    if (QFileInfo(path).isFile()) showPicture(ReadPicture(path));
}

void TfrmCategoriePrezziarDett::Image1Click() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    const QString path = ds.field(QStringLiteral("Immagine")).toString();
    // Nothing happens for a row without a path or for a file that no longer exists.
    if (!path.isEmpty() && QFileInfo::exists(path)) OpenOnDesktop(path);
}

bool TfrmCategoriePrezziarDett::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts as a click. All other events go to the base filter.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1Click();
        // Returning true stops the event here.
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}
