#pragma once

#include "record_window.h"

// One staff member: name, contacts, address, tax, birth and citizenship
// data, residence permit and passport, bank, privacy consent, cancelled mark.
// A rename reaches the copies of the name in the calendar and the members.
class TfrmPersonaleDettaglio : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmPersonaleDettaglio(QWidget* parent = nullptr);

    SpeedButton* spdPrivacy = nullptr;
    // A key typed (or a right-button press) in the name box since the last
    // save that propagated the name.
    bool nameChanged = false;

    void spdSalvaClick() override;
    // "Stampa": the privacy consent form of this staff member.
    void spdPrivacyClick();

protected:
    void FormShow() override;
    // The birth date and birthplace typed on "Documenti e banca" (no sex is kept).
    TaxCodeHolder taxCodeHolder(const QString& controlName) const override;

private:
    // Copies the stored name into the calendar entries and members that
    // refer to this staff member; false after telling the user it failed.
    bool propagateName();
};

inline TfrmPersonaleDettaglio* frmPersonaleDettaglio = nullptr;
