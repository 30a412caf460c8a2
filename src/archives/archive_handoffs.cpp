/*
 * Entry points other subsystems use to reach the services, municipality and postal-code windows,
 * each forwarding to the global window pointer.
 */
#include "archive_handoffs.h"

#include "dialogs.h"
#include "frm_comuni_dett.h"
#include "frm_griglia_comuni.h"
#include "frm_trova_cap.h"
#include "service_record.h"
#include "services_list.h"

#include <QLineEdit>

bool PickServices() { return Form2->Pick(); }

void AddService() { Form2->AddService(); }

void ResetServicesSearch() { Form2->BitBtn3Click(); }

void ClearServicesSearchBoxes() { Form2->clearSearchBoxes(); }

void ClearServicesSearchText() {
    // Each box is looked up by its object name, and a name that finds no box is skipped.
    for (const char* box : {"Edit1", "Edit2"})
        if (QLineEdit* edit = Form2->search(QString::fromLatin1(box))) edit->clear();
}

void ShowServiceRecord(bool firstPage, bool asRecord) {
    // Without firstPage the record opens on whichever page it last showed.
    if (firstPage) Form3->showPage(0);
    // The record-window path passes false to showModally; otherwise the window goes through the
    // common modal dialog.
    if (asRecord) Form3->showModally(false);
    else dialogs().showModal(*Form3);
}

void AddMunicipality() { frmGrigliaComuni->spdInserisciClick(); }

void ShowMunicipalityRecord() {
    frmComuniDett->showPage(0);
    frmComuniDett->showModally(false);
}

bool FindPostalCode(Dataset& record, const QString& capField, qint64 municipalityId, QWidget* municipalityLookup,
                    const std::function<void()>& markModified) {
    // The arguments are passed on unchanged, so the result is whatever CercaCap returns.
    return TfrmTrovaCap::CercaCap(record, capField, municipalityId, municipalityLookup, markModified);
}
