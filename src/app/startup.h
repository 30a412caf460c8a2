#pragma once

#include "archive_location.h"
#include "conventions.h"

#include <QString>

#include <exception>
#include <memory>

class Program;
class TSplashForm;

// Where percorso.txt and the default archive live: the program folder, or
// the per-user data folder when the program folder cannot be written (an
// installed copy). Empty means the program folder.
extern QString DataFolder;


// The start-up of the program in its steps, so that they can run in a test.
class Startup {
public:
    enum class Outcome { Running, AlreadyRunning, NoPrinter };

    // dataFolder: where percorso.txt and the default archive go; empty
    // chooses it with ChooseDataFolder.
    explicit Startup(QString programFolder, QString dataFolder = {});
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The single-instance test, the splash window with its printer check,
    // every window of the program and the main window shown, whose first
    // activation runs once the message loop runs. Nothing of the program
    // is created, and no database touched, unless the result is Running.
    Outcome begin();
    // The message loop, until the program ends.
    int run();

    Program* program() const { return program_.get(); }

private:
    QString programFolder_;
    QString dataFolder_;
    std::unique_ptr<TSplashForm> splash_;
    std::unique_ptr<Program> program_;
};

// The whole entry point: the application object, Italian formats, the
// start-up, the message loop, and the display of an exception that escapes.
int RunProgram(int argc, char** argv);
