#pragma once

#include "system.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A System that answers what the test configures and records every request.
// Installs itself for its lifetime and restores the previous one after.
class FakeSystem : public System {
public:
    struct StartedProgram {
        QString path;
        QStringList args;
    };

    FakeSystem();
    ~FakeSystem() override;
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // Answers; the defaults are a working workstation with the PDF printer
    // and its own empty temporary folder.
    void setComputerName(const QString& name) { computerName_ = name; }
    void setPrinters(const QStringList& printers) { printers_ = printers; }
    void setSingleInstanceAvailable(bool available) { singleInstanceAvailable_ = available; }
    void setTempFolder(const QString& folder) { tempFolder_ = folder; }
    // What open, startProgram and closeWindowByTitle return.
    void setOpenResult(bool ok) { openResult_ = ok; }
    void setStartResult(bool ok) { startResult_ = ok; }
    void setCloseWindowResult(bool ok) { closeWindowResult_ = ok; }

    // Requests, in the order they were made.
    const QStringList& opened() const { return opened_; }
    const QList<StartedProgram>& started() const { return started_; }
    // Lets the event loop run until `count` programs were started (the print
    // runner starts from a timer), or two seconds passed.
    const QList<StartedProgram>& waitForStarted(qsizetype count);
    const QStringList& closedWindowTitles() const { return closedWindowTitles_; }
    const QStringList& singleInstanceNames() const { return singleInstanceNames_; }

    QString computerName() override { return computerName_; }
    QStringList printers() override { return printers_; }
    bool open(const QString& target) override;
    bool startProgram(const QString& path, const QStringList& args = {}) override;
    bool acquireSingleInstance(const QString& name) override;
    QString tempFolder() override { return tempFolder_; }
    bool closeWindowByTitle(const QString& title) override;

private:
    System* previous_;
    QTemporaryDir ownTemp_;
    QString computerName_ = QStringLiteral("PC-PROVA");
    QStringList printers_{PdfPrinterName};
    bool singleInstanceAvailable_ = true;
    QString tempFolder_;
    bool openResult_ = true;
    bool startResult_ = true;
    bool closeWindowResult_ = false;

    QStringList opened_;
    QList<StartedProgram> started_;
    QStringList closedWindowTitles_;
    QStringList singleInstanceNames_;
};
