#pragma once

#include <functional>

#include "record_window.h"

#include <QPair>

class ColorBox;
class DBGrid;
class DBLookupComboBox;
class QPushButton;
struct StoredColumn;

// "Associati / Assistiti": one member with every page (personal data,
// services, files, deadlines, calendar, other data). The row is saved on
// leaving, on a page change and before printing.
class TfrmAssociatiDettaglio : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmAssociatiDettaglio(QWidget* parent = nullptr);

    // A key typed in a name field: the save rebuilds the display names and
    // the calendar's copies of the name.
    bool nameModified = false;

    SpeedButton* spdPrivacy = nullptr;  // "Stampa"
    ColorBox* ColorBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Oggi" for the enrolment date
    QPushButton* Button3 = nullptr;  // "Oggi" for the end date
    SpeedButton* SpeedButton23 = nullptr;  // postal-code search
    // Glyph buttons beside the lookups: a new row, the current row.
    SpeedButton* btnNuovaCategoria = nullptr;
    SpeedButton* btnApriCategoria = nullptr;
    SpeedButton* btnNuovoComuneNascita = nullptr;
    SpeedButton* btnApriComuneNascita = nullptr;
    SpeedButton* btnNuovoComune = nullptr;
    SpeedButton* btnApriComune = nullptr;
    SpeedButton* btnNuovaFascia = nullptr;
    SpeedButton* btnApriFascia = nullptr;
    SpeedButton* btnNuovoPersonale = nullptr;
    SpeedButton* btnApriPersonale = nullptr;

    // "Servizi"
    DBGrid* DBGrid2 = nullptr;
    SpeedButton* spdInserisciDett = nullptr;
    SpeedButton* spdEliminaDett = nullptr;
    SpeedButton* spdAvantiDett = nullptr;
    SpeedButton* SpeedButton13 = nullptr;  // open the service
    SpeedButton* SpeedButton14 = nullptr;  // new service
    // "Files"
    DBGrid* DBGrid1 = nullptr;
    SpeedButton* SpeedButton12 = nullptr;  // "Elimina"
    SpeedButton* SpeedButton15 = nullptr;  // "Aggiungi"
    SpeedButton* SpeedButton16 = nullptr;  // "Modifica"
    // "Scadenziario"
    DBGrid* DBGrid3 = nullptr;
    SpeedButton* SpeedButton22 = nullptr;  // "Aggiungi"
    SpeedButton* SpeedButton19 = nullptr;  // "Aggiungi quota annuale"
    SpeedButton* SpeedButton20 = nullptr;  // "Elimina"
    SpeedButton* SpeedButton21 = nullptr;  // "Modifica"
    // "Calendario"
    DBGrid* DBGrid4 = nullptr;
    SpeedButton* SpeedButton25 = nullptr;  // "Aggiungi"
    SpeedButton* SpeedButton24 = nullptr;  // "Elimina"
    SpeedButton* SpeedButton26 = nullptr;  // "Modifica"

    void spdSalvaClick() override;
    void spdIndietroClick() override;
    void spdAnnullaClick() override;
    void spdPrivacyClick();
    void PageControl1Change(int page);
    void FormShow() override;
    void FormActivate() override;

    // Both names missing, or a surname without a first name: the message,
    // page "Anagrafica" and the focus on the missing input; false.
    bool NameCheck();
    // NominativoDocumenti and NominativoVisualizzato from what the inputs show.
    static QPair<QString, QString> MemberDisplayNames(const QString& nominativo, const QString& cognome,
                                                      const QString& nome, const QString& codFiscale,
                                                      const QString& birthDate);

    void DBEdit11Exit();  // tax code: duplicates (after the common check of the code)
    void DBEdit14Exit();  // VAT number: check digit, duplicates
    void DBLookupComboBox1Click();  // municipality
    void DBLookupComboBox2Click();  // birth municipality
    void DBLookupComboBox3Click();  // staff member
    void DBLookupComboBox4Click();  // category
    void DBLookupComboBox6Click();  // nationality
    void SpeedButton23Click();
    void Button1Click();
    void Button3Click();

    void spdInserisciDettClick();
    void spdEliminaDettClick();
    void spdAvantiDettClick();
    void SpeedButton13Click();
    void SpeedButton14Click();

    void SpeedButton15Click();
    void SpeedButton12Click();
    void SpeedButton16Click();

    void SpeedButton22Click();
    void SpeedButton19Click();
    void SpeedButton20Click();
    void SpeedButton21Click();

    void SpeedButton25Click();
    void SpeedButton24Click();
    void SpeedButton26Click();

protected:
    TaxCodeHolder taxCodeHolder(const QString& controlName) const override;
    void inputLeft(const QString& controlName) override;

private:
    // One builder per page or area of the window.
    void buildPersonalPage();
    void buildOtherPage();
    void buildInputButtons();
    void connectInputs();
    void buildServicesPage();
    void buildFilesPage();
    void buildDeadlinesPage();
    void buildCalendarPage();
    DBGrid* addDetailList(int page, const char* gridName, Dataset* list, const QVector<StoredColumn>& columns,
                          const QString& layoutName, std::initializer_list<SpeedButton*> buttons);
    SpeedButton* button(const char* name, const char* text, const char* hint, void (TfrmAssociatiDettaglio::*click)());
    QString inputText(const char* control) const;
    qint64 memberId() const;
    // The colour box shows the row's own colour (white when none).
    void loadColour();
    // A new deadline of this member stored and shown; false when it could not be stored.
    bool storeNewDeadline();
    void showPageQuietly(int page);
    // The record of the row a lookup refers to (the staff record when no
    // window is named), when the member refers to one.
    // The record of a lookup's chosen row (memberKey), found in its list.
    void openRecord(const char* memberKey, Dataset* list, const char* listKey, const std::function<void()>& show);
    static void showAtFirstPage(RecordWindow* record);

    bool switchingPage_ = false;
};

inline TfrmAssociatiDettaglio* frmAssociatiDettaglio = nullptr;
