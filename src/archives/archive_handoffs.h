#pragma once

#include <QString>
#include <functional>

class Dataset;
class QWidget;

// What other subsystems open of the reference archives (services,
// municipalities, postal codes), without their windows.

// The chosen services as a clause, e.g. "where id = 3 or id =8".
extern QString ServicesSelection;

// The services list as the picker, modal. True when services were chosen:
// the caller then selects from prezziar with ServicesSelection.
bool PickServices();
// "Aggiungi" without showing the list: a new service in the service record.
void AddService();
// The picker's "reset": search boxes emptied, every service listed again.
void ResetServicesSearch();
// The picker's search boxes emptied, without a search.
void ClearServicesSearchBoxes();
// The picker's two search boxes emptied as if the user had cleared them.
void ClearServicesSearchText();
// The service record on the services' current row at its first page,
// modal; `asRecord` shows it the way record windows open (no "Annulla").
void ShowServiceRecord(bool firstPage, bool asRecord);

// The municipalities list's "Aggiungi", and the municipality record at its
// first page on the municipalities' current row.
void AddMunicipality();
void ShowMunicipalityRecord();

// "Trova Cap": the postal code of a street of the municipality into the
// record's field; false when none was chosen.
bool FindPostalCode(Dataset& record, const QString& capField, qint64 municipalityId, QWidget* municipalityLookup,
                    const std::function<void()>& markModified);
