#pragma once

#include "record_window.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Categorie Servizi": one category of services, with its higher category
// and a picture kept as the path of a file.
class TfrmCategoriePrezziarDett : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmCategoriePrezziarDett(QWidget* parent = nullptr);

    // The categories that can be its higher category (not itself, none
    // below it), sorted by description, each with its Id as item data, after
    // an empty first item (no higher category).
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button4 = nullptr;      // "Trova"
    QLabel* Image1 = nullptr;
    QPushButton* btnImmagine = nullptr;  // hidden; run by the list before showing

    // Fills the higher-category box for the current row.
    void FormActivate() override;
    // Refuses a higher category that would make the category its own
    // ancestor (another workstation may have moved one meanwhile).
    void spdSalvaClick() override;
    void Button4Click();
    void btnImmagineClick();
    void Image1Click();

    // The picture shown (null when none).
    const QImage& picture() const;

protected:
    // The key of the higher category chosen in the box goes into parent_id.
    void beforeStore() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture(const QImage& picture);
    QImage picture_;
};

inline TfrmCategoriePrezziarDett* frmCategoriePrezziarDett = nullptr;
