/*
 * Wraps SANE for scanning. Every public call opens a Session, which holds one process-wide mutex
 * from sane_init to sane_exit, and then opens a Device inside it. ScanDevices lists the devices,
 * and ScanDeviceChoices reads the resolution and mode options. Scan sets those options through
 * SetOption, reads each frame in 64 KiB blocks and turns the frames into a QImage through Sample
 * and ToImage. Device is always declared after Session, so its handle is closed before sane_exit
 * runs.
 */
#include "scanner.h"

#include <QByteArray>
#include <QVariant>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// A function-local static, so every Session in any thread shares one mutex, built on first use.
std::mutex& SaneLock() {
    static std::mutex lock;
    return lock;
}

QString StatusText(SANE_Status status) { return QString::fromUtf8(sane_strstatus(status)); }

// SANE from sane_init to sane_exit, one user at a time.
class Session {
public:
    // lock_ is initialised before the body runs, so sane_init already runs under the lock; a
    // failed init still keeps the lock until the Session is destroyed.
    Session() : lock_(SaneLock()) {
        SANE_Int version = 0;
        status_ = sane_init(&version, nullptr);
    }
    ~Session() {
        // sane_exit only follows a successful sane_init; members are destroyed after this body, so
        // the lock is still held while SANE exits.
        if (ok()) sane_exit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool ok() const { return status_ == SANE_STATUS_GOOD; }
    SANE_Status status() const { return status_; }

private:
    std::unique_lock<std::mutex> lock_;
    SANE_Status status_;
};

class Device {
public:
    // ok() needs both a good status and a non-null handle; handle_ stays nullptr unless sane_open
    // sets it, and the destructor relies on that.
    explicit Device(const QString& name) { status_ = sane_open(name.toUtf8().constData(), &handle_); }
    ~Device() {
        if (handle_) sane_close(handle_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    SANE_Handle handle() const { return handle_; }
    bool ok() const { return status_ == SANE_STATUS_GOOD && handle_; }
    SANE_Status status() const { return status_; }

    // The option's number, or 0 (the option count, never a setting) when absent.
    int find(const char* name) const {
        // Option 0's value is the number of options including itself, so the settings are numbered
        // 1 to count-1; inactive options count as absent.
        SANE_Int count = 0;
        if (sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return 0;
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
            if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) return i;
        }
        return 0;
    }
    const SANE_Option_Descriptor* descriptor(int option) const { return sane_get_option_descriptor(handle_, option); }

private:
    SANE_Handle handle_ = nullptr;
    SANE_Status status_ = SANE_STATUS_INVAL;
};

// Fixed-point words are rounded half up, so SANE_FIX(299.6) gives 300; integer words pass as they
// are.
int WordToInt(SANE_Word w, SANE_Value_Type type) { return type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w) + 0.5) : int(w); }

// What a resolution range offers in a list: the usual steps inside it.
QList<int> ResolutionsInRange(const SANE_Range& range, SANE_Value_Type type) {
    // A range of 100 to 600 offers 100, 150, 200, 300, 400 and 600; the range's step is not
    // consulted.
    const int low = WordToInt(range.min, type);
    const int high = WordToInt(range.max, type);
    QList<int> list;
    for (int dpi : {50, 75, 100, 150, 200, 300, 400, 600, 1200, 2400})
        if (dpi >= low && dpi <= high) list << dpi;
    // A range that holds none of the steps, such as 30 to 45, offers only its lower end, 30.
    if (list.isEmpty()) list << low;
    return list;
}

void SetOption(const Device& device, const char* name, const QVariant& value) {
    // An absent, inactive or read-only option is left alone, and so is any type other than string,
    // integer or fixed.
    const int option = device.find(name);
    if (!option) return;
    const SANE_Option_Descriptor* d = device.descriptor(option);
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return;
    SANE_Int info = 0;
    if (d->type == SANE_TYPE_STRING) {
        QByteArray text = value.toString().toUtf8();
        // SANE reads a string option as a buffer of the descriptor's size, so the text is padded
        // with NULs to that size and keeps at least its terminating NUL.
        text.resize(std::max<qsizetype>(d->size, text.size() + 1), '\0');
        sane_control_option(device.handle(), option, SANE_ACTION_SET_VALUE, text.data(), &info);
    } else if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) {
        SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(value.toDouble()) : SANE_Word(value.toInt());
        sane_control_option(device.handle(), option, SANE_ACTION_SET_VALUE, &w, &info);
    }
    // A value the device does not take leaves its own: the scan goes on.
}

// One sample of a line as 0..255 (for one bit, SANE's 1 is black).
int Sample(const uchar* line, int index, int depth) {
    switch (depth) {
    // Bits run from the most significant one, so index 10 is bit 5 of byte 1; a set bit gives 0, a
    // clear one 255.
    case 1: return (line[index / 8] >> (7 - index % 8)) & 1 ? 0 : 255;
    case 16: {
        quint16 v;
        // Two bytes in host order, of which the high byte is kept, so 0xABCD becomes 0xAB, that is
        // 171. Depth 8, and any other, takes one byte per sample.
        std::memcpy(&v, line + 2 * index, 2);
        return v >> 8;
    }
    default: return line[index];
    }
}

struct Frame {
    SANE_Parameters parameters;
    QByteArray bytes;
    int lines() const {
        // Counts the whole lines actually received, dropping a partial trailing line;
        // parameters.lines, which can be -1 when unknown, is not used.
        return parameters.bytes_per_line > 0 ? int(bytes.size() / parameters.bytes_per_line) : 0;
    }
};

QImage ToImage(const std::vector<Frame>& frames) {
    // frames must not be empty; Scan pushes at least one before calling.
    const SANE_Parameters& p = frames.front().parameters;
    // The image is as tall as the shortest frame, so no frame is read past its data.
    int height = frames.front().lines();
    for (const Frame& f : frames) height = std::min(height, f.lines());
    const int width = p.pixels_per_line;
    if (width <= 0 || height <= 0) return {};
    // Any format but grey gives 24-bit RGB, whether the colours came interleaved or as separate
    // frames.
    const bool color = p.format != SANE_FRAME_GRAY;
    QImage image(width, height, color ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    auto line = [&](const Frame& f, int y) {
        return reinterpret_cast<const uchar*>(f.bytes.constData()) + qsizetype(y) * f.parameters.bytes_per_line;
    };
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        if (p.format == SANE_FRAME_GRAY) {
            for (int x = 0; x < width; ++x) out[x] = uchar(Sample(line(frames[0], y), x, p.depth));
        } else if (p.format == SANE_FRAME_RGB) {
            // Interleaved RGB: 3 × width samples per line, copied in the device's R, G, B order.
            for (int x = 0; x < 3 * width; ++x) out[x] = uchar(Sample(line(frames[0], y), x, p.depth));
        } else {
            // One frame per colour, in whatever order the device sent them.
            for (const Frame& f : frames) {
                // A frame that is neither red nor green is written to the blue channel.
                const int c = f.parameters.format == SANE_FRAME_RED ? 0 : f.parameters.format == SANE_FRAME_GREEN ? 1 : 2;
                for (int x = 0; x < width; ++x) out[3 * x + c] = uchar(Sample(line(f, y), x, f.parameters.depth));
            }
        }
    }
    return image;
}

}  // namespace

QString ScanDevice::label() const {
    // Vendor empty and model "X200" give "X200 (name)" once the join is trimmed; with both empty
    // the label is the name alone.
    const QString what = QStringList({vendor, model}).join(u' ').trimmed();
    return what.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(what, name);
}

std::vector<ScanDevice> ScanDevices() {
    Session session;
    std::vector<ScanDevice> devices;
    if (!session.ok()) return devices;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones. The list belongs to SANE and is
    // valid only until sane_exit, so its strings are copied here, and null fields become empty
    // strings.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return devices;
    auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    for (int i = 0; list[i]; ++i)
        devices.push_back({text(list[i]->name), text(list[i]->vendor), text(list[i]->model), text(list[i]->type)});
    return devices;
}

ScanChoices ScanDeviceChoices(const QString& name) {
    Session session;
    ScanChoices choices;
    if (!session.ok()) return choices;
    Device device(name);
    if (!device.ok()) return choices;
    // ok is set once the device opens, even when it offers neither option.
    choices.ok = true;

    if (const int option = device.find(SANE_NAME_SCAN_RESOLUTION)) {
        const SANE_Option_Descriptor* d = device.descriptor(option);
        if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) {
            SANE_Word current = 0;
            if (sane_control_option(device.handle(), option, SANE_ACTION_GET_VALUE, &current, nullptr) == SANE_STATUS_GOOD)
                choices.resolution = WordToInt(current, d->type);
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                // word_list[0] holds the count, and the values follow from index 1.
                for (int i = 1; i <= d->constraint.word_list[0]; ++i)
                    choices.resolutions << WordToInt(d->constraint.word_list[i], d->type);
            } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
                choices.resolutions = ResolutionsInRange(*d->constraint.range, d->type);
            }
            // The current value joins the list when it is missing, and then the list is sorted:
            // {150, 300} with current 200 gives {150, 200, 300}.
            if (choices.resolution > 0 && !choices.resolutions.contains(choices.resolution))
                choices.resolutions << choices.resolution;
            std::sort(choices.resolutions.begin(), choices.resolutions.end());
        }
    }
    if (const int option = device.find(SANE_NAME_SCAN_MODE)) {
        const SANE_Option_Descriptor* d = device.descriptor(option);
        if (d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            for (int i = 0; d->constraint.string_list[i]; ++i)
                choices.modes << QString::fromUtf8(d->constraint.string_list[i]);
            // A zeroed buffer of the option's declared size, at least one byte, for SANE to write
            // the current mode into.
            QByteArray current(std::max<int>(d->size, 1), '\0');
            if (sane_control_option(device.handle(), option, SANE_ACTION_GET_VALUE, current.data(), nullptr) ==
                SANE_STATUS_GOOD)
                choices.mode = QString::fromUtf8(current.constData());
        }
    }
    return choices;
}

ScanResult Scan(const QString& name, const ScanSettings& settings, const std::atomic_bool& cancel,
                const std::function<void(int)>& progress) {
    using Status = ScanResult::Status;
    // result starts as NotStarted, which the two early returns below keep, with SANE's text in
    // detail.
    ScanResult result;
    Session session;
    if (!session.ok()) {
        result.detail = StatusText(session.status());
        return result;
    }
    Device device(name);
    if (!device.ok()) {
        result.detail = StatusText(device.status());
        return result;
    }
    // The mode first: it may change which resolutions the device offers.
    if (!settings.mode.isEmpty()) SetOption(device, SANE_NAME_SCAN_MODE, settings.mode);
    if (settings.resolution > 0) SetOption(device, SANE_NAME_SCAN_RESOLUTION, settings.resolution);

    // Each exit after the device is open cancels the device, clears the image and returns a copy
    // of result with the given status.
    auto stop = [&](Status status, const QString& detail = {}) {
        sane_cancel(device.handle());
        result.status = status;
        result.detail = detail;
        result.image = QImage();
        return result;
    };
    // A cancel set before sane_start ends the scan without starting the device.
    if (cancel) return stop(Status::Cancelled);
    SANE_Status status = sane_start(device.handle());
    // sane_start reporting cancelled counts as Cancelled, not NotStarted; any other error is
    // NotStarted with SANE's text.
    if (status == SANE_STATUS_CANCELLED) return stop(Status::Cancelled);
    if (status != SANE_STATUS_GOOD) return stop(Status::NotStarted, StatusText(status));

    std::vector<Frame> frames;
    QByteArray block(64 * 1024, '\0');
    for (;;) {
        Frame frame;
        // Parameters are read afresh for each frame, because separate colour frames each carry
        // their own format.
        if ((status = sane_get_parameters(device.handle(), &frame.parameters)) != SANE_STATUS_GOOD)
            return stop(Status::Failed, StatusText(status));
        const SANE_Parameters& p = frame.parameters;
        const bool separate = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
        const int frameCount = separate ? 3 : 1;
        // With an unknown line count, expected is 0 and no progress is reported for this frame.
        const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
        int shown = -1;
        for (;;) {
            if (cancel) return stop(Status::Cancelled);
            SANE_Int length = 0;
            status = sane_read(device.handle(), reinterpret_cast<SANE_Byte*>(block.data()), SANE_Int(block.size()),
                               &length);
            if (status == SANE_STATUS_EOF) break;
            if (status == SANE_STATUS_CANCELLED) return stop(Status::Cancelled);
            if (status != SANE_STATUS_GOOD) return stop(Status::Failed, StatusText(status));
            frame.bytes.append(block.constData(), length);
            if (progress && expected > 0) {
                const qint64 done = std::min<qint64>(frame.bytes.size(), expected);
                // With the second of three colour frames, expected 1000 and done 500, the result
                // is (1*1000+500)*100/3000 = 50.
                const int percent = int((qint64(frames.size()) * expected + done) * 100 / (expected * frameCount));
                // shown starts at -1, so the first percent is reported; after that only changes
                // are.
                if (percent != shown) progress(shown = percent);
            }
        }
        frames.push_back(std::move(frame));
        if (frames.back().parameters.last_frame) break;
        if (cancel) return stop(Status::Cancelled);
        // A frame that is not the last needs another sane_start before its data can be read.
        if ((status = sane_start(device.handle())) != SANE_STATUS_GOOD) return stop(Status::Failed, StatusText(status));
    }
    // sane_cancel after a complete scan returns the device to idle before it is closed.
    sane_cancel(device.handle());
    result.image = ToImage(frames);
    // A null image, with no width or no lines, is a failure even though SANE reported no error.
    if (result.image.isNull()) {
        result.status = Status::Failed;
        result.detail = QStringLiteral("immagine vuota");
        return result;
    }
    result.status = Status::Done;
    // 100 is sent only on success, after the image is built.
    if (progress) progress(100);
    return result;
}
