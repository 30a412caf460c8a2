/*
 * Holds the one program-wide openers table, and shows a window modally, through the record
 * window's own path when it is one.
 */
#include "openers.h"

#include "dialogs.h"
#include "record_window.h"

Openers& openers() {
    static Openers table;
    return table;
}

void ShowRecordOf(Form& window, bool newRow) {
    auto* record = qobject_cast<RecordWindow*>(&window);
    if (!record) {
        dialogs().showModal(window);
        return;
    }
    if (newRow) record->modified = true;
    record->showModally(newRow);
}
