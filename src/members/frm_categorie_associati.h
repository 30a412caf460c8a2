#pragma once

#include "record_window.h"

class ColorBox;

// "Categoria Associati": one category; its colour reaches every member of
// the category when it is saved.
class TfrmCategorieAssociati : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmCategorieAssociati(QWidget* parent = nullptr);

    ColorBox* ColorBox1 = nullptr;

    void spdSalvaClick() override;
    void spdAnnullaClick() override;
    void FormShow() override;

    // The statement that copies a category's colour into its members (the
    // value "null" empties it).
    static QString MemberColourUpdate(const QString& value, const QVariant& categoryId);

protected:
    void beforeStore() override;
};

inline TfrmCategorieAssociati* frmCategorieAssociati = nullptr;
