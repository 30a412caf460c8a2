#include "program.h"

#include "form.h"
#include "form_db.h"
#include "grid_layout.h"
#include "data_link.h"
#include "database_error.h"
#include "dialogs.h"
#include "system.h"

#include <QDir>

#include "form1.h"
#include "frm_ditta.h"
#include "frm_realizzazione.h"
#include "form2.h"
#include "form3.h"
#include "ana_banca.h"
#include "frm_filtro_articoli.h"
#include "frm_scadenziario.h"
#include "frm_griglia_banche.h"
#include "frm_griglia_personale.h"
#include "frm_personale_dettaglio.h"
#include "frm_opzioni.h"
#include "frm_griglia_comuni.h"
#include "frm_comuni_dett.h"
#include "frm_reparti.h"
#include "frm_reparti_dett.h"
#include "frm_mod_pagam.h"
#include "frm_mod_pagam_dett.h"
#include "frm_email.h"
#include "frm_ins_email.h"
#include "frm_stampa_scadenziario.h"
#include "frm_scadenziario_dettaglio.h"
#include "frm_stampa_etichette.h"
#include "frm_pass.h"
#include "frm_colori_dett.h"
#include "frm_trova_cap.h"
#include "frm_categorie_prezziar.h"
#include "frm_categorie_prezziar_dett.h"
#include "frm_indirizzi_email.h"
#include "frm_modifica_etichette.h"
#include "frm_promemoria_scadenze.h"
#include "frm_griglia_tipologie_calendario.h"
#include "frm_tipologia_calendario.h"
#include "frm_calendario.h"
#include "frm_griglia_calendario.h"
#include "frm_categorie_associati_griglia.h"
#include "frm_categorie_associati.h"
#include "frm_griglia_associati.h"
#include "frm_associati_dettaglio.h"
#include "frm_files_dettaglio.h"
#include "frm_modifica_associati_servizi.h"
#include "frm_fasce_economiche.h"
#include "frm_griglia_fasce_economiche.h"
#include "frm_griglia_avvisi.h"
#include "frm_avvisi.h"
#include "frm_avvisi_clienti_campi.h"
#include "frm_avvisi_clienti_filtri.h"
#include "frm_avvisi_clienti_griglia.h"

QString ProgramFolder;
QString HelpFilePath;

TForm1* Form1 = nullptr;
TfrmDitta* frmDitta = nullptr;
TfrmRealizzazione* frmRealizzazione = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TAnaBanca* AnaBanca = nullptr;
TfrmFiltroArticoli* frmFiltroArticoli = nullptr;
TfrmScadenziario* frmScadenziario = nullptr;
TfrmGrigliaBanche* frmGrigliaBanche = nullptr;
TfrmGrigliaPersonale* frmGrigliaPersonale = nullptr;
TfrmPersonaleDettaglio* frmPersonaleDettaglio = nullptr;
TfrmOpzioni* frmOpzioni = nullptr;
TfrmGrigliaComuni* frmGrigliaComuni = nullptr;
TfrmComuniDett* frmComuniDett = nullptr;
TfrmReparti* frmReparti = nullptr;
TfrmRepartiDett* frmRepartiDett = nullptr;
TfrmModPagam* frmModPagam = nullptr;
TfrmModPagamDett* frmModPagamDett = nullptr;
TfrmEmail* frmEmail = nullptr;
TfrmInsEmail* frmInsEmail = nullptr;
TfrmStampaScadenziario* frmStampaScadenziario = nullptr;
TfrmScadenziarioDettaglio* frmScadenziarioDettaglio = nullptr;
TfrmStampaEtichette* frmStampaEtichette = nullptr;
TfrmPass* frmPass = nullptr;
TfrmColoriDett* frmColoriDett = nullptr;
TfrmTrovaCap* frmTrovaCap = nullptr;
TfrmCategoriePrezziar* frmCategoriePrezziar = nullptr;
TfrmCategoriePrezziarDett* frmCategoriePrezziarDett = nullptr;
TfrmIndirizziEmail* frmIndirizziEmail = nullptr;
TfrmModificaEtichette* frmModificaEtichette = nullptr;
TfrmPromemoriaScadenze* frmPromemoriaScadenze = nullptr;
TfrmGrigliaTipologieCalendario* frmGrigliaTipologieCalendario = nullptr;
TfrmTipologiaCalendario* frmTipologiaCalendario = nullptr;
TfrmCalendario* frmCalendario = nullptr;
TfrmGrigliaCalendario* frmGrigliaCalendario = nullptr;
TfrmCategorieAssociati_Griglia* frmCategorieAssociati_Griglia = nullptr;
TfrmCategorieAssociati* frmCategorieAssociati = nullptr;
TfrmGrigliaAssociati* frmGrigliaAssociati = nullptr;
TfrmAssociatiDettaglio* frmAssociatiDettaglio = nullptr;
TfrmFilesDettaglio* frmFilesDettaglio = nullptr;
TfrmModificaAssociatiServizi* frmModificaAssociatiServizi = nullptr;
TfrmFasceEconomiche* frmFasceEconomiche = nullptr;
TfrmGrigliaFasceEconomiche* frmGrigliaFasceEconomiche = nullptr;
TfrmGrigliaAvvisi* frmGrigliaAvvisi = nullptr;
TfrmAvvisi* frmAvvisi = nullptr;
TfrmAvvisiClienti_Campi* frmAvvisiClienti_Campi = nullptr;
TfrmAvvisiClienti_Filtri* frmAvvisiClienti_Filtri = nullptr;
TfrmAvvisiClienti_Griglia* frmAvvisiClienti_Griglia = nullptr;

const std::vector<WindowEntry>& WindowTable() {
    static const std::vector<WindowEntry> table = {
        {"TForm1", "Form1", "Quorvix"},
        {"Tform_DB", "form_DB", "databases"},
        {"TfrmDitta", "frmDitta", "Ditta"},
        {"TfrmRealizzazione", "frmRealizzazione", "Realizzazione"},
        {"TForm2", "Form2", "Servizi"},
        {"TForm3", "Form3", "Servizi"},
        {"TAnaBanca", "AnaBanca", "Anagrafica Banche"},
        {"TfrmFiltroArticoli", "frmFiltroArticoli", "Stampa Articoli"},
        {"TfrmScadenziario", "frmScadenziario", "Scadenze"},
        {"TfrmGrigliaBanche", "frmGrigliaBanche", "Banche"},
        {"TfrmGrigliaPersonale", "frmGrigliaPersonale", "Personale"},
        {"TfrmPersonaleDettaglio", "frmPersonaleDettaglio", "Personale"},
        {"TfrmOpzioni", "frmOpzioni", "Opzioni"},
        {"TfrmGrigliaComuni", "frmGrigliaComuni", "Comuni"},
        {"TfrmComuniDett", "frmComuniDett", "Comuni"},
        {"TfrmReparti", "frmReparti", "Reparti"},
        {"TfrmRepartiDett", "frmRepartiDett", "Reparti"},
        {"TfrmModPagam", "frmModPagam", "Modalità di Pagamento"},
        {"TfrmModPagamDett", "frmModPagamDett", "Modalità di Pagamento"},
        {"TfrmEmail", "frmEmail", "Email"},
        {"TfrmInsEmail", "frmInsEmail", "Inserisci Email"},
        {"TfrmStampaScadenziario", "frmStampaScadenziario", "Stampa Scadenziario"},
        {"TfrmScadenziarioDettaglio", "frmScadenziarioDettaglio", "Scadenze"},
        {"TfrmStampaEtichette", "frmStampaEtichette", "Stampa Etichette"},
        {"TfrmPass", "frmPass", "Password"},
        {"TfrmColoriDett", "frmColoriDett", "Colori"},
        {"TfrmTrovaCap", "frmTrovaCap", "Trova Cap"},
        {"TfrmCategoriePrezziar", "frmCategoriePrezziar", "Categorie Servizi"},
        {"TfrmCategoriePrezziarDett", "frmCategoriePrezziarDett", "Categorie Servizi"},
        {"TfrmIndirizziEmail", "frmIndirizziEmail", "Indirizzi Email"},
        {"TfrmModificaEtichette", "frmModificaEtichette", "Modifica Etichette"},
        {"TfrmPromemoriaScadenze", "frmPromemoriaScadenze", "Promemoria Scadenze"},
        {"TfrmGrigliaTipologieCalendario", "frmGrigliaTipologieCalendario", "Tipologie Calendario"},
        {"TfrmTipologiaCalendario", "frmTipologiaCalendario", "Tipologie di Calendario"},
        {"TfrmCalendario", "frmCalendario", "Calendario"},
        {"TfrmGrigliaCalendario", "frmGrigliaCalendario", "Calendario"},
        {"TfrmCategorieAssociati_Griglia", "frmCategorieAssociati_Griglia", "Categorie Associati / Assistiti"},
        {"TfrmCategorieAssociati", "frmCategorieAssociati", "Categoria Associati"},
        {"TfrmGrigliaAssociati", "frmGrigliaAssociati", "Associati / Assistiti"},
        {"TfrmAssociatiDettaglio", "frmAssociatiDettaglio", "Associati / Assistiti"},
        {"TfrmFilesDettaglio", "frmFilesDettaglio", "Files"},
        {"TfrmModificaAssociatiServizi", "frmModificaAssociatiServizi", "Servizi per associato"},
        {"TfrmFasceEconomiche", "frmFasceEconomiche", "Parametri contributi associativi"},
        {"TfrmGrigliaFasceEconomiche", "frmGrigliaFasceEconomiche", "Parametri contributi associativi"},
        {"TfrmGrigliaAvvisi", "frmGrigliaAvvisi", "Avvisi"},
        {"TfrmAvvisi", "frmAvvisi", "Avvisi"},
        {"TfrmAvvisiClienti_Campi", "frmAvvisiClienti_Campi", "Avvisi per associati"},
        {"TfrmAvvisiClienti_Filtri", "frmAvvisiClienti_Filtri", "Avvisi per Associati"},
        {"TfrmAvvisiClienti_Griglia", "frmAvvisiClienti_Griglia", "Avvisi per Associati"},
    };
    return table;
}

Program::Program(const QString& programFolder) {
    ProgramFolder = programFolder;
    HelpFilePath = QDir(programFolder).absoluteFilePath(QStringLiteral("Quorvix.chm"));
    // "Aiuto" and F1 open the help at the window's context.
    SetHelpHandler([](int context) { system().showHelp(HelpFilePath, context); });
    // Text typed into a field that cannot hold it is reported, and stays to be corrected.
    SetDataControlErrorHandler([](QWidget*, const DatabaseError& e) {
        dialogs().message(e.message(), QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    });
    // The database is not touched here: it is opened by the main window's
    // first activation, once every window exists.
    add(Form1 = new TForm1);
    form_DB = db_ = new Tform_DB;
    add(frmDitta = new TfrmDitta);
    add(frmRealizzazione = new TfrmRealizzazione);
    add(Form2 = new TForm2);
    add(Form3 = new TForm3);
    add(AnaBanca = new TAnaBanca);
    add(frmFiltroArticoli = new TfrmFiltroArticoli);
    add(frmScadenziario = new TfrmScadenziario);
    add(frmGrigliaBanche = new TfrmGrigliaBanche);
    add(frmGrigliaPersonale = new TfrmGrigliaPersonale);
    add(frmPersonaleDettaglio = new TfrmPersonaleDettaglio);
    add(frmOpzioni = new TfrmOpzioni);
    add(frmGrigliaComuni = new TfrmGrigliaComuni);
    add(frmComuniDett = new TfrmComuniDett);
    add(frmReparti = new TfrmReparti);
    add(frmRepartiDett = new TfrmRepartiDett);
    add(frmModPagam = new TfrmModPagam);
    add(frmModPagamDett = new TfrmModPagamDett);
    add(frmEmail = new TfrmEmail);
    add(frmInsEmail = new TfrmInsEmail);
    add(frmStampaScadenziario = new TfrmStampaScadenziario);
    add(frmScadenziarioDettaglio = new TfrmScadenziarioDettaglio);
    add(frmStampaEtichette = new TfrmStampaEtichette);
    add(frmPass = new TfrmPass);
    add(frmColoriDett = new TfrmColoriDett);
    add(frmTrovaCap = new TfrmTrovaCap);
    add(frmCategoriePrezziar = new TfrmCategoriePrezziar);
    add(frmCategoriePrezziarDett = new TfrmCategoriePrezziarDett);
    add(frmIndirizziEmail = new TfrmIndirizziEmail);
    add(frmModificaEtichette = new TfrmModificaEtichette);
    add(frmPromemoriaScadenze = new TfrmPromemoriaScadenze);
    add(frmGrigliaTipologieCalendario = new TfrmGrigliaTipologieCalendario);
    add(frmTipologiaCalendario = new TfrmTipologiaCalendario);
    add(frmCalendario = new TfrmCalendario);
    add(frmGrigliaCalendario = new TfrmGrigliaCalendario);
    add(frmCategorieAssociati_Griglia = new TfrmCategorieAssociati_Griglia);
    add(frmCategorieAssociati = new TfrmCategorieAssociati);
    add(frmGrigliaAssociati = new TfrmGrigliaAssociati);
    add(frmAssociatiDettaglio = new TfrmAssociatiDettaglio);
    add(frmFilesDettaglio = new TfrmFilesDettaglio);
    add(frmModificaAssociatiServizi = new TfrmModificaAssociatiServizi);
    add(frmFasceEconomiche = new TfrmFasceEconomiche);
    add(frmGrigliaFasceEconomiche = new TfrmGrigliaFasceEconomiche);
    add(frmGrigliaAvvisi = new TfrmGrigliaAvvisi);
    add(frmAvvisi = new TfrmAvvisi);
    add(frmAvvisiClienti_Campi = new TfrmAvvisiClienti_Campi);
    add(frmAvvisiClienti_Filtri = new TfrmAvvisiClienti_Filtri);
    add(frmAvvisiClienti_Griglia = new TfrmAvvisiClienti_Griglia);
}

void Program::add(Form* window) { windows_.push_back(window); }

Program::~Program() {
    // Windows go before the datasets they are bound to.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) delete *it;
    windows_.clear();
    delete db_;
    SetHelpHandler({});
    SetDataControlErrorHandler({});
    Form1 = nullptr;
    frmDitta = nullptr;
    frmRealizzazione = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    AnaBanca = nullptr;
    frmFiltroArticoli = nullptr;
    frmScadenziario = nullptr;
    frmGrigliaBanche = nullptr;
    frmGrigliaPersonale = nullptr;
    frmPersonaleDettaglio = nullptr;
    frmOpzioni = nullptr;
    frmGrigliaComuni = nullptr;
    frmComuniDett = nullptr;
    frmReparti = nullptr;
    frmRepartiDett = nullptr;
    frmModPagam = nullptr;
    frmModPagamDett = nullptr;
    frmEmail = nullptr;
    frmInsEmail = nullptr;
    frmStampaScadenziario = nullptr;
    frmScadenziarioDettaglio = nullptr;
    frmStampaEtichette = nullptr;
    frmPass = nullptr;
    frmColoriDett = nullptr;
    frmTrovaCap = nullptr;
    frmCategoriePrezziar = nullptr;
    frmCategoriePrezziarDett = nullptr;
    frmIndirizziEmail = nullptr;
    frmModificaEtichette = nullptr;
    frmPromemoriaScadenze = nullptr;
    frmGrigliaTipologieCalendario = nullptr;
    frmTipologiaCalendario = nullptr;
    frmCalendario = nullptr;
    frmGrigliaCalendario = nullptr;
    frmCategorieAssociati_Griglia = nullptr;
    frmCategorieAssociati = nullptr;
    frmGrigliaAssociati = nullptr;
    frmAssociatiDettaglio = nullptr;
    frmFilesDettaglio = nullptr;
    frmModificaAssociatiServizi = nullptr;
    frmFasceEconomiche = nullptr;
    frmGrigliaFasceEconomiche = nullptr;
    frmGrigliaAvvisi = nullptr;
    frmAvvisi = nullptr;
    frmAvvisiClienti_Campi = nullptr;
    frmAvvisiClienti_Filtri = nullptr;
    frmAvvisiClienti_Griglia = nullptr;
    form_DB = nullptr;
}
