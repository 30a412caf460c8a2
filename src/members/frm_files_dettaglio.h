#pragma once

#include "form.h"
#include "window_table.h"

// "Files": not built yet; exists so the program creates every window.
class TfrmFilesDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmFilesDettaglio(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmFilesDettaglio")), parent) {}
};

inline TfrmFilesDettaglio* frmFilesDettaglio = nullptr;
