/*
 * Connects list grids to their per-computer column layouts in TableGriglie. Columns are converted
 * between the grid's form and the stored form, loaded or saved under a layout name and this
 * computer's name, and reset to the design. A process-wide registry maps each layout name to its
 * grid and design columns. A window fills the registry through MakeGridLayoutMenu, which also
 * builds the grid's pop-up menu, and its entries leave when that window is destroyed.
 * LoadAllGridLayouts walks the table's declared loading order and needs every declared layout
 * registered before it runs.
 */
#include "grid_layout.h"

#include "controls.h"
#include "form.h"
#include "form_db.h"
#include "window_table.h"

#include <QAction>
#include <QHash>
#include <QMenu>

#include <stdexcept>

namespace {

struct Registered {
    DBGrid* grid;
    QVector<StoredColumn> design;
};

QHash<QString, Registered>& Registry() {
    // Built on first call and shared by every window for the life of the process; a later
    // registration under the same name replaces the earlier one.
    static QHash<QString, Registered> registry;
    return registry;
}

// Stock colour of a highlighted column: red 240, green 189, blue 15.
const QColor kHighlight(240, 189, 15);

}  // namespace

QVector<StoredColumn> GridColumnsToStored(const QVector<GridColumn>& columns) {
    QVector<StoredColumn> out;
    // Only field, width and title are kept; a colour set on the grid column is not stored.
    for (const GridColumn& c : columns) out << StoredColumn{c.field, c.width, c.title};
    return out;
}

QVector<GridColumn> StoredToGridColumns(const QVector<StoredColumn>& columns, bool highlight) {
    QVector<GridColumn> out;
    for (const StoredColumn& s : columns) {
        GridColumn c;
        c.field = s.field;
        c.title = s.title;
        c.width = s.width;
        // With highlight set, a column bound to Giacenza in any letter case, "GIACENZA" say, gets
        // kHighlight; every other column keeps GridColumn's default colour.
        if (highlight && s.field.compare(QLatin1String("Giacenza"), Qt::CaseInsensitive) == 0) c.color = kHighlight;
        out << c;
    }
    return out;
}

void SaveGridLayout(const QString& layoutName, DBGrid& grid, bool alsoDefaults) {
    // Delegates to the stored-column overload with the shared table form_DB->TableGriglie and
    // ComputerName.
    SaveGridLayout(layoutName, GridColumnsToStored(grid.columns()), *form_DB->TableGriglie, alsoDefaults, ComputerName);
}

void LoadGridLayout(const QString& layoutName, DBGrid& grid, const QVector<StoredColumn>& design, bool useDefaults,
                    bool highlight) {
    // The check on fields is handed to the stored-layout loader, which tests stored columns
    // against the dataset shown when this call runs.
    Dataset* shown = grid.dataset();
    auto fieldExists = [shown](const QString& field) {
        // A closed dataset cannot tell: its fields are checked when it opens.
        return !shown || !shown->isOpen() || shown->hasField(field);
    };
    const QVector<StoredColumn> columns =
        LoadGridLayout(layoutName, design, *form_DB->TableGriglie, useDefaults, ComputerName, fieldExists);
    grid.setColumns(StoredToGridColumns(columns, highlight));
}

void RegisterLayoutGrid(const QString& layoutName, DBGrid* grid, const QVector<StoredColumn>& design) {
    // A layout must be declared in the window table by the window that owns
    // the grid, or it would never be loaded at start-up.
    const Form* owner = nullptr;
    // Walks up the QObject parents, starting at the grid itself, to the nearest Form.
    for (QObject* o = grid; o && !owner; o = o->parent()) owner = qobject_cast<const Form*>(o);
    bool declared = false;
    // Every entry with this name is checked and the last one decides; the owner's class must equal
    // its ownerClass, so a grid outside any Form is never declared.
    for (const DeclaredLayout& d : LayoutLoadOrder())
        if (layoutName == QLatin1String(d.key.name))
            declared = owner && owner->className() == QLatin1String(d.ownerClass);
    if (!declared)
        throw std::logic_error("grid layout not declared in the window table for its window: " +
                               layoutName.toStdString());
    Registry().insert(layoutName, {grid, design});
}

DBGrid* LayoutGrid(const QString& layoutName) {
    auto it = Registry().constFind(layoutName);
    return it == Registry().constEnd() ? nullptr : it->grid;
}

void UnregisterLayoutGrid(DBGrid* grid) {
    auto& registry = Registry();
    // Removes every entry pointing at this grid, whatever its name; erase returns the next
    // iterator, so the walk carries on.
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->grid == grid) it = registry.erase(it);
        else ++it;
    }
}

void LoadAllGridLayouts() {
    // Loads the user layouts in declaration order, each with its entry's highlight flag; the first
    // declared layout without a grid throws and leaves the later ones unloaded.
    for (const DeclaredLayout& d : LayoutLoadOrder()) {
        const QString name = QString::fromUtf8(d.key.name);
        auto it = Registry().constFind(name);
        if (it == Registry().constEnd())
            throw std::logic_error("declared grid layout without its grid: " + name.toStdString());
        LoadGridLayout(name, *it->grid, it->design, false, d.key.highlight);
    }
}

void ResetGridLayout(const QString& layoutName, DBGrid& grid, const QVector<StoredColumn>& design) {
    // Loading with useDefaults and no highlight, then saving without defaults, makes this
    // computer's default layout the user layout.
    LoadGridLayout(layoutName, grid, design, true, false);
    SaveGridLayout(layoutName, grid, false);
}

void RemoveGridColumn(DBGrid& grid) {
    const int column = grid.selectedColumn();
    // A negative selectedColumn leaves the grid unchanged.
    if (column >= 0) grid.removeColumn(column);
}

QMenu* MakeGridLayoutMenu(QWidget* owner, DBGrid* grid, const QString& layoutName,
                          const QVector<StoredColumn>& design, const QStringList& captions) {
    // The menu is parented to owner, and each lambda captures grid, layoutName and design by
    // value, with grid as its connection context.
    auto* menu = new QMenu(owner);
    // The captions vary per window; the command is known by its words.
    for (const QString& caption : captions) {
        QAction* a = menu->addAction(caption);
        const QString lower = caption.toLower();
        // The match is a lowercase prefix, so "Salva Griglia" and "SALVA" both save; a caption
        // matching no prefix gets an unconnected action.
        if (lower.startsWith(QLatin1String("salva"))) {
            a->setObjectName(QStringLiteral("SalvaGriglia1"));
            QObject::connect(a, &QAction::triggered, grid, [=] { SaveGridLayout(layoutName, *grid, false); });
        } else if (lower.startsWith(QLatin1String("reset"))) {
            a->setObjectName(QStringLiteral("ResetGriglia1"));
            QObject::connect(a, &QAction::triggered, grid, [=] { ResetGridLayout(layoutName, *grid, design); });
        } else if (lower.startsWith(QLatin1String("elimina"))) {
            a->setObjectName(QStringLiteral("EliminaColonna1"));
            QObject::connect(a, &QAction::triggered, grid, [=] { RemoveGridColumn(*grid); });
        }
    }
    grid->setPopupMenu(menu);
    // Registration comes after the menu is attached and throws std::logic_error for an undeclared
    // layout, leaving the menu on the grid.
    RegisterLayoutGrid(layoutName, grid, design);
    // The registry entry is dropped when the owner window is destroyed.
    QObject::connect(owner, &QObject::destroyed, grid, [grid] { UnregisterLayoutGrid(grid); });
    return menu;
}
