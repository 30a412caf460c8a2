#include "system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <unistd.h>

System::~System() = default;

namespace {

System* installed = nullptr;

LinuxSystem& defaultSystem()
{
    static LinuxSystem instance;
    return instance;
}

// A scheme of two letters or more, so that "C:\..." stays a path.
bool hasUrlScheme(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

} // namespace

System& system()
{
    return installed ? *installed : defaultSystem();
}

void setSystem(System* system)
{
    installed = system;
}

LinuxSystem::LinuxSystem(QString lockFolder) : lockFolder_(std::move(lockFolder)) {}

LinuxSystem::~LinuxSystem() = default;

QString LinuxSystem::computerName()
{
    return QSysInfo::machineHostName();
}

QStringList LinuxSystem::printers()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (!names.contains(PdfPrinterName))
        names.append(PdfPrinterName);
    return names;
}

bool LinuxSystem::open(const QString& target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return false;
    if (hasUrlScheme(text))
        return QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode));
    // A bare web address, as typed in an address label.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode));
    const QFileInfo file(text);
    // The desktop reports a missing file only asynchronously, if at all.
    if (!file.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool LinuxSystem::startProgram(const QString& path, const QStringList& args)
{
    if (path.isEmpty())
        return false;
    // Programs beside this one (the report runner) find their files in their
    // own folder, whatever folder this program was started from.
    QString workingFolder;
    if (path.contains(QLatin1Char('/')))
        workingFolder = QFileInfo(path).absolutePath();
    return QProcess::startDetached(path, args, workingFolder);
}

QString LinuxSystem::lockFilePath(const QString& name) const
{
    QString folder = lockFolder_;
    QString fileName = name + QStringLiteral(".lock");
    if (folder.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
            folder = runtime;
        } else {
            // The temporary folder is shared by every user: the user id keeps
            // one user's copy from refusing another user's.
            folder = QDir::tempPath();
            fileName = QStringLiteral("%1-%2.lock").arg(name).arg(::getuid());
        }
    }
    return QDir(folder).filePath(fileName);
}

bool LinuxSystem::acquireSingleInstance(const QString& name)
{
    if (locks_.count(name))
        return true;
    auto lock = std::make_unique<QLockFile>(lockFilePath(name));
    // Held for the whole run: only a lock whose process is gone is stale,
    // never one that is merely old.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    locks_.emplace(name, std::move(lock));
    return true;
}

QString LinuxSystem::tempFolder()
{
    return QDir::tempPath();
}

bool LinuxSystem::closeWindowByTitle(const QString& title)
{
    // Only an X11 session with wmctrl installed can close another
    // program's window; elsewhere there is no portable way.
    if (title.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
    if (wmctrl.isEmpty())
        return false;
    QProcess process;
    process.start(wmctrl, {QStringLiteral("-F"), QStringLiteral("-c"), title});
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(500);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
