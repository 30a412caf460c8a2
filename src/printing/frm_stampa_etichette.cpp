/*
 * Offers three label prints from one small window. The services button opens frmFiltroArticoli
 * modally, where the list is prepared, while the two address buttons request their prints directly
 * through RequestPrint. A step bar at the top carries the help and back buttons.
 */
#include "frm_stampa_etichette.h"
#include "form.h"

#include "dialogs.h"
#include "frm_filtro_articoli.h"
#include "print_requests.h"
#include "speed_button.h"
#include "window_table.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmStampaEtichette::TfrmStampaEtichette(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmStampaEtichette")), parent) {
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(StepBar(this, spdHelp, spdIndietro));
    // Stores the new button in the member passed by reference and returns it, so each button is
    // created, kept and laid out in one expression.
    auto button = [&](SpeedButton*& b, const char* name, const QString& caption, const QString& hint) {
        return b = NamedSpeedButton(this, name, caption, hint);
    };
    auto* choices = new QHBoxLayout;
    choices->addWidget(button(SpeedButton4, "SpeedButton4", QStringLiteral("Articoli-Servizi"),
                              QStringLiteral("Prepara e stampa le etichette dei servizi")));
    choices->addWidget(button(SpeedButton6, "SpeedButton6", QStringLiteral("Associati"),
                              QStringLiteral("Stampa le etichette degli indirizzi degli associati")));
    choices->addWidget(button(SpeedButton9, "SpeedButton9", QStringLiteral("Azienda"),
                              QStringLiteral("Stampa le etichette dell'indirizzo dell'associazione")));
    for (SpeedButton* b : {SpeedButton4, SpeedButton6, SpeedButton9}) {
        b->setMinimumSize(150, 60);
        b->setAutoRaise(false);  // three big buttons, the window's whole purpose
    }
    outer->addLayout(choices);
    outer->addStretch();
    resize(560, 150);
    OnClick(spdHelp, this, [this] { spdHelpClick(); });
    OnClick(spdIndietro, this, [this] { spdIndietroClick(); });
    OnClick(SpeedButton4, this, [this] { SpeedButton4Click(); });
    OnClick(SpeedButton6, this, [this] { SpeedButton6Click(); });
    OnClick(SpeedButton9, this, [this] { SpeedButton9Click(); });
}

// frmFiltroArticoli must already be created, because it is dereferenced as it stands.
void TfrmStampaEtichette::SpeedButton4Click() { dialogs().showModal(*frmFiltroArticoli); }

// Prints straight away, with no list to prepare, unlike SpeedButton4.
void TfrmStampaEtichette::SpeedButton6Click() { RequestPrint(10); }

void TfrmStampaEtichette::SpeedButton9Click() { RequestPrint(9); }
