#include "startup.h"

#include "database_error.h"
#include "dialogs.h"
#include "main_window.h"
#include "form_db.h"
#include "italian.h"
#include "log.h"
#include "program.h"
#include "splash_form.h"
#include "system.h"

#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QLocale>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

QString DataFolder;

Startup::Startup(QString programFolder, QString dataFolder)
    : programFolder_(std::move(programFolder)), dataFolder_(std::move(dataFolder)) {}

Startup::~Startup() {
    program_.reset();
    splash_.reset();
    SplashForm = nullptr;
    DataFolder.clear();
}

Startup::Outcome Startup::begin() {
    if (!system().acquireSingleInstance(QStringLiteral("Quorvix"))) {
        dialogs().message(QStringLiteral("Quorvix e' già in esecuzione"), QStringLiteral("Messaggio di Avviso !"));
        return Outcome::AlreadyRunning;
    }

    // Visible while the windows are being created.
    splash_ = std::make_unique<TSplashForm>();
    SplashForm = splash_.get();
    splash_->show();
    splash_->repaint();
    splash_->FormActivate();
    if (splash_->terminateRequested()) {
        splash_->close();
        return Outcome::NoPrinter;
    }

    QApplication::setApplicationName(QStringLiteral("Quorvix"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvix/icons/quorvix.png")));
    // Desktops match the program's windows to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvix"));
    DataFolder = dataFolder_.isEmpty() ? ChooseDataFolder(programFolder_) : dataFolder_;
    program_ = std::make_unique<Program>(programFolder_);
    form_DB->FormCreate(system().computerName(), QDir(programFolder_).filePath(QStringLiteral("Quorvix")));

    splash_->hide();
    splash_->close();

    Form1->show();
    // The first activation runs the start-up sequence once the message loop
    // runs, after every window exists.
    QMetaObject::invokeMethod(
        Form1, [] { Form1->FormActivate(); }, Qt::QueuedConnection);
    return Outcome::Running;
}

int Startup::run() {
    QApplication::exec();
    // The entry point always reports success.
    return 0;
}

namespace {

// Shows an exception that escapes an event handler the way the program
// shows every error, and goes on with the message loop.
class QuorvixApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            ShowException(std::runtime_error(""));
        }
        return false;
    }
};

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// A termination request from the session (log-out, shutdown, kill) ends the
// program the way "Esci" does: the connection is closed before the end.
void HandleTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        if (Form1) Form1->btnEsciClick();
        else QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int RunProgram(int argc, char** argv) {
    QuorvixApplication app(argc, argv);
    StartItalianProgram(QStringLiteral("Quorvix"));
    try {
        Startup startup(QCoreApplication::applicationDirPath());
        if (startup.begin() != Startup::Outcome::Running) return 0;
        HandleTerminationSignals();
        return startup.run();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error(""));
    }
    return 0;
}
