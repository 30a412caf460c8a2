#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A private SANE configuration for the length of a test: only SANE's own
// "test" backend, with the settings given as lines of its test.conf. No
// real scanner is needed or touched.
class SaneTestConfig {
public:
    explicit SaneTestConfig(const QByteArray& testConf = "number_of_devices 2\n",
                            const QByteArray& backends = "test\n")
        : previous_(qgetenv("SANE_CONFIG_DIR")), hadPrevious_(qEnvironmentVariableIsSet("SANE_CONFIG_DIR")) {
        write("dll.conf", backends);
        // The backend reads its defaults only from here: resolution included.
        write("test.conf", "resolution 50.0\n" + testConf);
        // Without a trailing ":" SANE reads this folder only.
        qputenv("SANE_CONFIG_DIR", dir_.path().toUtf8());
    }
    ~SaneTestConfig() {
        if (hadPrevious_) qputenv("SANE_CONFIG_DIR", previous_);
        else qunsetenv("SANE_CONFIG_DIR");
    }
    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;

private:
    void write(const QString& name, const QByteArray& text) {
        QFile f(dir_.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    }

    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};
