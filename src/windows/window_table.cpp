/*
 * Keeps a pointer to the program's window table, set by InstallWindowTable, and answers lookups
 * from it: a class's row by linear search, the facts a Form takes from that row, and every
 * declared grid layout sorted by load order. Only the address is kept, so the installed vector
 * must outlive every later call.
 */
#include "window_table.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::vector<WindowEntry>* installed = nullptr;

}  // namespace

void InstallWindowTable(const std::vector<WindowEntry>& table) { installed = &table; }

const std::vector<WindowEntry>& WindowTable() {
    if (!installed) throw std::logic_error("the program has not installed its window table");
    return *installed;
}

const WindowEntry& WindowEntryOf(const QString& className) {
    for (const WindowEntry& e : WindowTable())
        if (className == QLatin1String(e.className)) return e;
    throw std::logic_error("window not in the window table: " + className.toStdString());
}

FormFacts WindowFacts(const QString& className) {
    const WindowEntry& e = WindowEntryOf(className);
    return {className, QString::fromUtf8(e.objectName), QString::fromUtf8(e.caption), e.helpContext};
}

std::vector<DeclaredLayout> LayoutLoadOrder() {
    std::vector<DeclaredLayout> out;
    for (const WindowEntry& e : WindowTable())
        for (const LayoutKey& k : e.layouts) out.push_back({k, e.className});
    // Stable, so layouts sharing a loadOrder keep the order of the table and of each row's list.
    std::stable_sort(out.begin(), out.end(),
                     [](const DeclaredLayout& a, const DeclaredLayout& b) { return a.key.loadOrder < b.key.loadOrder; });
    return out;
}
