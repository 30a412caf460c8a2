#pragma once

#include "record_window.h"

// "Servizi": the record of one service, on the current row of the services
// dataset. The lookups keep their denormalised columns in step: the
// category's description in `categoria`, the department's key in `Reparto_id`.
class TForm3 : public RecordWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The record's two flags under the names the services list uses.
    bool& ServiceRecordModified = modified;
    bool& ServiceSaveFailed = saveFailed;

    // Beside the category lookup: a new category, the chosen category.
    SpeedButton* SpeedButton12 = nullptr;
    SpeedButton* SpeedButton13 = nullptr;
    // Beside the department lookup: a new department, the chosen department.
    SpeedButton* SpeedButton3 = nullptr;
    SpeedButton* SpeedButton4 = nullptr;

    // The one page "Generale" is the active page.
    void FormActivate() override { showPage(0); }

    void DBLookupComboBox10Click();
    void DBLookupComboBox5Click();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

protected:
    void beforeStore() override;
};

inline TForm3* Form3 = nullptr;
