#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QLockFile;

// The report runner's own PDF output: always offered as a printer, so a
// workstation without print queues can still start and print to files.
inline const QString PdfPrinterName = QStringLiteral("Stampa su PDF");

// What the program asks of the operating system. The program reaches it
// through system(); tests install a fake that records every call.
class System {
public:
    virtual ~System();

    // This computer's name; empty when it cannot be read.
    virtual QString computerName() = 0;
    // Installed print queues followed by PdfPrinterName; never empty.
    virtual QStringList printers() = 0;
    // The desktop's "open" for a file, a folder, an http(s) address or a
    // "mailto:" link. False when it is known to have failed.
    virtual bool open(const QString& target) = 0;
    // Starts a program without waiting for it; false when it cannot start.
    virtual bool startProgram(const QString& path, const QStringList& args = {}) = 0;
    // Takes the per-user lock called name and holds it for the life of the
    // process; false when another running copy holds it.
    virtual bool acquireSingleInstance(const QString& name) = 0;
    virtual QString tempFolder() = 0;
    // Asks another program's top-level window to close; false when it cannot.
    virtual bool closeWindowByTitle(const QString& title) = 0;
};

// The installed system; LinuxSystem unless setSystem installed another.
System& system();
// nullptr restores the default.
void setSystem(System* system);

class LinuxSystem : public System {
public:
    // lockFolder: where single-instance locks live; empty means the user's
    // runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
    explicit LinuxSystem(QString lockFolder = {});
    ~LinuxSystem() override;

    QString computerName() override;
    QStringList printers() override;
    bool open(const QString& target) override;
    bool startProgram(const QString& path, const QStringList& args = {}) override;
    bool acquireSingleInstance(const QString& name) override;
    QString tempFolder() override;
    bool closeWindowByTitle(const QString& title) override;

    // The lock file used for name.
    QString lockFilePath(const QString& name) const;

private:
    QString lockFolder_;
    std::map<QString, std::unique_ptr<QLockFile>> locks_;
};
