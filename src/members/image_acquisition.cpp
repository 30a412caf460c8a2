/*
 * Gets one image from a scanner or camera. AcquireImage lists the devices under a wait cursor. It
 * takes the only device or the one stored in the user's settings; otherwise it asks through
 * TfrmSceltaScanner and stores the answer. It then reads the device's resolutions and modes and
 * shows TfrmAcquisizione. That window runs Scan on a QThread it owns, shares an atomic cancel flag
 * with it and sends progress to the bar through queued calls. When the thread finishes,
 * scanFinished closes the window, and AcquireImage turns its ScanResult into an image, a reported
 * failure or a null image.
 */
#include "image_acquisition.h"
#include "form.h"

#include "dialogs.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The device chosen once is a setting of this computer (its name depends on
// where the device is plugged in), so it is kept in the user's settings
// file rather than in the shared archive.
const char* const kDefaultDeviceKey = "Acquisizione/Dispositivo";

// The stretch pushes the pair of buttons to the right edge of the row.
QHBoxLayout* ButtonRow(QPushButton* first, QPushButton* second) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

// autoDefault is off, so a button does not take Enter just because it has focus; only the one
// given setDefault does.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Modes missing from the table are shown as they come: "Gray" gives "Scala di grigi", but a mode
// "X" stays "X". Lineart and Binary share one label.
QString ScanModeLabel(const QString& mode) {
    static const QHash<QString, QString> labels = {
        {"Color", "A colori"},        {"Gray", "Scala di grigi"}, {"Lineart", "Bianco e nero"},
        {"Halftone", "Retinatura"},   {"Binary", "Bianco e nero"}, {"True Gray", "Scala di grigi"},
    };
    return labels.value(mode, mode);
}

TfrmSceltaScanner::TfrmSceltaScanner(const std::vector<ScanDevice>& devices, QWidget* parent)
    : Form(QStringLiteral("TfrmSceltaScanner"), QStringLiteral("frmSceltaScanner"),
           QStringLiteral("Scelta dello scanner"), 0, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Scegli lo scanner o la fotocamera da usare:"), this);
    layout->addWidget(label);
    lstDispositivi = new QListWidget(this);
    lstDispositivi->setObjectName(QStringLiteral("lstDispositivi"));
    for (const ScanDevice& d : devices) {
        // Each row shows the device's label and keeps its name in UserRole, which chosen()
        // returns.
        auto* item = new QListWidgetItem(d.label(), lstDispositivi);
        item->setData(Qt::UserRole, d.name);
    }
    // The first device starts selected. With an empty list there is no current row, so OK gives
    // modal result 0.
    lstDispositivi->setCurrentRow(0);
    label->setBuddy(lstDispositivi);
    layout->addWidget(lstDispositivi);
    btnOk = Button(this, "btnOk", QStringLiteral("OK"));
    btnOk->setDefault(true);
    btnAnnulla = Button(this, "btnAnnulla", QStringLiteral("Annulla"));
    layout->addLayout(ButtonRow(btnOk, btnAnnulla));
    // OK and a double click both close the window; the modal result is 1 only when a row is
    // current.
    auto accept = [this] {
        setModalResult(lstDispositivi->currentItem() ? 1 : 0);
        close();
    };
    connect(btnOk, &QPushButton::clicked, this, accept);
    connect(lstDispositivi, &QListWidget::itemDoubleClicked, this, accept);
    OnClick(btnAnnulla, this, [this] {
        setModalResult(0);
        close();
    });
    resize(420, 260);
}

QString TfrmSceltaScanner::chosen() const {
    const QListWidgetItem* item = lstDispositivi->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TfrmSceltaScanner::FormActivate() { lstDispositivi->setFocus(); }

TfrmAcquisizione::TfrmAcquisizione(const ScanDevice& device, const ScanChoices& choices, QWidget* parent)
    : Form(QStringLiteral("TfrmAcquisizione"), QStringLiteral("frmAcquisizione"),
           QStringLiteral("Acquisizione immagine"), 0, parent),
      device_(device.name) {
    // The result starts as Cancelled, so closing the window before any scan reports a
    // cancellation.
    result_.status = ScanResult::Status::Cancelled;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblDispositivo = new QLabel(device.label(), this);
    lblDispositivo->setObjectName(QStringLiteral("lblDispositivo"));
    form->addRow(QStringLiteral("Dispositivo"), lblDispositivo);

    cmbRisoluzione = new QComboBox(this);
    cmbRisoluzione->setObjectName(QStringLiteral("cmbRisoluzione"));
    // Each item keeps its dpi as data. findData selects the device's current resolution; a value
    // not in the list gives index -1, so nothing is shown.
    for (int dpi : choices.resolutions) cmbRisoluzione->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    cmbRisoluzione->setCurrentIndex(cmbRisoluzione->findData(choices.resolution));
    // With a single choice the box is disabled, and FormActivate then gives focus to Acquisisci.
    cmbRisoluzione->setEnabled(cmbRisoluzione->count() > 1);
    form->addRow(QStringLiteral("Risoluzione"), cmbRisoluzione);

    cmbModalita = new QComboBox(this);
    cmbModalita->setObjectName(QStringLiteral("cmbModalita"));
    for (const QString& mode : choices.modes) cmbModalita->addItem(ScanModeLabel(mode), mode);
    cmbModalita->setCurrentIndex(cmbModalita->findData(choices.mode));
    cmbModalita->setEnabled(cmbModalita->count() > 1);
    form->addRow(QStringLiteral("Modalità"), cmbModalita);
    layout->addLayout(form);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);

    btnAcquisisci = Button(this, "btnAcquisisci", QStringLiteral("Acquisisci"));
    btnAcquisisci->setDefault(true);
    btnAnnulla = Button(this, "btnAnnulla", QStringLiteral("Annulla"));
    layout->addLayout(ButtonRow(btnAcquisisci, btnAnnulla));
    connect(btnAcquisisci, &QPushButton::clicked, this, &TfrmAcquisizione::btnAcquisisciClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAcquisizione::btnAnnullaClick);
    resize(420, 200);
}

TfrmAcquisizione::~TfrmAcquisizione() {
    // The worker is a child of the window: it must have ended before both go.
    if (worker_) {
        cancel_ = true;
        // cancel_ is raised before wait(), so a Scan still running can stop and the wait can end.
        worker_->wait();
    }
}

void TfrmAcquisizione::FormActivate() {
    if (cmbRisoluzione->isEnabled()) cmbRisoluzione->setFocus();
    else btnAcquisisci->setFocus();
}

void TfrmAcquisizione::btnAcquisisciClick() {
    // A second click while a scan is running is ignored.
    if (worker_) return;
    ScanSettings settings;
    settings.resolution = cmbRisoluzione->currentData().toInt();
    settings.mode = cmbModalita->currentData().toString();
    // These stay disabled for the rest of the window's life, because the window closes when the
    // scan ends.
    cmbRisoluzione->setEnabled(false);
    cmbModalita->setEnabled(false);
    btnAcquisisci->setEnabled(false);
    cancel_ = false;
    const QString device = device_;
    worker_ = QThread::create([this, device, settings] {
        // Only the worker writes result_ while it runs; the GUI thread reads it after the thread
        // has finished.
        result_ = Scan(device, settings, cancel_, [this](int percent) {
            // Progress arrives on the worker thread, so the bar is set through a queued call that
            // runs on the bar's own thread.
            QMetaObject::invokeMethod(ProgressBar1, [bar = ProgressBar1, percent] { bar->setValue(percent); },
                                      Qt::QueuedConnection);
        });
    });
    worker_->setParent(this);
    // The connection is queued so scanFinished runs on the window's thread, where it can wait,
    // delete the thread and close.
    connect(worker_, &QThread::finished, this, &TfrmAcquisizione::scanFinished, Qt::QueuedConnection);
    worker_->start();
}

void TfrmAcquisizione::btnAnnullaClick() {
    if (worker_) {
        // The window closes once the device has stopped.
        cancel_ = true;
        // The close itself comes later, from scanFinished.
        btnAnnulla->setEnabled(false);
        return;
    }
    // Before any scan, the result is reset to Cancelled with no detail, so AcquireImage logs
    // nothing.
    result_ = {};
    result_.status = ScanResult::Status::Cancelled;
    close();
}

bool TfrmAcquisizione::FormCloseQuery() {
    if (!worker_) return true;
    // Closed from the title bar while scanning: stop first, close afterwards.
    cancel_ = true;
    btnAnnulla->setEnabled(false);
    // Refusing the close keeps the window and its worker alive until scanFinished closes it again
    // with worker_ null.
    return false;
}

void TfrmAcquisizione::scanFinished() {
    // wait() makes sure the thread has fully ended before deleteLater. Setting worker_ to null
    // lets the close below pass FormCloseQuery.
    worker_->wait();
    worker_->deleteLater();
    worker_ = nullptr;
    close();
}

QImage AcquireImage() {
    // The cursor is restored before any dialog can appear.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<ScanDevice> devices = ScanDevices();
    QGuiApplication::restoreOverrideCursor();
    if (devices.empty()) return {};

    QSettings settings(QStringLiteral("Quorvix"), QStringLiteral("Quorvix"));
    // A single device is used without asking. Otherwise the stored name is looked up; if that
    // device is gone, the chooser opens.
    const ScanDevice* device = devices.size() == 1 ? &devices.front() : nullptr;
    const QString stored = settings.value(QLatin1String(kDefaultDeviceKey)).toString();
    for (const ScanDevice& d : devices)
        if (!device && d.name == stored) device = &d;
    if (!device) {
        TfrmSceltaScanner chooser(devices);
        if (dialogs().showModal(chooser) != 1) return {};
        // The chosen name is matched back to its device, and the choice is stored for the next
        // acquisition.
        for (const ScanDevice& d : devices)
            if (d.name == chooser.chosen()) device = &d;
        if (!device) return {};
        settings.setValue(QLatin1String(kDefaultDeviceKey), device->name);
    }

    const ScanChoices choices = ScanDeviceChoices(device->name);
    // When the device's choices cannot be read, the acquisition ends with no message.
    if (!choices.ok) return {};
    TfrmAcquisizione window(*device, choices);
    dialogs().showModal(window);
    const ScanResult& r = window.result();
    // Only Done gives an image. Failed is logged and told to the user. Any other status is logged
    // only when it carries a detail.
    switch (r.status) {
    case ScanResult::Status::Done: return r.image;
    case ScanResult::Status::Failed:
        qWarning().noquote() << "acquisizione:" << device->name << r.detail;
        dialogs().message(QStringLiteral("L'acquisizione si è interrotta: controllare lo scanner e riprovare."),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        return {};
    default:
        if (!r.detail.isEmpty()) qWarning().noquote() << "acquisizione:" << device->name << r.detail;
        return {};
    }
}
