/*
 * Asks for one address in a single field; Enter and Indietro both just close the window, and the
 * caller reads txtEmail afterwards, so whatever the field holds is taken with no separate cancel.
 */
#include "frm_ins_email.h"
#include "window_table.h"

#include "conventions.h"
#include "speed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmInsEmail::TfrmInsEmail(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmInsEmail")), parent) {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    spdIndietro = NamedSpeedButton(this, "spdIndietro", QStringLiteral("Indietro"));
    bar->addStretch();
    bar->addWidget(spdIndietro);
    outer->addLayout(bar);
    auto* label = new QLabel(QStringLiteral("email"), this);
    outer->addWidget(label);
    txtEmail = new QLineEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    label->setBuddy(txtEmail);
    outer->addWidget(txtEmail);
    InputBehaviour::install(txtEmail, {true, false, {}, {}});
    connect(txtEmail, &QLineEdit::returnPressed, this, &QWidget::close);
    connect(spdIndietro, &QAbstractButton::clicked, this, &QWidget::close);
    setMinimumWidth(360);
}

// The field gets focus each time the window is activated, so the address can be typed at once.
void TfrmInsEmail::FormActivate() { txtEmail->setFocus(); }
