#pragma once

// Qt's own texts (file dialogs, standard buttons, context menus) in Italian
// whatever the system language, and Italian number and date formats.
// Returns false when the translations are not installed (the texts then stay
// in English; nothing else changes).
bool InstallItalian();
