#pragma once

#include "grid_layouts.h"

#include <QString>
#include <QVector>

class DBGrid;
class QMenu;
class QWidget;
struct GridColumn;

// The per-computer column layouts of the list grids, on the shared
// TableGriglie and this computer's name.

QVector<StoredColumn> GridColumnsToStored(const QVector<GridColumn>& columns);
QVector<GridColumn> StoredToGridColumns(const QVector<StoredColumn>& columns, bool highlight);

// Stores the grid's current columns as the user layout (and as the default
// one when asked, or when none is stored yet).
void SaveGridLayout(const QString& layoutName, DBGrid& grid, bool alsoDefaults);
// Shows the stored user (or default) layout on the grid; a missing or
// unusable layout is replaced by the design, which the grid then shows.
// With the highlight flag a column bound to "Giacenza" is painted.
void LoadGridLayout(const QString& layoutName, DBGrid& grid, const QVector<StoredColumn>& design, bool useDefaults,
                    bool highlight);

// Windows register the grids whose layouts the window table declares for
// them (std::logic_error otherwise); the start-up loads them all, in the
// table's loading order, and fails on a declared layout nobody registered.
void RegisterLayoutGrid(const QString& layoutName, DBGrid* grid, const QVector<StoredColumn>& design);
void UnregisterLayoutGrid(DBGrid* grid);
void LoadAllGridLayouts();
// The grid registered under a layout name, or null.
DBGrid* LayoutGrid(const QString& layoutName);

// "Reset Griglia": the default layout kept for this computer, then stored as
// the user layout.
void ResetGridLayout(const QString& layoutName, DBGrid& grid, const QVector<StoredColumn>& design);
// "Elimina Colonna": removes the column holding the cursor.
void RemoveGridColumn(DBGrid& grid);
// A grid's pop-up menu with the layout commands, known by their captions'
// first word ("Salva...", "Reset...", "Elimina..."; other captions get an
// action for the caller to connect); the grid is registered under the name.
QMenu* MakeGridLayoutMenu(QWidget* owner, DBGrid* grid, const QString& layoutName,
                          const QVector<StoredColumn>& design, const QStringList& captions);
