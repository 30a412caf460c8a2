#pragma once

#include "connection.h"
#include "data_link.h"
#include "database_error.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Shows a window and makes it the active one, so that focus changes happen
// as they do for a user.
inline void ShowActive(QWidget& window) {
    window.resize(600, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// One value of the archive, read straight from the file.
inline QVariant Stored(Connection& connection, const QString& sql) {
    const QueryResult result = connection.query(sql);
    return result.isEmpty() ? QVariant() : result.rows.front().value(0);
}

// Collects the errors reported by the controls for the length of a test.
class ErrorCatcher {
public:
    ErrorCatcher() {
        previous_ = SetDataControlErrorHandler([this](QWidget* control, const DatabaseError& error) {
            controls << control;
            messages << error.message();
        });
    }
    ~ErrorCatcher() { SetDataControlErrorHandler(previous_); }

    QList<QWidget*> controls;
    QStringList messages;

private:
    DataControlErrorHandler previous_;
};

// Replaces the whole text of an input as a user does: select all, type.
inline void Retype(QWidget* input, const QString& text) {
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(input, Qt::Key_Backspace);
    else QTest::keyClicks(input, text);
}
