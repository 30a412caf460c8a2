#pragma once

#include "record_window.h"

class QPushButton;

// "Files": one document attached to a member; the file stays where it is.
class TfrmFilesDettaglio : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmFilesDettaglio(QWidget* parent = nullptr);

    QPushButton* ButtonGetPict = nullptr;  // "Trova"
    QPushButton* Button1 = nullptr;        // "Apri"

    void ButtonGetPictClick();
    void Button1Click();
    // Where "Trova" starts: the option's folder, else the archive's "Files".
    static QString StartFolder();
};

inline TfrmFilesDettaglio* frmFilesDettaglio = nullptr;
