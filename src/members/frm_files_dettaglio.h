#pragma once

#include "form.h"

// "Files": not built yet; exists so the program creates every window.
class TfrmFilesDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmFilesDettaglio(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmFilesDettaglio"), QStringLiteral("frmFilesDettaglio"), QStringLiteral("Files"), 600, parent) {}
};

extern TfrmFilesDettaglio* frmFilesDettaglio;
