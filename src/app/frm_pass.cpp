/*
 * Builds the start-up password prompt: a label and a masked line edit. Return closes the window
 * without a result, and the caller reads Edit1 afterwards. Each showing starts with Edit1 empty
 * and focused.
 */
#include "frm_pass.h"
#include "window_table.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmPass::TfrmPass(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmPass")), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Inserisci la Password"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    layout->addWidget(Edit1);
    connect(Edit1, &QLineEdit::returnPressed, this, &QWidget::close);
    setMinimumWidth(260);
}

void TfrmPass::FormShow() { Edit1->clear(); }

void TfrmPass::FormActivate() { Edit1->setFocus(); }
