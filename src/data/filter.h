#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The filter language of the datasets: "Field op value" joined by and / or,
// parentheses, not; operators = <> < > <= >= like; values 'text' (with ''
// for a quote), numbers, #dd/mm/yyyy[ hh.mm.ss]#, true / false; plus
// "Field is [not] null". Parsed once into a tree.
struct FilterNode {
    enum class Kind { And, Or, Not, Compare, IsNull };
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };
    enum class ValueKind { Text, Number, Date, Boolean };

    Kind kind = Kind::Compare;
    std::vector<std::unique_ptr<FilterNode>> children;  // And, Or, Not

    // Compare / IsNull
    QString field;
    Op op = Op::Eq;
    bool negated = false;  // IsNull: "is not null"
    ValueKind valueKind = ValueKind::Text;
    QVariant value;  // QString, double, QDateTime (naive) or bool
};

// Throws DatabaseError naming the text when it cannot be parsed. An empty
// (or blank) text gives a null pointer: every row passes.
std::unique_ptr<FilterNode> ParseFilter(const QString& text);

// Sort text "Field [ASC|DESC][, Field [ASC|DESC] ...]".
struct SortColumn {
    QString field;
    bool descending = false;
};
std::vector<SortColumn> ParseSort(const QString& text);
