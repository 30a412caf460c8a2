// Acquisition through SANE, against SANE's own "test" backend.
#include "scanner.h"

#include "sane_test_config.h"

#include <gtest/gtest.h>

namespace {

using Status = ScanResult::Status;

// Collects the device names in their order, so that whole lists can be compared.
QStringList Names(const std::vector<ScanDevice>& devices) {
    QStringList names;
    for (const ScanDevice& d : devices) names << d.name;
    return names;
}

// Every pixel of the image has this grey (or this value on every channel).
bool Uniform(const QImage& image, int value) {
    // Compares red, green and blue with value. A grey pixel carries the same level on all three
    // channels, so one check serves both formats. An image with no pixels passes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != value || qGreen(p) != value || qBlue(p) != value) return false;
        }
    return true;
}

}  // namespace

TEST(Scanner, ListsTheDevicesOfTheConfiguration) {
    {
        // Each configuration lives only within its braces, so every block starts from its own
        // setup.
        SaneTestConfig sane("number_of_devices 2\n");
        const std::vector<ScanDevice> devices = ScanDevices();
        EXPECT_EQ(Names(devices), QStringList({"test:0", "test:1"}));
        // The label is the backend's vendor and model followed by the device name in parentheses.
        EXPECT_EQ(devices[0].label(), "Noname frontend-tester (test:0)");
    }
    {
        SaneTestConfig sane("number_of_devices 1\n");
        EXPECT_EQ(Names(ScanDevices()), QStringList({"test:0"}));
    }
    {
        SaneTestConfig none("", "");
        EXPECT_TRUE(ScanDevices().empty());
    }
}

TEST(Scanner, OffersResolutionAndMode) {
    SaneTestConfig sane;
    // With the default configuration, test:0 reports 50 dpi and Gray as its current settings.
    const ScanChoices c = ScanDeviceChoices("test:0");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.resolution, 50);
    // A range of 1..1200 dpi offered as the usual steps.
    EXPECT_EQ(c.resolutions, QList<int>({50, 75, 100, 150, 200, 300, 400, 600, 1200}));
    EXPECT_EQ(c.modes, QStringList({"Gray", "Color"}));
    EXPECT_EQ(c.mode, "Gray");

    // An unknown device gives ok false instead of empty choices.
    EXPECT_FALSE(ScanDeviceChoices("test:7").ok);
}

TEST(Scanner, AcquiresAnImageOfTheExpectedSize) {
    // The test backend scans 80 x 100 mm.
    struct Case {
        // At 50 dpi, 80 mm gives 80 / 25.4 * 50 = 157.48 and 100 mm gives 196.85, and both are
        // truncated to 157 x 196. At 100 dpi this gives 314 x 393, and at 75 dpi 236 x 295.
        const char* what;
        QByteArray conf;
        // A resolution of 0 keeps the device's own 50 dpi, and an empty mode keeps its Gray.
        ScanSettings settings;
        QSize size;
        bool color;
        int value;  // every pixel
    } cases[] = {
        {"grey, device's resolution", "", {0, ""}, {157, 196}, false, 0},
        {"colour at 100 dpi", "test-picture \"Solid white\"\n", {100, "Color"}, {314, 393}, true, 255},
        {"one bit per pixel: 1 is black", "depth 1\n", {75, "Gray"}, {236, 295}, false, 0},
        {"one bit, white", "depth 1\ntest-picture \"Solid white\"\n", {75, ""}, {236, 295}, false, 255},
        {"16 bits per sample", "depth 16\ntest-picture \"Solid white\"\n", {50, "Color"}, {157, 196}, true, 255},
        {"three frames", "three-pass true\nthree-pass-order BGR\ntest-picture \"Solid white\"\n", {50, "Color"},
         {157, 196}, true, 255},
        {"small reads", "read-limit true\nread-limit-size 7\n", {50, ""}, {157, 196}, false, 0},
        {"height known only at the end", "hand-scanner true\n", {50, ""}, {216, 334}, false, 0},
    };
    // Every case gets a fresh configuration, cancel flag and progress log. SCOPED_TRACE names the
    // case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaneTestConfig sane(c.conf);
        std::atomic_bool cancel = false;
        QList<int> progress;
        const ScanResult r = Scan("test:0", c.settings, cancel, [&](int p) { progress << p; });
        // The status is checked first, and on failure the detail text is printed, because the
        // checks below would mean nothing without an image.
        ASSERT_EQ(r.status, Status::Done) << r.detail.toStdString();
        EXPECT_EQ(r.image.size(), c.size);
        // Colour comes back as RGB888 even from 16-bit samples. Grey and 1-bit scans come back as
        // Grayscale8.
        EXPECT_EQ(r.image.format(), c.color ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        EXPECT_TRUE(Uniform(r.image, c.value));
        ASSERT_FALSE(progress.isEmpty());
        // Progress may repeat a value but never goes back, and it must end at exactly 100.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.last(), 100);
    }
}

TEST(Scanner, CancelFailureAndNoDevice) {
    {
        SCOPED_TRACE("cancelled in the middle");
        // Slow reads, so that the scan is still running when it is cancelled.
        SaneTestConfig sane("read-delay true\nread-delay-duration 200000\n");
        std::atomic_bool cancel = false;
        int reports = 0;
        // The third report sets the flag. The count staying at 3 shows the scan stopped without
        // reporting again.
        const ScanResult r = Scan("test:0", {300, ""}, cancel, [&](int) {
            if (++reports == 3) cancel = true;
        });
        EXPECT_EQ(r.status, Status::Cancelled);
        // A cancelled scan returns no partial image.
        EXPECT_TRUE(r.image.isNull());
        EXPECT_EQ(reports, 3);
    }
    {
        SCOPED_TRACE("device fails while reading");
        // A device error while reading is Failed, not Cancelled, and it must carry an explanation.
        SaneTestConfig sane("read-status-code \"SANE_STATUS_JAMMED\"\n");
        std::atomic_bool cancel = false;
        const ScanResult r = Scan("test:0", {}, cancel);
        EXPECT_EQ(r.status, Status::Failed);
        EXPECT_TRUE(r.image.isNull());
        EXPECT_FALSE(r.detail.isEmpty());
    }
    {
        SCOPED_TRACE("no such device");
        SaneTestConfig sane;
        std::atomic_bool cancel = false;
        const ScanResult r = Scan("test:7", {}, cancel);
        // An unknown device is NotStarted, kept apart from a failure during the scan.
        EXPECT_EQ(r.status, Status::NotStarted);
        EXPECT_TRUE(r.image.isNull());
    }
    {
        SCOPED_TRACE("cancelled before it starts");
        SaneTestConfig sane;
        // The flag is already set, so the scan is Cancelled before anything is read.
        std::atomic_bool cancel = true;
        EXPECT_EQ(Scan("test:0", {}, cancel).status, Status::Cancelled);
    }
    {
        SCOPED_TRACE("the device's own cancel while reading");
        // A cancel reported by the device itself gives the same status as the caller's cancel.
        SaneTestConfig sane("read-status-code \"SANE_STATUS_CANCELLED\"\n");
        std::atomic_bool cancel = false;
        EXPECT_EQ(Scan("test:0", {}, cancel).status, Status::Cancelled);
    }
}
