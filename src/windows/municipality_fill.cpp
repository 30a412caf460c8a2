/*
 * Copies the postal code, the province and, if asked, the name from the current municipality row
 * into the target row, skipping blank values.
 */
#include "municipality_fill.h"

#include "dataset.h"
#include "form_db.h"

void CopyChosenMunicipality(Dataset& target, bool withName) {
    Dataset& comuni = *form_DB->Table8;
    target.edit();
    if (comuni.isEmpty()) return;
    QStringList fields = {QStringLiteral("Cap"), QStringLiteral("Provincia")};
    if (withName) fields << QStringLiteral("Comune");
    for (const QString& f : fields) {
        const QString value = comuni.field(f).toString();
        if (!value.trimmed().isEmpty()) target.setField(f, value);
    }
}
