#pragma once

#include "form.h"
#include "scanner.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;

// "Scelta dello scanner": which of several devices to use. OK gives
// modal result 1 and chosen() the device's name.
class TfrmSceltaScanner : public Form {
    Q_OBJECT
public:
    explicit TfrmSceltaScanner(const std::vector<ScanDevice>& devices, QWidget* parent = nullptr);

    QListWidget* lstDispositivi = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAnnulla = nullptr;

    QString chosen() const;
    void FormActivate() override;
};

// "Acquisizione immagine": the device's resolution and mode, then one scan
// on a worker thread with its progress; "Annulla" cancels the scan (or,
// before it starts, the acquisition).
class TfrmAcquisizione : public Form {
    Q_OBJECT
public:
    TfrmAcquisizione(const ScanDevice& device, const ScanChoices& choices, QWidget* parent = nullptr);
    ~TfrmAcquisizione() override;

    QLabel* lblDispositivo = nullptr;
    QComboBox* cmbRisoluzione = nullptr;
    QComboBox* cmbModalita = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnAcquisisci = nullptr;
    QPushButton* btnAnnulla = nullptr;

    // Cancelled until a scan has ended.
    const ScanResult& result() const { return result_; }
    bool scanning() const { return worker_ != nullptr; }

    void FormActivate() override;
    bool FormCloseQuery() override;

    void btnAcquisisciClick();
    void btnAnnullaClick();

private:
    void scanFinished();

    QString device_;
    ScanResult result_;
    std::atomic_bool cancel_ = false;
    QThread* worker_ = nullptr;
};

// The Italian name of a SANE scan mode ("Color" -> "A colori").
QString ScanModeLabel(const QString& mode);

// One picture from a scanner or camera for the company logo. With several
// devices the user chooses once; the choice is kept on this computer and
// used again while the device is there. No device, a cancelled choice or
// scan, or a device that does not start: a null image and no message. A
// device that stops in the middle of the scan is reported.
QImage AcquireImage();
