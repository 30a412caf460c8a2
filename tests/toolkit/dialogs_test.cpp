/*
 * Tests the dialog layer two ways: through ScriptedDialogs, which a test installs to answer modal
 * windows, messages and choosers in a set order and record what was asked, and through QtDialogs,
 * the real implementation, driven by timers that act once its dialog is up. ProbeForm logs its
 * show, activate, closeQuery and close hooks into a shared list, so the nesting order of modal
 * runs can be compared. Other cases check that scripting mistakes surface as nonfatal gtest
 * failures, how file filters become Qt name filters, F1 help routing, close handling and the
 * Italian translation of Qt's own texts.
 */
#include "dialogs.h"
#include "form.h"
#include "italian.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window that logs its hooks and has an input, so tests can see the order
// of the runner's calls and whether focus and typing work.
class ProbeForm : public Form {
public:
    // The class name is objectName with a T in front, objectName also fills the two middle Form
    // arguments, and helpContext is what F1 reports; with a null log the hooks are not recorded.
    ProbeForm(const QString& objectName, int helpContext, QStringList* log = nullptr)
        : Form(QStringLiteral("T") + objectName, objectName, objectName, helpContext), log_(log)
    {
        auto* layout = new QVBoxLayout(this);
        input = new QLineEdit(this);
        input->setObjectName(QStringLiteral("Edit1"));
        back = new QPushButton(QStringLiteral("Indietro"), this);
        layout->addWidget(input);
        layout->addWidget(back);
        // The button closes through the normal close path, so a scripted handler can end a modal
        // run the way a user would.
        QObject::connect(back, &QPushButton::clicked, this, &QWidget::close);
    }

    void FormShow() override { note(QStringLiteral("show")); }
    void FormActivate() override
    {
        note(QStringLiteral("activate"));
        // This focus is what lets a handler find record.input as QApplication::focusWidget() and
        // type into it.
        input->setFocus();
    }
    bool FormCloseQuery() override
    {
        ++closeQueries;
        note(QStringLiteral("closeQuery"));
        // With allowClose false every close attempt is refused; closeQueries counts attempts
        // whether or not they succeed.
        return allowClose;
    }
    void FormClose() override { note(QStringLiteral("close")); }

    QLineEdit* input;
    QPushButton* back;
    bool allowClose = true;
    int closeQueries = 0;

private:
    void note(const QString& what)
    {
        // Entries read objectName.hook, for example frmDett.close.
        if (log_)
            log_->append(objectName() + QLatin1Char('.') + what);
    }
    QStringList* log_;
};

class DialogsTest : public ::testing::Test {
protected:
    // One application object serves the whole suite and exists before any test builds a widget.
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(DialogsTest, ScriptedModalWindowsNestAndAnswerMessages)
{
    QStringList log;
    ProbeForm list(QStringLiteral("frmGriglia"), 3200, &log);
    ProbeForm record(QStringLiteral("frmDett"), 3100, &log);
    QString typedInRecord;
    MsgAnswer answer = MsgAnswer::Ok;
    int recordResult = -1;

    ScriptedDialogs script;
    // Expectations are used in order: the list window first, then the record window shown inside
    // its handler, then the message.
    script.expectModal(QStringLiteral("frmGriglia"), [&](Form& form) {
              EXPECT_EQ(QApplication::activeWindow(), &form);
              EXPECT_EQ(QApplication::activeModalWidget(), &form);
              // A modal run nested inside the outer handler; the second expectation answers it,
              // and it returns the 1 set below.
              recordResult = dialogs().showModal(record);
              // Back on the list window, which is active again and takes typing.
              EXPECT_EQ(QApplication::activeWindow(), &list);
              list.input->setFocus();
              QTest::keyClicks(list.input, QStringLiteral("abc"));
              EXPECT_EQ(list.input->text(), QStringLiteral("abc"));
              // The scripted Yes comes back without any message box appearing, and the call is
              // recorded for the checks after the run.
              answer = dialogs().message(QStringLiteral("Sei sicuro?"), QStringLiteral("Messaggio di avviso"),
                                         MsgButtons::YesNo, MsgIcon::Question);
              // Closing through the button ends the list's run; no modal result was set, so
              // showModal(list) returns 0.
              QTest::mouseClick(list.back, Qt::LeftButton);
          })
        .expectModal(QStringLiteral("frmDett"),
                     [&](Form& form) {
                         EXPECT_EQ(QApplication::activeModalWidget(), &form);
                         // FormActivate put the focus on the input: typing reaches it.
                         ASSERT_EQ(QApplication::focusWidget(), record.input);
                         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rossi"));
                         typedInRecord = record.input->text();
                         // The result must be set before close, because close ends the run that
                         // returns it.
                         form.setModalResult(1);
                         form.close();
                     })
        .expectMessage(QStringLiteral("Sei sicuro?"), QStringLiteral("Messaggio di avviso"), MsgAnswer::Yes);

    EXPECT_EQ(dialogs().showModal(list), 0);

    EXPECT_EQ(recordResult, 1);
    EXPECT_EQ(typedInRecord, QStringLiteral("Rossi"));
    EXPECT_EQ(answer, MsgAnswer::Yes);
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(record.isVisible());
    // The record window's whole show-to-close cycle falls between the list's activate and
    // closeQuery, so the runs nest rather than overlap.
    EXPECT_EQ(log, (QStringList{"frmGriglia.show", "frmGriglia.activate", "frmDett.show", "frmDett.activate",
                                "frmDett.closeQuery", "frmDett.close", "frmGriglia.closeQuery", "frmGriglia.close"}));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0].buttons, MsgButtons::YesNo);
    // Zero pending means all three expectations were used.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(DialogsTest, ScriptedChoosersAnswerInOrderAndRecordWhatWasAsked)
{
    ScriptedDialogs script;
    // Each chooser expectation gives the answer for the next call of its kind; the empty QString
    // is what the save call returns, as a cancel would.
    script.expectOpenFile(QStringLiteral("/tmp/a.vcf"))
        .expectSaveFile(QString())
        .expectFolder(QStringLiteral("/tmp"))
        .expectPicture(QStringLiteral("/tmp/logo.png"))
        .expectColor(QColor(Qt::red));

    EXPECT_EQ(dialogs().openFile(QStringLiteral("Apri"), QStringLiteral("Vcard|*.vcf"), QString()),
              QStringLiteral("/tmp/a.vcf"));
    EXPECT_EQ(dialogs().saveFile(QStringLiteral("Salva"), QStringLiteral("Files Ical|*.ics"), QStringLiteral("/tmp"),
                                 QStringLiteral("calendario.ics")),
              QString());
    EXPECT_EQ(dialogs().chooseFolder(QStringLiteral("Cartella"), QString()), QStringLiteral("/tmp"));
    EXPECT_EQ(dialogs().choosePicture(QStringLiteral("Carica immagine.."), QString()), QStringLiteral("/tmp/logo.png"));
    EXPECT_EQ(dialogs().chooseColor(Qt::white), std::optional<QColor>(QColor(Qt::red)));

    // All five calls are recorded in order, so index 1 is the saveFile call with its filter and
    // default name.
    ASSERT_EQ(script.choosers().size(), 5);
    EXPECT_EQ(script.choosers()[1].filter, QStringLiteral("Files Ical|*.ics"));
    EXPECT_EQ(script.choosers()[1].defaultName, QStringLiteral("calendario.ics"));
}

// Each case makes exactly one scripting mistake; the failure must name it.
struct MistakeCase {
    // name labels the trace, run makes the mistake, and failure is a substring the reported
    // failure must contain.
    const char* name;
    void (*run)();
    const char* failure;
};

// With nothing expected, a YesNo message is reported and answered No, the same answer Escape gives
// a real YesNo box below.
void unexpectedMessage()
{
    ScriptedDialogs script;
    EXPECT_EQ(dialogs().message(QStringLiteral("Cancellare?"), QStringLiteral("Avviso"), MsgButtons::YesNo),
              MsgAnswer::No);
}

void differentMessageText()
{
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Attenzione manca la Descrizione"), QStringLiteral("Messaggio di errore"),
                         MsgAnswer::Yes);
    // A mismatched text fails and returns Cancel for YesNoCancel, again the Escape answer.
    EXPECT_EQ(dialogs().message(QStringLiteral("Attenzione manca il Codice"), QStringLiteral("Messaggio di errore"),
                                MsgButtons::YesNoCancel),
              MsgAnswer::Cancel);
}

void differentCaption()
{
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Salvato"), QStringLiteral("Messaggio di avviso"));
    // Only the capital A differs: captions are compared exactly.
    dialogs().message(QStringLiteral("Salvato"), QStringLiteral("Messaggio di Avviso"));
}

void answerNotOnTheButtons()
{
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Fatto"), QString(), MsgAnswer::Yes);
    // Yes cannot be pressed on an OK-only box, so the scripted answer is rejected and Ok is
    // returned.
    EXPECT_EQ(dialogs().message(QStringLiteral("Fatto"), QString()), MsgAnswer::Ok);
}

void windowLeftOpen()
{
    ProbeForm form(QStringLiteral("frmAperta"), 100);
    {
        ScriptedDialogs script;
        script.expectModal(QStringLiteral("frmAperta"), [](Form&) {});
        // The handler returns without closing the form; the failure comes when script goes out of
        // scope, and the check below expects the form hidden by then.
        dialogs().showModal(form);
    }
    EXPECT_FALSE(form.isVisible());
}

void unexpectedWindow()
{
    ProbeForm form(QStringLiteral("frmInattesa"), 100);
    ScriptedDialogs script;
    // With no expectation at all the run is reported and must not leave the form showing.
    dialogs().showModal(form);
    EXPECT_FALSE(form.isVisible());
}

void otherWindowThanExpected()
{
    ProbeForm form(QStringLiteral("frmB"), 100);
    bool handled = false;
    ScriptedDialogs script;
    script.expectModal(QStringLiteral("frmA"), [&](Form&) { handled = true; });
    // A name mismatch fails without calling the frmA handler.
    dialogs().showModal(form);
    EXPECT_FALSE(handled);
}

void chooserInsteadOfMessage()
{
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Ciao"), QString());
    // The unexpected chooser returns an empty path; the message after it is still called.
    EXPECT_EQ(dialogs().openFile(QStringLiteral("Apri"), QString(), QString()), QString());
    dialogs().message(QStringLiteral("Ciao"), QString());
}

void expectationNeverMet()
{
    ScriptedDialogs script;
    // Nothing is called, so the failure comes only from the check for leftover expectations when
    // script is destroyed.
    script.expectSaveFile(QStringLiteral("/tmp/x.ics"));
}

TEST_F(DialogsTest, ScriptingMistakesFailTheTestWithWhatWasSeen)
{
    static const MistakeCase cases[] = {
        {"unexpected message", unexpectedMessage, "inatteso: messaggio \"Cancellare?\" (titolo \"Avviso\"); atteso: nulla"},
        {"different text", differentMessageText, "visto messaggio \"Attenzione manca il Codice\""},
        {"different caption", differentCaption, "atteso messaggio \"Salvato\" (titolo \"Messaggio di avviso\")"},
        {"answer not on the buttons", answerNotOnTheButtons, "risposta Sì impossibile con i pulsanti OK"},
        {"window left open", windowLeftOpen, "finestra ancora aperta: frmAperta"},
        {"unexpected window", unexpectedWindow, "inatteso: finestra modale frmInattesa"},
        {"other window", otherWindowThanExpected, "vista frmB; attesa frmA"},
        {"chooser instead of message", chooserInsteadOfMessage, "inatteso: openFile \"Apri\"; atteso: messaggio \"Ciao\""},
        {"expectation never met", expectationNeverMet, "atteso e mai avvenuto: finestra Salva file"},
    };
    for (const MistakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_NONFATAL_FAILURE's statement cannot refer to local non-static variables, so each
        // case's function goes through a static pointer reassigned on every pass.
        static void (*run)() = nullptr;
        run = c.run;
        EXPECT_NONFATAL_FAILURE(run(), c.failure);
    }
}

TEST_F(DialogsTest, ScriptedDialogsRestoreWhatWasInstalledBefore)
{
    // The real implementation, installed before any script, must come back after both nested
    // scripts end.
    Dialogs* before = &dialogs();
    {
        ScriptedDialogs outer;
        {
            // The newest script replaces the current one and restores it when destroyed, like a
            // stack.
            ScriptedDialogs inner;
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &outer);
    }
    EXPECT_EQ(&dialogs(), before);
    EXPECT_NE(dynamic_cast<QtDialogs*>(before), nullptr);
}

TEST_F(DialogsTest, F1AnywhereInAWindowAsksHelpForThatWindow)
{
    QList<int> contexts;
    // SetHelpHandler returns the handler it replaced, which is put back at the end so other tests
    // see it unchanged.
    auto previous = SetHelpHandler([&](int context) { contexts.append(context); });

    ProbeForm list(QStringLiteral("frmModPagam"), 3200);
    ProbeForm record(QStringLiteral("frmModPagamDett"), 3100);
    ProbeForm embedded(QStringLiteral("frmEmbedded"), 500);
    // Qt::Widget makes the embedded form a child inside list rather than a separate top-level
    // window.
    embedded.setParent(&list, Qt::Widget);
    list.layout()->addWidget(&embedded);
    list.show();
    QApplication::setActiveWindow(&list);

    QTest::keyClick(list.input, Qt::Key_F1);    // a control of the window
    QTest::keyClick(&list, Qt::Key_F1);         // the window itself
    QTest::keyClick(embedded.input, Qt::Key_F1); // the nearest enclosing window wins
    QTest::keyClick(list.input, Qt::Key_F2);    // other keys are left alone
    record.requestHelp();
    // 3200 twice from the list's input and the list itself, 500 from the embedded input because
    // the nearest enclosing Form answers, nothing for F2, and 3100 from the direct request.
    EXPECT_EQ(contexts, (QList<int>{3200, 3200, 500, 3100}));

    // Inside a modal window the help is the modal window's.
    contexts.clear();
    {
        ScriptedDialogs script;
        script.expectModal(QStringLiteral("frmModPagamDett"), [&](Form& form) {
            // Inside the modal run, F1 reports the record window's 3100.
            QTest::keyClick(record.input, Qt::Key_F1);
            form.close();
        });
        dialogs().showModal(record);
    }
    EXPECT_EQ(contexts, (QList<int>{3100}));

    // Without a handler a request goes nowhere.
    SetHelpHandler({});
    // With the empty handler in place, F1 leaves contexts unchanged.
    QTest::keyClick(list.input, Qt::Key_F1);
    EXPECT_EQ(contexts, (QList<int>{3100}));
    SetHelpHandler(previous);
    list.hide();
}

// The window system's close request (title bar, window manager) reaches the
// widget through its native window as a spontaneous close.
void closeFromTitleBar(Form& form)
{
    // The event is marked spontaneous and sent to the native window, so the form sees a
    // window-system close rather than close(); the caller shows the form first, so windowHandle()
    // has a native window.
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(form.windowHandle(), &event);
}

TEST_F(DialogsTest, EveryCloseAsksTheWindowAndAWindowWithoutCloseBoxRefusesTheTitleBar)
{
    struct Case {
        const char* name;
        bool closeBox;
        bool fromTitleBar;
        bool allowClose;
        bool asked;
        bool closes;
    };
    // Columns are close box, whether the close comes from the title bar, FormCloseQuery's answer,
    // then whether it was asked and whether the form closes. Without a close box a title-bar close
    // is refused before asking, while a program close still goes through the query.
    const Case cases[] = {
        {"program, allowed", true, false, true, true, true},
        {"program, refused", true, false, false, true, false},
        {"title bar, allowed", true, true, true, true, true},
        {"title bar, refused", true, true, false, true, false},
        {"title bar without close box", false, true, true, false, false},
        {"program without close box", false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeForm form(QStringLiteral("frmProva"), 100);
        form.setCloseBox(c.closeBox);
        form.allowClose = c.allowClose;
        int closedSignals = 0;
        // closed must fire once for an accepted close and not at all for a refused one.
        QObject::connect(&form, &Form::closed, [&] { ++closedSignals; });
        form.show();
        if (c.fromTitleBar)
            closeFromTitleBar(form);
        else
            form.close();
        EXPECT_EQ(form.closeQueries, c.asked ? 1 : 0);
        EXPECT_EQ(form.isVisible(), !c.closes);
        EXPECT_EQ(closedSignals, c.closes ? 1 : 0);
        if (!c.closeBox) {
            // Dropping the close box also drops the title-bar close button hint.
            EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        }
    }
}

// Input is description|pattern pairs. Semicolons in a pattern become spaces and a trailing one is
// dropped, *.* becomes *, and a trailing parenthesised pattern list in the description is replaced
// by the pattern while '(per note)' is kept. An empty description takes the pattern, leading
// spaces and empty pairs are dropped, and entries are joined with ;;.
TEST_F(DialogsTest, FileFiltersBecomeQtNameFilters)
{
    const struct {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"", ""},
        {"Database|archivio.db", "Database (archivio.db)"},
        {"Vcard|*.vcf", "Vcard (*.vcf)"},
        {"JPEG Images (*.jpg)|*.jpg| Bitmap Images (*.bmp)|*.BMP", "JPEG Images (*.jpg);;Bitmap Images (*.BMP)"},
        {"Immagini (*.png;*.jpg;*.jpeg;*.bmp;)|*.png;*.jpg;*.jpeg;*.bmp;|Bitmaps (*.bmp)|*.bmp",
         "Immagini (*.png *.jpg *.jpeg *.bmp);;Bitmaps (*.bmp)"},
        {"File di testo di interscambio Quorvix-Pallidor|Quorvix_Pallidor.txt",
         "File di testo di interscambio Quorvix-Pallidor (Quorvix_Pallidor.txt)"},
        {"Tutti i file|*.*", "Tutti i file (*)"},
        {"Testi (per note)|*.txt", "Testi (per note) (*.txt)"},
        {"|*.ics", "*.ics (*.ics)"},
        {"Vcard|*.vcf|", "Vcard (*.vcf)"},
        {"Vuoto||Vcard|*.vcf", "Vcard (*.vcf)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.qt)) << c.filter;
}

// Runs action on the next turn of the event loop, once the dialog is up.
template <typename Action>
void whenShown(Action action)
{
    // A zero timeout fires once the nested event loop of message() or showModal() is running, so
    // the action sees the dialog as the active modal widget.
    QTimer::singleShot(0, qApp, action);
}

TEST_F(DialogsTest, QtMessageBoxHasItalianButtonsAndMapsTheAnswer)
{
    // A message with an empty caption should show this display name, which is checked at the end
    // of each case.
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
    struct Case {
        MsgButtons buttons;
        QStringList labels;
        const char* press; // a button label, or "Esc"
        MsgAnswer answer;
    };
    // Escape maps to Ok for Ok, to No for YesNo and to Cancel for YesNoCancel.
    const Case cases[] = {
        {MsgButtons::Ok, {"OK"}, "OK", MsgAnswer::Ok},
        {MsgButtons::Ok, {"OK"}, "Esc", MsgAnswer::Ok},
        {MsgButtons::YesNo, {"Sì", "No"}, "Sì", MsgAnswer::Yes},
        {MsgButtons::YesNo, {"Sì", "No"}, "Esc", MsgAnswer::No},
        {MsgButtons::OkCancel, {"OK", "Annulla"}, "Annulla", MsgAnswer::Cancel},
        {MsgButtons::YesNoCancel, {"Sì", "No", "Annulla"}, "No", MsgAnswer::No},
        {MsgButtons::YesNoCancel, {"Sì", "No", "Annulla"}, "Esc", MsgAnswer::Cancel},
    };
    QtDialogs qt;
    for (const Case& c : cases) {
        const QString press = QString::fromUtf8(c.press);
        SCOPED_TRACE(c.press);
        QStringList labels;
        QString title;
        // The captured references stay valid because message() returns only after the box closes.
        whenShown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                labels << button->text();
            // Escape ends the box without a button click, so the click loop below is skipped.
            if (press == QLatin1String("Esc")) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text() == press)
                    button->click();
        });
        EXPECT_EQ(qt.message(QStringLiteral("Testo"), QString(), c.buttons), c.answer);
        // Button order is not part of the check, so both lists are sorted.
        labels.sort();
        QStringList expected = c.labels;
        expected.sort();
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(title, QStringLiteral("Quorvix")); // empty caption: the application's title
    }
}

TEST_F(DialogsTest, QtSaveDialogGivesATypedNameTheExtensionOfTheChosenType)
{
    QTemporaryDir folder;
    const QString filter = QStringLiteral("JPEG Images (*.jpg)|*.jpg| Bitmap Images (*.bmp)|*.BMP");
    const struct {
        bool pickBitmaps; // the user moves the file-type box to the second type
        const char* typed;
        const char* saved;
    } cases[] = {
        {false, "logo", "logo.jpg"},
        {true, "logo", "logo.BMP"},
        {false, "logo.png", "logo.png"},
    };
    // A typed name with no extension gets the extension of the chosen type, in that type's case
    // (.BMP); a name with its own extension keeps it even when no filter matches it.
    QtDialogs qt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        whenShown([&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (c.pickBitmaps) {
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(types, nullptr);
                // Down on the type box moves from the first name filter to the second.
                QTest::keyClick(types, Qt::Key_Down);
                EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Bitmap Images (*.BMP)"));
            }
            dialog->selectFile(QString::fromUtf8(c.typed));
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        });
        EXPECT_EQ(qt.saveFile(QStringLiteral("Salva Immagine con nome.."), filter, folder.path(), QString()),
                  folder.filePath(QString::fromUtf8(c.saved)));
    }
    // Closing the dialog without accepting counts as a cancel: saveFile returns an empty string
    // even with a default name.
    whenShown([] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(qt.saveFile(QStringLiteral("Salva"), filter, folder.path(), QStringLiteral("logo.jpg")), QString());
}

TEST_F(DialogsTest, QtModalRunnerReturnsTheResultWhenTheWindowClosesItselfAndNests)
{
    QtDialogs qt;
    QStringList log;
    ProbeForm outer(QStringLiteral("frmOuter"), 100, &log);
    ProbeForm inner(QStringLiteral("frmInner"), 100, &log);
    int innerResult = -1;
    bool innerWasModal = false;

    // Nothing here must keep a loop waiting forever.
    QTimer watchdog;
    // After ten seconds the watchdog hides both windows, which ends any stuck loop and turns a
    // hang into a failure.
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ADD_FAILURE() << "modal loop did not end";
        inner.hide();
        outer.hide();
    });
    watchdog.start(10000);

    // The outer action runs inside outer's loop and schedules the inner action before starting
    // inner's run, so the inner action fires inside the nested loop.
    whenShown([&] {
        whenShown([&] {
            innerWasModal = QApplication::activeModalWidget() == &inner;
            inner.setModalResult(3);
            inner.close();
        });
        innerResult = qt.showModal(inner);
        outer.setModalResult(5);
        outer.close();
    });
    EXPECT_EQ(qt.showModal(outer), 5);
    EXPECT_EQ(innerResult, 3);
    EXPECT_TRUE(innerWasModal);
    EXPECT_EQ(log, (QStringList{"frmOuter.show", "frmOuter.activate", "frmInner.show", "frmInner.activate",
                                "frmInner.closeQuery", "frmInner.close", "frmOuter.closeQuery", "frmOuter.close"}));
    EXPECT_FALSE(outer.isVisible());
    // Modality holds only for the run and is back to NonModal afterwards.
    EXPECT_EQ(outer.windowModality(), Qt::NonModal);

    // A refused close keeps the loop running; the result is reset at each showing.
    outer.allowClose = false;
    // The first close is refused (query 2); allowClose is then set and a queued close succeeds
    // (query 3), ending the run.
    whenShown([&] {
        outer.close();
        outer.allowClose = true;
        QTimer::singleShot(0, &outer, &QWidget::close);
    });
    // The earlier 5 is not returned: the result starts at 0 for each showing and nothing set it
    // this time.
    EXPECT_EQ(qt.showModal(outer), 0);
    // One query from the first run, plus the refused and the accepted close here.
    EXPECT_EQ(outer.closeQueries, 3);
}

// Qt's standard buttons and dialogs speak Italian whatever the system language.
TEST(Italian, QtsOwnTextsAreTranslated)
{
    // Every check below depends on the Italian translations and locale this installs.
    ASSERT_TRUE(StartItalianProgram(QStringLiteral("toolkit_tests")));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Yes);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Annulla");
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text(), "Apri");
    // The ampersand marks a keyboard mnemonic and is removed before comparing.
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&'), QString::fromUtf8("S\u00ec"));
    // The Italian locale groups thousands with a dot and uses a comma for decimals.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1.234,50");
}

} // namespace
