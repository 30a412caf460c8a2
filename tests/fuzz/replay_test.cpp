// Every input the fuzzers were seeded with or ever found crashing or hanging,
// run once more through the same entry functions (no fuzzing here).
#include "fuzz_entries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class FuzzReplay : public ::testing::TestWithParam<FuzzEntry::Target> {};

TEST_P(FuzzReplay, KeptInputsRunCleanly) {
    const FuzzEntry::Target& target = GetParam();
    int inputs = 0;
    for (const char* root : {QUORVIX_FUZZ_REGRESSIONS, QUORVIX_FUZZ_SEEDS}) {
        const QDir folder(QString::fromUtf8(root) + u'/' + QString::fromUtf8(target.name));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = file.readAll();
            SCOPED_TRACE(folder.filePath(name).toStdString());
            target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no seeds for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(FuzzEntry::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
