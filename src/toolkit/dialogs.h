#pragma once

#include <QColor>
#include <QString>

#include <optional>

class Form;

enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };
enum class MsgIcon { None, Information, Warning, Error, Question };

// Every dialog of the program goes through this seam, so that tests can
// script the user's answers. File filters are written in the program's own
// form, "Description|pattern;pattern|Description2|pattern2". A cancelled
// chooser returns "" (or nullopt for a colour).
class Dialogs {
public:
    virtual ~Dialogs();

    // An empty caption gives the plain message box titled with the
    // application's name.
    virtual MsgAnswer message(const QString& text, const QString& caption,
                              MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None) = 0;
    virtual QString openFile(const QString& title, const QString& filter, const QString& folder) = 0;
    virtual QString saveFile(const QString& title, const QString& filter, const QString& folder,
                             const QString& defaultName) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
    // An empty filter offers every picture format the program can read.
    virtual QString choosePicture(const QString& title, const QString& folder,
                                  const QString& filter = {}) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // Shows the window modally and returns its modal result once it closes.
    virtual int showModal(Form& form) = 0;
};

// The installed dialogs; QtDialogs unless setDialogs installed others.
Dialogs& dialogs();
// nullptr restores the default.
void setDialogs(Dialogs* dialogs);

// The program's filter text as a Qt name filter list
// ("Vcard|*.vcf" -> "Vcard (*.vcf)"); "" stays "" (every file).
QString QtFileFilter(const QString& filter);

// The Qt implementation: message boxes with Italian buttons, the file and
// colour dialogs, and a modal runner with its own event loop, so modal
// windows nest.
class QtDialogs : public Dialogs {
public:
    MsgAnswer message(const QString& text, const QString& caption, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder,
                     const QString& defaultName) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString choosePicture(const QString& title, const QString& folder, const QString& filter = {}) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    int showModal(Form& form) override;
};
