#pragma once

#include <QStringList>
#include <QTableWidget>

// Read-only table of texts whose titles form a fixed header row; data rows
// count from 0 below it. Whole rows are selected.
class StringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);

    // Sets the number of columns and their titles.
    void setHeaders(const QStringList& titles);
    QStringList headers() const;
    void clearRows();
    // Appends a row with the given texts; returns its index.
    int addRow(const QStringList& cells = {});
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
};
