#include "test_archive.h"

#include "archive.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

const QString& TemplatePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("template.db"));
        Archive::create(p);
        return p;
    }();
    return path;
}

}  // namespace

TestArchive::TestArchive() {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    folderPath_ = dir_.path();
    path_ = dir_.filePath(QStringLiteral("archivio.db"));
    copyTemplateTo(path_);
    connection_.open(path_);
}

TestArchive::~TestArchive() { connection_.close(); }

void TestArchive::copyTemplateTo(const QString& path) {
    QFile::remove(path);
    if (!QFile::copy(TemplatePath(), path)) throw std::runtime_error("cannot copy the template archive");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

QStringList Column(Dataset& dataset, const QString& field) {
    QStringList out;
    for (dataset.first(); !dataset.eof(); dataset.next()) out << dataset.field(field).toString();
    return out;
}
