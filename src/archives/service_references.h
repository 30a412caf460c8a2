#pragma once

#include <QString>
#include <QVariant>

class Dataset;

// A small archive whose rows services (prezziar) refer to by key, keeping a
// copy of the row's description beside the key: departments and service
// categories.
struct ServiceReference {
    const char* keyColumn;   // prezziar's column holding the row's Id
    const char* copyColumn;  // prezziar's copy of its Descrizione
    const char* usedQuestion;  // "%1": "usato da 3 servizi"; asked before deleting
};

extern const ServiceReference DepartmentReference;
extern const ServiceReference CategoryReference;

// The services whose key column holds `id`.
int ServicesUsing(const ServiceReference& reference, qint64 id);

// Sets the copies of the services referring to the edited row (its Id and
// Descrizione, as typed) to its description. Runs inside the row's own
// write, so a rename and its copies apply together. Throws DatabaseError.
void CopyDescriptionToServices(const ServiceReference& reference, const Dataset& row);

// After a rename or a deletion: the shared services list shows the archive
// again; a service being edited just takes the new copy, so nothing typed
// there is lost.
void ShowServiceCopies(const ServiceReference& reference, qint64 id, const QVariant& copy);

// "Elimina" of the list: asks the usual question, or the one saying how many
// services use the row; on Yes the services' reference is emptied and the
// row deleted in one transaction.
void DeleteReferencedRow(Dataset& list, const ServiceReference& reference, const QString& question);
