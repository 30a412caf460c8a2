#pragma once

#include "form.h"

#include <functional>
#include <initializer_list>

class MaskEdit;
class QAction;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The company's name, shown in the main window's title.
extern QString CompanyName;
// The main window's title: "Quorvix", followed by the company's name when there is one.
QString MainWindowTitle(const QString& companyName);

// The maker's page of tutorial videos, used when a video is not installed
// beside the program; the video's name follows "Video=".
inline const QString VideoPageAddress = QStringLiteral("https://www.quorvix.it/video.php");

// The main window: the menu of every activity, and on its first
// activation the start-up sequence.
class TForm1 : public Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QTabWidget* pgcBarra = nullptr;

    // "Archivio  "
    QPushButton* btnCategorieArticoli = nullptr;
    QPushButton* btnReparti = nullptr;
    QPushButton* btnModalitaPagamento = nullptr;
    QPushButton* btnServizi = nullptr;
    QPushButton* btnPersonale = nullptr;
    QPushButton* btnComuni = nullptr;
    QPushButton* btnBanche = nullptr;
    QPushButton* btnArchivioTipologieCalendario = nullptr;
    QPushButton* btnAssociati = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* btnFasceEconomiche = nullptr;
    QPushButton* btnArchivioAvvisi = nullptr;
    // "Attività"
    QPushButton* btnAttivitaOpzioni = nullptr;
    QPushButton* btnAttivitaCalendario = nullptr;
    QPushButton* btnEsportazioni = nullptr;
    QPushButton* btnAttivitaAvvisiClienti = nullptr;
    QPushButton* btnUtilityRealizzazione = nullptr;
    // "Stampe  "
    QPushButton* btnStampeArticoli = nullptr;
    QPushButton* btnStampePersonale = nullptr;
    QPushButton* btnStampeScadenziario = nullptr;
    QPushButton* btnStampeEtichette = nullptr;
    QPushButton* btnStampaCalendario = nullptr;
    QPushButton* btnStampaAssociati = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    // "Storico  "
    MaskEdit* maskDa = nullptr;
    MaskEdit* maskA = nullptr;
    QPushButton* btnStoricoCalendario = nullptr;
    // "Scadenziario  "
    QPushButton* btnScadenziarioScadenzeAssociati = nullptr;
    QPushButton* btnScadenziarioPagamentiAssociati = nullptr;
    // "Video": group "Generale", then group "Attività"
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn16 = nullptr;
    QPushButton* BitBtn17 = nullptr;
    QPushButton* BitBtn18 = nullptr;
    QPushButton* BitBtn19 = nullptr;
    QPushButton* BitBtn27 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn15 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // The window's own
    QPushButton* btnLavoraRete = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnEsci = nullptr;
    QPushButton* Button2 = nullptr;  // "Carica ditta", hidden until Ctrl+D
    QAction* DittaX = nullptr;       // the hidden menu entry whose shortcut is Ctrl+D
    QPlainTextEdit* Memo1 = nullptr; // the database path

    // The first activation runs the start-up sequence; later ones do nothing.
    void FormActivate() override;
    // Closing the window ends the program as "Esci" does.
    bool FormCloseQuery() override;

    // Closes every shared dataset, installs this computer's statements and
    // opens them again; every computer owns one TempAvvisi row meanwhile.
    void cmdConnessioneClick();
    // "Lavora in Rete": points the program at another archive.
    void btnLavoraReteClick();
    // "Esci": ends the program.
    void btnEsciClick();
    void btnHelpClick();
    void DittaXClick();
    void Button2Click();

    void btnCategorieArticoliClick();
    void btnRepartiClick();
    void btnModalitaPagamentoClick();
    void btnServiziClick();
    void btnPersonaleClick();
    void btnComuniClick();
    void btnBancheClick();
    void btnArchivioTipologieCalendarioClick();
    void btnAssociatiClick();
    void BitBtn5Click();
    void btnFasceEconomicheClick();
    void btnArchivioAvvisiClick();
    void btnAttivitaOpzioniClick();
    void btnAttivitaCalendarioClick();
    void btnEsportazioniClick();
    void btnAttivitaAvvisiClientiClick();
    void btnUtilityRealizzazioneClick();
    void btnStampeScadenziarioClick();
    void btnStampeEtichetteClick();
    void btnStoricoCalendarioClick();
    void btnScadenziarioScadenzeAssociatiClick();
    void btnScadenziarioPagamentiAssociatiClick();
    void maskDaExit();
    // A tutorial video: the file beside the program, else the maker's page.
    void openVideo(const QString& fileName);

    // The start-up sequence ran to its end.
    bool startupDone() const { return startupDone_; }
    // The program has been asked to end (by "Esci", a wrong password or the
    // window's closing); the message loop ends with it.
    bool terminated() const { return terminated_; }

    // percorso.txt and the default archive.
    static QString PathFilePath();
    static QString DefaultDatabasePath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first showing puts the window where it was left on this computer.
    void showEvent(QShowEvent* event) override;

private:
    // One builder per page or area of the window.
    struct PageButton {
        QPushButton* TForm1::*member;
        const char* name;
        const char* caption;
        std::function<void()> handler;
    };
    QWidget* addPage(const char* name, const QString& caption);
    QPushButton* makeButton(QWidget* owner, const char* name, const QString& caption, std::function<void()> handler);
    void fillPage(QWidget* page, std::initializer_list<PageButton> entries);
    void buildArchivePage();
    void buildActivityPage();
    void buildPrintPage();
    void buildHistoryPage();
    void buildSchedulePage();
    void buildVideoPage();
    QHBoxLayout* buildBottomBar();
    void buildCompanyShortcut();

    // Steps of the start-up sequence; each reports its own failure and
    // returns false when the sequence must stop.
    bool findDatabase();
    // Where percorso.txt and the default archive live.
    static QString dataFolder();
    // The starting point of folder choices for an archive.
    static QString browsePathFor(const QString& archive);
    void checkHelpFile();
    bool connectDatabase(const QString& path);
    bool runUpdateScript();
    void finishStartup();

    void terminateProgram();
    // Keeps the window's size and place for the next start on this computer.
    void saveWindowPlace();
    // Runs a handler; an error that escapes it is shown the standard way.
    void guarded(const std::function<void()>& handler);

    bool startupAttempted_ = false;
    bool startupDone_ = false;
    bool terminated_ = false;
    bool geometryRestored_ = false;
};

inline TForm1* Form1 = nullptr;
