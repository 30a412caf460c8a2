#pragma once

#include "conventions.h"

#include <QString>
#include <vector>

class Form;
class THelpWindow;
class Tform_DB;

// The manual's start page (beside the program, or installed under the
// prefix); the help window opens the manual of its folder.
extern QString HelpFilePath;

// The whole program: form_DB and every window, created once in their fixed
// order and owned until the end. The process-wide pointers named after the
// windows point into it while it lives.
class Program {
public:
    explicit Program(const QString& programFolder);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Every window in creation order (form_DB, which has no window, excluded).
    const std::vector<Form*>& windows() const { return windows_; }
    Tform_DB* db() const { return db_; }
    // The manual's window, created at the first help request; null before.
    THelpWindow* helpWindow() const { return help_; }
    // "Aiuto" and F1: the manual at the page of a help context.
    void showHelp(int context);

private:
    void add(Form* window);
    void setOpeners();
    Tform_DB* db_ = nullptr;
    std::vector<Form*> windows_;
    THelpWindow* help_ = nullptr;
};
