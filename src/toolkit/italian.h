#pragma once

#include <QString>

// The start of every program of the suite (Quorvix, Stampa), once its
// application object exists: the program's name, Italian number and date
// formats, and Qt's own texts (file and printer dialogs, standard buttons,
// context menus) in Italian whatever the system language.
// Returns false when Qt's Italian translations (qt6-translations-l10n) are not
// installed: the texts then stay in English and the log says why.
bool StartItalianProgram(const QString& programName);
