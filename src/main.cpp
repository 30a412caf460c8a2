#include "form1.h"
#include "program.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvix"));
    // Italian formats whatever the system says: dd/mm/yyyy, decimal comma.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Program program(QCoreApplication::applicationDirPath());
    Form1->show();
    return app.exec();
}
