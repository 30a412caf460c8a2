/*
 * Shows addresses read-only as plain text, one per line, each followed by ", ", so they can be
 * copied into another program. setAddresses replaces the whole content and is called before
 * showing; the right-click menu copies everything or just the selection, and Indietro closes the
 * window.
 */
#include "frm_indirizzi_email.h"
#include "form.h"
#include "window_table.h"

#include "speed_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmIndirizziEmail::TfrmIndirizziEmail(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmIndirizziEmail")), parent) {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    spdHelp = NamedSpeedButton(this, "spdHelp", QStringLiteral("Aiuto"));
    spdIndietro = NamedSpeedButton(this, "spdIndietro", QStringLiteral("Indietro"));
    bar->addWidget(spdHelp);
    bar->addStretch();
    bar->addWidget(spdIndietro);
    outer->addLayout(bar);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    // The two actions form the right-click menu in the order they are added, Copia Tutto first.
    RichEdit1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copyAll = new QAction(QStringLiteral("Copia Tutto"), RichEdit1);
    copyAll->setObjectName(QStringLiteral("CopiaTutto1"));
    auto* copy = new QAction(QStringLiteral("Copia"), RichEdit1);
    copy->setObjectName(QStringLiteral("Copia1"));
    RichEdit1->addAction(copyAll);
    RichEdit1->addAction(copy);
    outer->addWidget(RichEdit1, 1);
    connect(copyAll, &QAction::triggered, this, [this] { CopiaTutto1Click(); });
    connect(copy, &QAction::triggered, this, [this] { Copia1Click(); });
    OnClick(spdHelp, this, [this] { requestHelp(); });
    connect(spdIndietro, &QAbstractButton::clicked, this, &QWidget::close);
    resize(520, 400);
}

void TfrmIndirizziEmail::setAddresses(const QStringList& addresses) {
    RichEdit1->clear();
    QStringList lines;
    for (const QString& a : addresses)
        if (!a.trimmed().isEmpty()) lines << a.trimmed() + QStringLiteral(", ");
    RichEdit1->setPlainText(lines.join(u'\n'));
}

void TfrmIndirizziEmail::CopiaTutto1Click() {
    // Selecting all first is what makes copy take the whole text; the selection remains visible
    // afterwards.
    RichEdit1->selectAll();
    RichEdit1->copy();
}

// Copies only the current selection; with nothing selected the clipboard is not changed.
void TfrmIndirizziEmail::Copia1Click() { RichEdit1->copy(); }
