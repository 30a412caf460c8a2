#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

// The manual's folder for a program folder: "manuale" beside the program
// (a build tree) or the installed one.
QString FindManualFolder(const QString& programFolder);
// The start page of a manual folder.
QString ManualStartPage(const QString& manualFolder);
// The page of a help context: the page whose file name starts with the
// number and a dash ("2700-servizi.html"); the start page for a context no
// page carries.
QString ManualPageFor(const QString& manualFolder, int context);

// The manual inside the program: contents on the left, the page on the
// right, back and forward, and a search over every page. One window for the
// whole program, shown over whatever window asked for help.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QString manualFolder, QWidget* parent = nullptr);

    // Shows the window at the page of a context, above the window in use.
    void showContext(int context);
    // Opens a page of the manual (a file name of the manual's folder, or a path).
    void openPage(const QString& page);
    // Lists the pages holding every word of the text; empty text shows the contents.
    void search(const QString& text);
    // The contents again, in the start page's order.
    void showContents();

    // The page shown (its file) and its title.
    QString currentPage() const;
    QString currentTitle() const;

    QTextBrowser* txtPagina = nullptr;
    QListWidget* lstIndice = nullptr;
    QLineEdit* edtCerca = nullptr;
    QPushButton* btnCerca = nullptr;
    QPushButton* btnIndietro = nullptr;
    QPushButton* btnAvanti = nullptr;
    QPushButton* btnSommario = nullptr;
    QPushButton* btnChiudi = nullptr;

private:
    void itemChosen(QListWidgetItem* item);
    void pageChanged();
    // Every page's file name and title, and its text for the search, read once.
    void readPages();
    QString titleOf(const QString& file);

    QString folder_;
    QStringList order_;                // the start page's links, in order
    QMap<QString, QString> titles_;    // file name -> title
    QMap<QString, QString> texts_;     // file name -> plain text
    QString lastSearch_;
    bool placed_ = false;  // placed on the screen at its first showing
};
