#pragma once

#include "form.h"

#include <memory>

class CheckListBox;
class Dataset;
class QAction;
class QMenu;
class QPushButton;
class SpeedButton;

// Last step of a notice to members: the chosen members, ticked, printed.
class TfrmAvvisiClienti_Griglia : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Griglia(QWidget* parent = nullptr);
    ~TfrmAvvisiClienti_Griglia() override;

    CheckListBox* CheckListBox1 = nullptr;
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;
    QPushButton* btnStampa = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Selezionatutti1 = nullptr;
    QAction* Nessunaselezione1 = nullptr;

    // Runs the member query and lists every member that has a name, all
    // ticked. Throws DatabaseError.
    void LoadMembers(const QString& sql);
    // The member key of a list item.
    qint64 MemberKey(int index) const;
    void btnStampaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Dataset> members_;
};

inline TfrmAvvisiClienti_Griglia* frmAvvisiClienti_Griglia = nullptr;
