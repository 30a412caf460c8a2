#include "controls.h"
#include "form.h"
#include "main_window.h"
#include "form_db.h"
#include "program.h"
#include "record_window.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Whether a date input shows a whole date: the text area (the box less its
// frame and the line edit's inner margins) holds "00/00/0000" (with the
// time, when the field has one) in the box's font.
void ExpectWholeDate(const DBEdit* edit, const char* window) {
    QString text = QStringLiteral("00/00/0000");
    if (edit->text().size() > text.size()) text = edit->text();
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int room = edit->width() - 2 * frame - margins.left() - margins.right() - 2 * 2;
    EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(text))
        << window << " " << edit->objectName().toStdString() << " largo " << edit->width();
}

// Every window the main window opens (the 1366x768 screen of an office
// laptop): inside the screen, centred on the main window when there is room,
// each date input wide enough for a whole date and each grid showing all its
// columns without sideways scrolling, on every page.
TEST(WindowFit, EveryWindowOpensInsideTheScreenCentredWithItsInputsWhole) {
    TestProgram t;
    ScriptedDialogs dialogs;
    // A row to show (a record window saves it on a page change).
    t.connection().execute("insert into Associati (Id, Cognome, Nome, NominativoVisualizzato, DataNascita, Annullato) "
                           "values (1, 'Rossi', 'Mario', 'Rossi Mario', '1980-12-31 00:00:00', 0)");
    t.db().TableAssociati->requery();
    Form1->show();
    QApplication::setActiveWindow(Form1);
    QApplication::processEvents();
    const QRect screen = Form1->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768));
    for (Form* w : t.program().windows()) {
        if (w == Form1) continue;
        const std::string name = w->objectName().toStdString();
        SCOPED_TRACE(name);
        w->show();
        QApplication::processEvents();
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << name << " " << frame.x() << "," << frame.y() << " " << frame.width()
                                            << "x" << frame.height();
        if (!(w->windowState() & Qt::WindowMaximized) && frame.width() < screen.width() &&
            frame.height() < screen.height()) {
            EXPECT_LE((frame.center() - Form1->frameGeometry().center()).manhattanLength(), 2) << name;
        }
        auto checkPage = [&] {
            QApplication::processEvents();
            for (DBEdit* edit : w->findChildren<DBEdit*>())
                if (edit->isVisible() && edit->dataset() && edit->dataset()->isOpen() &&
                    edit->dataset()->fieldType(edit->dataField()) == FieldType::DateTime)
                    ExpectWholeDate(edit, name.c_str());
            for (DBGrid* grid : w->findChildren<DBGrid*>()) {
                if (grid->isVisible() && !(w->windowState() & Qt::WindowMaximized))
                    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width())
                        << name << " " << grid->objectName().toStdString();
            }
        };
        if (auto* record = qobject_cast<RecordWindow*>(w); record && record->pageControl()) {
            for (int page = 0; page < record->pageControl()->count(); ++page) {
                record->pageControl()->setCurrentIndex(page);
                checkPage();
            }
        } else {
            checkPage();
        }
        w->hide();
    }
}

}  // namespace
