#pragma once

#include "dataset.h"

#include <QString>
#include <QVector>

// One column of a list grid as it is stored per computer.
struct StoredColumn {
    QString field;
    int width = 64;
    QString title;
};

// Writes the columns as the user layout of (computer, layout name) in the
// Griglie dataset; also as the default layout when asked, or when the row
// has none yet. A grid without columns writes nothing.
void SaveGridLayout(const QString& layoutName, const QVector<StoredColumn>& columns, Dataset& griglie,
                    bool alsoDefaults, const QString& computerName);

// The columns to show for a grid whose design has `design` columns: the
// stored user (or default) layout when it is usable; otherwise the design
// itself, which is then stored as both layouts. `fieldExists` tells whether
// the grid's dataset knows a field (a stored field it does not know makes
// the layout unusable).
QVector<StoredColumn> LoadGridLayout(const QString& layoutName, const QVector<StoredColumn>& design, Dataset& griglie,
                                     bool useDefaults, const QString& computerName,
                                     const std::function<bool(const QString&)>& fieldExists = {});
