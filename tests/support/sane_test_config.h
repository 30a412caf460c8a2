#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A private SANE configuration for the length of a test: only SANE's own
// "test" backend, with the settings given as lines of its test.conf. No
// real scanner is needed or touched.
//
// SANE reads SANE_CONFIG_DIR once per process and keeps the folder, so every
// configuration of a test program lives in the same folder, rewritten each
// time; SANE reads the files again at every start.
class SaneTestConfig {
public:
    explicit SaneTestConfig(const QByteArray& testConf = "number_of_devices 2\n",
                            const QByteArray& backends = "test\n") {
        static QTemporaryDir dir;
        dir_ = dir.path();
        write("dll.conf", backends);
        // The backend reads its defaults only from here: resolution included.
        write("test.conf", "resolution 50.0\n" + testConf);
        // Without a trailing ":" SANE reads this folder only.
        qputenv("SANE_CONFIG_DIR", dir_.toUtf8());
    }
    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;

private:
    void write(const QString& name, const QByteArray& text) {
        QFile f(dir_ + u'/' + name);
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    }

    QString dir_;
};
