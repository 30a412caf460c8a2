#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Connection;
class Dataset;

// The most labels one service may ask for: more is certainly a typing
// slip, and would fill the archive with rows.
inline constexpr int kMaxLabelsPerService = 1000;

// A label quantity as typed or stored: a whole number from 0 to
// kMaxLabelsPerService, blanks around it allowed; null or empty is 0.
// nullopt for anything else.
std::optional<int> LabelQuantity(const QVariant& value);

// The message for a quantity that is not accepted.
QString InvalidQuantityMessage();

// Appends to this computer's label list the services chosen by a clause
// ("where id = 3 or id =8") in the given sort; a service already listed
// keeps its row. Returns the number of rows added. One transaction.
int AddServicesToLabelList(Connection& connection, const QString& selection, const QString& sort,
                           const QString& computerName);

// Replaces this computer's expanded labels by one row per label wanted in
// each visible entry of the label list; nothing is written when an entry's
// quantity is not valid (*badEntry then names it). One transaction.
bool ExpandLabels(Dataset& labelList, const QString& computerName, QString* badEntry = nullptr);

// The labels printout: this computer's expanded labels, the computer's
// name appended.
QString LabelsReport();
// This computer's label list, by description.
QString LabelListSql(const QString& computerName);
// Clears this computer's label list and expanded labels at start-up.
QStringList ClearLabelRows(const QString& computerName);
