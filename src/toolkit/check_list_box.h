#pragma once

#include <QListWidget>

// List of items with a check box each; items may be laid out in columns.
class CheckListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CheckListBox(QWidget* parent = nullptr);

    // Hides QListWidget::addItem: every item gets a check box. Returns its index.
    int addItem(const QString& text, bool checked = false);
    QString itemText(int index) const;
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    QList<int> checkedIndexes() const;

    // Items flow top to bottom in this many columns (1: a plain list).
    void setColumns(int columns);
    int columns() const { return columns_; }

signals:
    // The user or the code changed an item's tick.
    void checkChanged(int index, bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutColumns();

    int columns_ = 1;
};
