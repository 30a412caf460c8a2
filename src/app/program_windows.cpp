/*
 * The table of every window: its class name, the process-wide pointer that holds it, caption, help
 * context, grid layouts, and functions that create and forget it. Program walks the table in
 * order, creating each window through its row and deleting them in reverse. Its destructor then
 * calls each row's forget function, so no pointer is left pointing at a deleted window. The row
 * order is therefore the creation order.
 */
#include "program_windows.h"
#include "window_table.h"

#include "form_db.h"

#include "main_window.h"
#include "frm_ditta.h"
#include "frm_realizzazione.h"
#include "services_list.h"
#include "service_record.h"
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
#include "frm_lavora_in_rete.h"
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

#include <algorithm>
#include <stdexcept>

namespace {

// Each pairing of class and pointer instantiates its own function with no captures, so a row can
// hold it as a plain function. The function stores the new window in the global pointer and
// returns it to Program as a Form*, which owns it from then on.
template <class W, W** Pointer>
Form* Create() { return *Pointer = new W; }
// Only the global is cleared here; the window itself is deleted by Program before this runs.
template <class W, W** Pointer>
void Forget() { *Pointer = nullptr; }

}  // namespace

// A row of the table: the class, its process-wide pointer (named after the
// object name), caption, help context and the layouts of its grids.
#define QV_WINDOW(Class, pointer, caption, help, ...) \
    {#Class, #pointer, caption, help, __VA_ARGS__, Create<Class, &pointer>, Forget<Class, &pointer>}

// The vector is a function-local static, built on the first call and kept until the process ends,
// so the reference returned stays valid.
const std::vector<WindowEntry>& ProgramWindows() {
    // TForm1 comes before the form_DB row, so the main window is constructed before form_DB is
    // set. The form_DB row has no create function: Program sees the null and builds Tform_DB
    // itself, keeping it as db_ and not among the windows. Help contexts are shared where windows
    // share a manual page, e.g. both "Reparti" windows use 2800. A window with several grids lists
    // one layout per grid, as in frmAssociatiDettaglio's four.
    static const std::vector<WindowEntry> table = {
        QV_WINDOW(TForm1, Form1, "Quorvix", 100, {}),
        {"Tform_DB", "form_DB", "databases", 0, {}, nullptr, [] { form_DB = nullptr; }},
        QV_WINDOW(TfrmDitta, frmDitta, "Ditta", 1400, {}),
        QV_WINDOW(TfrmRealizzazione, frmRealizzazione, "Realizzazione", 1900, {}),
        QV_WINDOW(TForm2, Form2, "Servizi", 2700, {{"Form2_Griglia", 1, true}}),
        QV_WINDOW(TForm3, Form3, "Servizi", 2600, {}),
        QV_WINDOW(TAnaBanca, AnaBanca, "Anagrafica Banche", 1200, {}),
        QV_WINDOW(TfrmFiltroArticoli, frmFiltroArticoli, "Stampa Articoli", 11300, {{"frmFiltroArticoli_Griglia", 2}}),
        QV_WINDOW(TfrmScadenziario, frmScadenziario, "Scadenze", 1700, {{"frmScadenziario_Griglia", 8}}),
        QV_WINDOW(TfrmGrigliaBanche, frmGrigliaBanche, "Banche", 1300, {{"frmGrigliaBanche_Griglia", 3}}),
        QV_WINDOW(TfrmGrigliaPersonale, frmGrigliaPersonale, "Personale", 3000, {{"frmGrigliaPersonale_Griglia", 5}}),
        QV_WINDOW(TfrmPersonaleDettaglio, frmPersonaleDettaglio, "Personale", 2900, {}),
        QV_WINDOW(TfrmOpzioni, frmOpzioni, "Opzioni", 2000, {}),
        QV_WINDOW(TfrmGrigliaComuni, frmGrigliaComuni, "Comuni", 1000, {{"frmGrigliaComuni_Griglia", 4}}),
        QV_WINDOW(TfrmComuniDett, frmComuniDett, "Comuni", 900, {}),
        QV_WINDOW(TfrmReparti, frmReparti, "Reparti", 2800, {{"frmReparti_Griglia", 7}}),
        QV_WINDOW(TfrmRepartiDett, frmRepartiDett, "Reparti", 2800, {}),
        QV_WINDOW(TfrmModPagam, frmModPagam, "Modalità di Pagamento", 3200, {{"frmModPagam_Griglia", 6}}),
        QV_WINDOW(TfrmModPagamDett, frmModPagamDett, "Modalità di Pagamento", 3100, {}),
        QV_WINDOW(TfrmEmail, frmEmail, "Email", 2100, {}),
        QV_WINDOW(TfrmInsEmail, frmInsEmail, "Inserisci Email", 2150, {}),
        QV_WINDOW(TfrmStampaScadenziario, frmStampaScadenziario, "Stampa Scadenziario", 1750, {}),
        QV_WINDOW(TfrmScadenziarioDettaglio, frmScadenziarioDettaglio, "Scadenze", 700, {}),
        QV_WINDOW(TfrmStampaEtichette, frmStampaEtichette, "Stampa Etichette", 19970, {}),
        QV_WINDOW(TfrmPass, frmPass, "Password", 160, {}),
        QV_WINDOW(TfrmLavoraInRete, frmLavoraInRete, "Lavora in Rete", 150, {}),
        QV_WINDOW(TfrmColoriDett, frmColoriDett, "Colori", 1150, {}),
        QV_WINDOW(TfrmTrovaCap, frmTrovaCap, "Trova Cap", 1050, {{"frmTrovaCap", 9}}),
        QV_WINDOW(TfrmCategoriePrezziar, frmCategoriePrezziar, "Categorie Servizi", 1100, {{"frmCategoriePrezziar", 10}}),
        QV_WINDOW(TfrmCategoriePrezziarDett, frmCategoriePrezziarDett, "Categorie Servizi", 1100, {}),
        QV_WINDOW(TfrmIndirizziEmail, frmIndirizziEmail, "Indirizzi Email", 2200, {}),
        QV_WINDOW(TfrmModificaEtichette, frmModificaEtichette, "Modifica Etichette", 11400, {}),
        QV_WINDOW(TfrmPromemoriaScadenze, frmPromemoriaScadenze, "Promemoria Scadenze", 1800, {}),
        QV_WINDOW(TfrmGrigliaTipologieCalendario, frmGrigliaTipologieCalendario, "Tipologie Calendario", 2500, {}),
        QV_WINDOW(TfrmTipologiaCalendario, frmTipologiaCalendario, "Tipologie di Calendario", 2500, {}),
        QV_WINDOW(TfrmCalendario, frmCalendario, "Calendario", 800, {}),
        QV_WINDOW(TfrmGrigliaCalendario, frmGrigliaCalendario, "Calendario", 2300, {{"frmGrigliaCalendario", 11}}),
        QV_WINDOW(TfrmCategorieAssociati_Griglia, frmCategorieAssociati_Griglia, "Categorie Associati / Assistiti", 1100, {}),
        QV_WINDOW(TfrmCategorieAssociati, frmCategorieAssociati, "Categoria Associati", 1100, {}),
        QV_WINDOW(TfrmGrigliaAssociati, frmGrigliaAssociati, "Associati / Assistiti", 22000, {{"frmGrigliaAssociati", 12}}),
        QV_WINDOW(TfrmAssociatiDettaglio, frmAssociatiDettaglio, "Associati / Assistiti", 400,
                  {{"frmAssociatiDettaglio_DBGrid1", 13},
                   {"frmAssociatiDettaglio_DBGrid2", 14},
                   {"frmAssociatiDettaglio_DBGrid3", 15},
                   {"frmAssociatiDettaglio_DBGrid4", 16}}),
        QV_WINDOW(TfrmFilesDettaglio, frmFilesDettaglio, "Files", 600, {}),
        QV_WINDOW(TfrmModificaAssociatiServizi, frmModificaAssociatiServizi, "Servizi per associato", 500, {}),
        QV_WINDOW(TfrmFasceEconomiche, frmFasceEconomiche, "Parametri contributi associativi", 1100, {}),
        QV_WINDOW(TfrmGrigliaFasceEconomiche, frmGrigliaFasceEconomiche, "Parametri contributi associativi", 1100, {}),
        QV_WINDOW(TfrmGrigliaAvvisi, frmGrigliaAvvisi, "Avvisi", 3400, {{"frmGrigliaAvvisi", 17}}),
        QV_WINDOW(TfrmAvvisi, frmAvvisi, "Avvisi", 3500, {}),
        QV_WINDOW(TfrmAvvisiClienti_Campi, frmAvvisiClienti_Campi, "Avvisi per associati", 3600, {}),
        QV_WINDOW(TfrmAvvisiClienti_Filtri, frmAvvisiClienti_Filtri, "Avvisi per Associati", 3700, {}),
        QV_WINDOW(TfrmAvvisiClienti_Griglia, frmAvvisiClienti_Griglia, "Avvisi per Associati", 3800, {}),
    };
    // Every caller gets this same vector, so Program and its destructor walk the rows in one
    // order.
    return table;
}

#undef QV_WINDOW
