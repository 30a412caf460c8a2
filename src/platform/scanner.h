#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// Scanners and cameras through SANE. Every call opens SANE for its own
// duration (so a changed configuration is read again) and calls never
// overlap: SANE is not meant to be used from two threads at once.

struct ScanDevice {
    QString name;  // what SANE opens the device by
    QString vendor;
    QString model;
    QString type;
    // "Vendor Model (name)", for a list shown to the user.
    QString label() const;
};

// Every device SANE finds; empty when there is none or SANE cannot start.
std::vector<ScanDevice> ScanDevices();

// The settings a device offers for resolution and mode. Empty lists when
// the device has no such option; ok is false when it cannot be opened.
struct ScanChoices {
    bool ok = false;
    QList<int> resolutions;  // dots per inch, ascending
    int resolution = 0;      // the device's current value
    QStringList modes;       // SANE's names: "Color", "Gray", "Lineart"...
    QString mode;
};
ScanChoices ScanDeviceChoices(const QString& device);

struct ScanSettings {
    int resolution = 0;  // 0 keeps the device's value
    QString mode;        // "" keeps the device's value
};

struct ScanResult {
    enum class Status {
        Done,
        Cancelled,   // by the user, or by the device's own button
        NotStarted,  // could not open or start the device: nothing was scanned
        Failed,      // the device stopped in the middle of the scan
    };
    Status status = Status::NotStarted;
    QImage image;
    QString detail;  // SANE's description of the failure, for the log
};

// Scans one image. Meant for a worker thread: progress (0 to 100) is called
// on that thread, and setting cancel stops the scan at the next block read.
ScanResult Scan(const QString& device, const ScanSettings& settings, const std::atomic_bool& cancel,
                const std::function<void(int percent)>& progress = {});
