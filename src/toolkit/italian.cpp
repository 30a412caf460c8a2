/*
 * Sets the application name and the Italian default locale on every call, then loads Qt's own
 * Italian translations at most once per process and installs them on the application object.
 */
#include "italian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool StartItalianProgram(const QString& programName) {
    QCoreApplication::setApplicationName(programName);
    // dd/mm/yyyy and the decimal comma whatever the system says.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Set only after a successful load, so a call that fails to find the file tries again next
    // time.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_it"), folder)) {
        delete translator;
        qWarning("qtbase_it not found in %s: Qt's own texts stay in English", qPrintable(folder));
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
