// "Acquisisci": choosing the device once, the scan window, cancel and
// failure, against SANE's own test backend.
#include "image_acquisition.h"

#include "sane_test_config.h"
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test points the user-scope settings at its own temporary folder, so the stored device
// starts empty.
class Acquisition : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The chosen device is kept in the user's settings: here, a folder of the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    // Gives an empty string when no device has been stored.
    static QString storedDevice() {
        return QSettings("Quorvix", "Quorvix").value("Acquisizione/Dispositivo").toString();
    }

private:
    // It lives as long as the test, so the settings path set in SetUp stays valid until teardown.
    QTemporaryDir settingsDir_;
};

// Picks the device in the chooser and confirms.
std::function<void(Form&)> Choose(int row) {
    // The list must show exactly the two configured devices and have focus; row 1 is the device
    // later stored as test:1.
    return [row](Form& form) {
        auto& chooser = static_cast<TfrmSceltaScanner&>(form);
        EXPECT_EQ(chooser.lstDispositivi->count(), 2);
        EXPECT_TRUE(chooser.lstDispositivi->hasFocus());
        chooser.lstDispositivi->setCurrentRow(row);
        QTest::mouseClick(chooser.btnOk, Qt::LeftButton);
    };
}

// Sets resolution and mode (when given), scans, and waits for the window to close.
std::function<void(Form&)> ScanWith(const QString& device, int dpi = 0, const QString& mode = {}) {
    // A dpi of 0 or an empty mode keeps the window's current choice, and the wait of up to 20
    // seconds covers the scan itself.
    return [=](Form& form) {
        auto& w = static_cast<TfrmAcquisizione&>(form);
        EXPECT_TRUE(w.lblDispositivo->text().contains(device)) << w.lblDispositivo->text().toStdString();
        if (dpi) w.cmbRisoluzione->setCurrentIndex(w.cmbRisoluzione->findText(QString("%1 dpi").arg(dpi)));
        if (!mode.isEmpty()) w.cmbModalita->setCurrentIndex(w.cmbModalita->findText(mode));
        QTest::mouseClick(w.btnAcquisisci, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
    };
}

}  // namespace

// SaneTestConfig sets how many devices the test backend offers. Cancelling the chooser stores
// nothing, while a confirmed choice is stored and skips the chooser from then on.
TEST_F(Acquisition, FirstUseChoiceIsKeptWhileTheDeviceIsThere) {
    SaneTestConfig sane("number_of_devices 2\n");
    {
        SCOPED_TRACE("a cancelled choice: nothing");
        ScriptedDialogs dialogs;
        dialogs.expectModal("frmSceltaScanner", [](Form& form) {
            QTest::mouseClick(static_cast<TfrmSceltaScanner&>(form).btnAnnulla, Qt::LeftButton);
        });
        EXPECT_TRUE(AcquireImage().isNull());
        EXPECT_EQ(storedDevice(), "");
    }
    {
        SCOPED_TRACE("first use: the choice, then the scan window with the device's settings");
        ScriptedDialogs dialogs;
        dialogs.expectModal("frmSceltaScanner", Choose(1));
        dialogs.expectModal("frmAcquisizione", [](Form& form) {
            auto& w = static_cast<TfrmAcquisizione&>(form);
            EXPECT_EQ(w.cmbRisoluzione->currentText(), "50 dpi");
            EXPECT_TRUE(w.cmbRisoluzione->hasFocus());
            EXPECT_EQ(w.cmbModalita->currentText(), "Scala di grigi");
            EXPECT_GE(w.cmbModalita->findText("A colori"), 0);
            ScanWith("test:1", 100, "A colori")(form);
        });
        const QImage image = AcquireImage();
        // 100 dpi in colour gives 314 by 393 pixels in RGB888.
        EXPECT_EQ(image.size(), QSize(314, 393));
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        EXPECT_EQ(storedDevice(), "test:1");
    }
    {
        SCOPED_TRACE("later: the kept device, no question");
        ScriptedDialogs dialogs;
        dialogs.expectModal("frmAcquisizione", ScanWith("test:1"));
        // The default 50 dpi gives 157 by 196, half of each side of the 100 dpi scan, rounded
        // down.
        EXPECT_EQ(AcquireImage().size(), QSize(157, 196));
    }
    {
        SCOPED_TRACE("the kept device is gone and one is left: that one");
        // The one-device configuration replaces the two-device one for this block, so only test:0
        // is offered and it is used without asking.
        SaneTestConfig one("number_of_devices 1\n");
        ScriptedDialogs dialogs;
        dialogs.expectModal("frmAcquisizione", ScanWith("test:0"));
        EXPECT_FALSE(AcquireImage().isNull());
    }
}

TEST_F(Acquisition, NoDeviceOrCancelGivesNothingSilently) {
    {
        SCOPED_TRACE("no device");
        SaneTestConfig none("", "");
        ScriptedDialogs dialogs;  // no window, no message
        EXPECT_TRUE(AcquireImage().isNull());
    }
    SaneTestConfig one("number_of_devices 1\n");
    {
        SCOPED_TRACE("Annulla before scanning");
        ScriptedDialogs dialogs;
        dialogs.expectModal("frmAcquisizione", [](Form& form) {
            QTest::mouseClick(static_cast<TfrmAcquisizione&>(form).btnAnnulla, Qt::LeftButton);
        });
        EXPECT_TRUE(AcquireImage().isNull());
    }
    {
        SCOPED_TRACE("Annulla while scanning");
        // A large picture handed over slowly: still running when cancelled.
        SaneTestConfig slow("number_of_devices 1\nread-delay true\nread-delay-duration 200000\n");
        ScriptedDialogs dialogs;
        dialogs.expectModal("frmAcquisizione", [](Form& form) {
            auto& w = static_cast<TfrmAcquisizione&>(form);
            w.cmbRisoluzione->setCurrentIndex(w.cmbRisoluzione->findText("600 dpi"));
            QTest::mouseClick(w.btnAcquisisci, Qt::LeftButton);
            // The progress wait makes sure data has started to arrive before the close and Annulla
            // are tried.
            EXPECT_FALSE(w.btnAcquisisci->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(w.ProgressBar1->value() > 0, 20000);
            // A close from the title bar while scanning waits for the device.
            EXPECT_FALSE(w.close());
            EXPECT_TRUE(w.scanning());
            QTest::mouseClick(w.btnAnnulla, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
            // Annulla stops the transfer before the bar reaches 100, and AcquireImage returns a
            // null image.
            EXPECT_LT(w.ProgressBar1->value(), 100);
        });
        EXPECT_TRUE(AcquireImage().isNull());
    }
}

TEST_F(Acquisition, DeviceStoppingInTheMiddleIsReported) {
    // The backend's read status makes the scan fail midway. The scan window closes, then the error
    // message follows, and no image is returned.
    SaneTestConfig jammed("number_of_devices 1\nread-status-code \"SANE_STATUS_JAMMED\"\n");
    ScriptedDialogs dialogs;
    dialogs.expectModal("frmAcquisizione", ScanWith("test:0"));
    dialogs.expectMessage("L'acquisizione si è interrotta: controllare lo scanner e riprovare.",
                          "Messaggio di errore");
    EXPECT_TRUE(AcquireImage().isNull());
}
