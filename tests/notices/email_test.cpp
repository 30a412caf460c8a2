/*
 * Tests for the email window. The fixture points the SMTP CA file variable at a shared set of test
 * certificates, writes SMTP settings into opzioni and fills the compose window. Each test then
 * clicks buttons while ScriptedDialogs answers the message boxes and file choosers it expects, and
 * a local SmtpTestServer records what arrives. Sending makes one session and one message per
 * non-empty recipient, followed by a single summary box. Other tests cover the EmailSummary text
 * alone, missing settings, stopping during a send, the list and attachment commands, the address
 * window's copy menu and optional screenshots.
 */
#include "form_db.h"
#include "frm_email.h"
#include "frm_indirizzi_email.h"
#include "frm_ins_email.h"
#include "scripted_dialogs.h"
#include "smtp_mail.h"
#include "smtp_test_server.h"
#include "speed_button.h"
#include "test_program.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A function-local static, so every test in the process shares one certificate set, built on the
// first call. The CA file and the server's localhost certificate therefore always come from the
// same set.
TestCertificates& Certificates() {
    static TestCertificates certificates;
    return certificates;
}

class Email : public ::testing::Test {
protected:
    // Set before each test so the STARTTLS session can check the test server's certificate against
    // the shared CA file. TearDown removes the variable so it does not outlast the test.
    void SetUp() override { qputenv(kSmtpCaFileVariable, Certificates().caFile().toUtf8()); }
    void TearDown() override { qunsetenv(kSmtpCaFileVariable); }

    // One UPDATE with no WHERE sets every SMTP option on each row of opzioni. Server
    // authentication is turned on exactly when a user is given. The requery is needed because
    // without it the program's dataset would keep the old settings.
    void options(const QString& host, int port, const QString& sender, bool encrypted = false, int type = 0,
                 const QString& user = {}, const QString& password = {}) {
        t.connection().execute("UPDATE opzioni SET SmtpHost = ?, SmtpPorta = ?, SmtpMittenteEmail = ?, SmtpCriptato = ?, "
                               "SmtpCriptaggioTipo = ?, SmtpAutenticazioneServer = ?, SmtpUserName = ?, SmtpPassword = ?",
                               {host, port, sender, encrypted, type, !user.isEmpty(), user, password});
        t.db().TableOpzioni->requery();
    }
    // prepare({}) starts from an empty window, and the recipients are added exactly as given,
    // empty strings included. The send is then left to drop the blanks. The accented subject is
    // checked again on the server side in EachRecipientGetsItsOwnMessage.
    void compose(const QStringList& recipients) {
        frmEmail->prepare({});
        frmEmail->txtDestinatario->addItems(recipients);
        frmEmail->txtOggetto->setText(QString::fromUtf8("Quota 2025 è scaduta"));
        frmEmail->txtTesto->setPlainText("Gentile socio,\nla quota è scaduta.");
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// One session per recipient over STARTTLS with LOGIN; each message carries
// only its own recipient and the attachment.
TEST_F(Email, EachRecipientGetsItsOwnMessage) {
    // STARTTLS mode together with a user and password makes the server ask for encryption and then
    // a login. options() passes the same user and password with encrypted set to true.
    SmtpTestServer::Options o;
    o.mode = "starttls";
    o.cert = Certificates().cert("localhost");
    o.key = Certificates().key("localhost");
    o.user = "segreteria";
    o.password = "pw";
    SmtpTestServer server(o);
    // A port of 0 or less means the server did not start. The assertion stops the test before any
    // settings are written.
    ASSERT_GT(server.port(), 0);
    options("localhost", server.port(), "associazione@example.it", true, 3, "segreteria", "pw");
    QTemporaryDir dir;
    QFile pdf(dir.filePath("circolare.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n1 0 obj\n%%EOF\n");
    pdf.close();

    // Four items, one of them empty. The empty one is skipped, so the summary expected below is 3
    // of 3, not 3 of 4.
    compose({"a@example.it", "", "b@example.it", "c@example.it"});
    // SpeedButton5 opens the file chooser, and the scripted answer makes it attach the PDF written
    // above.
    dialogs.expectOpenFile(pdf.fileName());
    frmEmail->SpeedButton5->click();
    // Queued before the click, because the summary box appears while spdEmail->click() is still
    // running and the click only returns after it.
    dialogs.expectMessage("Inviati 3 di 3.", "Messaggio di Avviso");
    frmEmail->spdEmail->click();

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 3);
    QStringList rcpts;
    for (const QJsonObject& m : received) {
        // Exactly one envelope recipient per message, so no recipient can see the others.
        ASSERT_EQ(m["rcpt_tos"].toArray().size(), 1);
        rcpts << m["rcpt_tos"].toArray()[0].toString();
        EXPECT_TRUE(m["tls"].toBool());
        EXPECT_EQ(m["subject"].toString(), QString::fromUtf8("Quota 2025 è scaduta"));
        const QJsonArray parts = m["parts"].toArray();
        // Two parts: the text body first, then the attached PDF with its own type and file name.
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[1].toObject()["content_type"].toString(), "application/pdf");
        EXPECT_EQ(parts[1].toObject()["filename"].toString(), "circolare.pdf");
    }
    EXPECT_EQ(rcpts, QStringList({"a@example.it", "b@example.it", "c@example.it"}));
    // Three logins, one for each session, since each recipient gets its own connection.
    EXPECT_EQ(server.authentications().size(), 3);
    EXPECT_EQ(frmEmail->progress(), nullptr);  // gone with the sending
}

// Whatever fails, one message at the end names who got nothing and why.
TEST_F(Email, OneSummaryNamesTheRecipientsNotSent) {
    SmtpTestServer server(SmtpTestServer::Options{});
    options("localhost", server.port(), "associazione@example.it");
    compose({"a@example.it", "inesistente@example.it", "c@example.it"});
    dialogs.expectMessage("Inviati 2 di 3; non inviati: inesistente@example.it.\n"
                          "Il server SMTP ha rifiutato il destinatario.",
                          "Messaggio di Avviso");
    frmEmail->spdEmail->click();
    ASSERT_EQ(server.messages().size(), 2);
    // The second stored message is c's, so sending carried on past the refused recipient.
    EXPECT_EQ(server.messages()[1]["rcpt_tos"].toArray()[0].toString(), "c@example.it");

    // The same reason for everyone is said once.
    const int port = UnusedPort();
    // Nothing listens on this port, so all three fail for the same reason. The summary lists the
    // names once and states the reason once.
    options("localhost", port, "associazione@example.it");
    compose({"a@example.it", "b@example.it", "c@example.it"});
    dialogs.expectMessage(QStringLiteral("Inviati 0 di 3; non inviati: a@example.it, b@example.it, c@example.it.\n"
                                         "Impossibile collegarsi al server SMTP localhost (porta %1).")
                              .arg(port),
                          "Messaggio di Avviso");
    frmEmail->spdEmail->click();
}

// EmailSummary(sent, total, failures) lists the failed recipients in order, then gives one line
// per distinct reason with its recipients. Here b and d share "Rifiutato.", so they are joined on
// the line that comes first, where b appears, and c's reason gets a line of its own.
TEST(EmailSummary, ReasonsAreGroupedByRecipient) {
    EXPECT_EQ(EmailSummary(2, 2, {}), "Inviati 2 di 2.");
    EXPECT_EQ(EmailSummary(1, 4, {{"b@x.it", "Rifiutato."}, {"c@x.it", "Interrotto."}, {"d@x.it", "Rifiutato."}}),
              "Inviati 1 di 4; non inviati: b@x.it, c@x.it, d@x.it.\nb@x.it, d@x.it: Rifiutato.\nc@x.it: Interrotto.");
}

// An empty host and an empty sender each raise their own warning, and only once even with two
// recipients. After that, both an empty list and a list of blanks give "Manca il destinatario".
TEST_F(Email, MissingSettingsAndRecipients) {
    const QString host = QString::fromUtf8("Per inviare email è necessario impostare l' Host SMTP tra le opzioni del programma !");
    const QString sender = QString::fromUtf8(
        "Per inviare email è necessario impostare il mittente delle email tra le opzioni del programma !");
    struct Case {
        const char* host;
        const char* sender;
        QString message;
    } cases[] = {{"", "x@example.it", host}, {"localhost", "", sender}};
    // Said once, before anything is sent.
    for (const Case& c : cases) {
        options(c.host, 25, c.sender);
        compose({"a@example.it", "b@example.it"});
        dialogs.expectMessage(c.message, "Messaggio di Avviso");
        frmEmail->spdEmail->click();
    }

    compose({});
    dialogs.expectMessage("Manca il destinatario", "Messaggio di Avviso");
    frmEmail->spdEmail->click();
    compose({"", ""});  // only empty items: nothing to send
    dialogs.expectMessage("Manca il destinatario", "Messaggio di Avviso");
    frmEmail->spdEmail->click();
}

// The interface answers while a message goes: "Interrompi" stops after it.
TEST_F(Email, StopAfterTheCurrentMessage) {
    SmtpTestServer server(SmtpTestServer::Options{});
    options("localhost", server.port(), "associazione@example.it");
    compose({"a@example.it", "b@example.it", "c@example.it"});
    // Pressed as soon as the first message is on its way.
    QString shownLabel;
    bool buttonWhole = false;
    // A 1 ms timer is used because spdEmail->click() does not return until sending ends, so the
    // check can only run from events processed during the send. The lambda waits until the
    // progress dialog is visible and labelled "Invio a". It then records the label, checks that
    // the stop button lies fully inside the dialog at no less than its hint width, and clicks it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* p = frmEmail->progress();
        if (!p || !p->isVisible() || !p->labelText().startsWith("Invio a")) return;
        poll.stop();
        shownLabel = p->labelText();
        QPushButton* stop = p->findChild<QPushButton*>("btnInterrompi");
        buttonWhole = p->rect().contains(stop->geometry()) && stop->width() >= stop->sizeHint().width();
        stop->click();
    });
    poll.start(1);
    // The stop comes while the first message is being sent. That message completes, and b and c
    // are reported with the stop reason.
    dialogs.expectMessage("Inviati 1 di 3; non inviati: b@example.it, c@example.it.\n"
                          "Invio interrotto prima di questo messaggio.",
                          "Messaggio di Avviso");
    frmEmail->spdEmail->click();
    EXPECT_EQ(shownLabel, "Invio a a@example.it (1 di 3)");
    EXPECT_TRUE(buttonWhole);
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages()[0]["rcpt_tos"].toArray()[0].toString(), "a@example.it");
}

TEST_F(Email, RecipientAttachmentAndTextCommands) {
    // The blank " " entry is dropped, and the order of the rest is kept.
    frmEmail->prepare({"a@example.it", " ", "b@example.it"});
    EXPECT_EQ(frmEmail->recipients(), QStringList({"a@example.it", "b@example.it"}));

    // Typing an address and pressing Return in frmInsEmail accepts it and closes the dialog, which
    // then appends the address to the list.
    dialogs.expectModal("frmInsEmail", [](Form& w) {
        QTest::keyClicks(frmInsEmail->txtEmail, "nuovo@example.it");
        QTest::keyClick(frmInsEmail->txtEmail, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    frmEmail->spdInserisciPiccoloClick();
    // Going back with the field empty leaves the list as it was.
    dialogs.expectModal("frmInsEmail", [](Form& w) { frmInsEmail->spdIndietro->click(); });
    frmEmail->spdInserisciPiccoloClick();  // left empty: nothing added
    EXPECT_EQ(frmEmail->recipients(), QStringList({"a@example.it", "b@example.it", "nuovo@example.it"}));

    frmEmail->txtDestinatario->clearSelection();
    frmEmail->spdEliminaPiccolo->click();  // nothing selected: nothing removed
    EXPECT_EQ(frmEmail->recipients().size(), 3);
    frmEmail->txtDestinatario->setCurrentRow(1);
    frmEmail->spdEliminaPiccolo->click();
    EXPECT_EQ(frmEmail->recipients(), QStringList({"a@example.it", "nuovo@example.it"}));

    // Two chooser answers are queued: a path, then an empty string, which stands for cancel.
    dialogs.expectOpenFile("/tmp/a.pdf").expectOpenFile("");
    frmEmail->SpeedButton5->click();
    frmEmail->SpeedButton5->click();  // cancelled: nothing added
    EXPECT_EQ(frmEmail->attachments(), QStringList({"/tmp/a.pdf"}));
    EXPECT_EQ(dialogs.choosers()[0].title, "Allega File");

    // With the text ending in a newline, the result shows that SpeedButton1 appends
    // EmailTestoDefault directly after it.
    t.connection().execute("UPDATE opzioni SET EmailTestoDefault = 'Cordiali saluti'");
    t.db().TableOpzioni->requery();
    frmEmail->txtTesto->setPlainText("Testo\n");
    frmEmail->SpeedButton1->click();
    EXPECT_EQ(frmEmail->txtTesto->toPlainText(), "Testo\nCordiali saluti");

    // BitBtn1 empties the recipients, the attachments and the text all at once.
    frmEmail->BitBtn1->click();
    EXPECT_TRUE(frmEmail->recipients().isEmpty());
    EXPECT_TRUE(frmEmail->attachments().isEmpty());
    EXPECT_TRUE(frmEmail->txtTesto->toPlainText().isEmpty());
}

TEST_F(Email, AddressesWindowCopies) {
    // Empty entries are skipped, and each address is written as "address, " on its own line.
    frmIndirizziEmail->setAddresses({"a@example.it", "", "b@example.it"});
    EXPECT_EQ(frmIndirizziEmail->RichEdit1->toPlainText(), "a@example.it, \nb@example.it, ");
    EXPECT_TRUE(frmIndirizziEmail->RichEdit1->isReadOnly());
    QStringList menu;
    for (QAction* a : frmIndirizziEmail->RichEdit1->actions()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"Copia Tutto", "Copia"}));
    frmIndirizziEmail->CopiaTutto1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "a@example.it, \nb@example.it, ");
    QTextCursor c = frmIndirizziEmail->RichEdit1->textCursor();
    c.setPosition(0);
    c.setPosition(12, QTextCursor::KeepAnchor);
    frmIndirizziEmail->RichEdit1->setTextCursor(c);
    frmIndirizziEmail->Copia1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "a@example.it");
}

// Grabs of the three windows at 1366x768, written where QUORVIX_SCREENSHOTS points.
TEST_F(Email, Screenshots) {
    // With no folder set, the test is skipped rather than failed.
    const QString folder = qEnvironmentVariable("QUORVIX_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORVIX_SCREENSHOTS not set";
    frmEmail->prepare({"mario.rossi@example.it", "anna.bianchi@example.it"});
    frmEmail->txtOggetto->setText("Assemblea dei soci");
    frmEmail->txtTesto->setPlainText("Gentile socio,\nsei invitato all'assemblea.");
    frmEmail->txtAllegati->addItem("/home/segreteria/circolare.pdf");
    frmIndirizziEmail->setAddresses({"mario.rossi@example.it", "anna.bianchi@example.it"});
    // Each window is placed in a 1366x768 plain widget so the grab shows it inside a screen-sized
    // frame. Afterwards it is hidden and made a top-level window again, so later code finds it as
    // before.
    for (Form* w : std::initializer_list<Form*>{frmEmail, frmInsEmail, frmIndirizziEmail}) {
        QWidget screen;
        screen.resize(1366, 768);
        w->setParent(&screen, Qt::Widget);
        w->move(40, 40);
        screen.show();
        w->show();
        w->FormActivate();
        QApplication::processEvents();
        EXPECT_TRUE(screen.grab().save(folder + "/" + w->objectName() + ".png"));
        w->hide();
        w->setParent(nullptr, Qt::Window);
    }
}

}  // namespace
