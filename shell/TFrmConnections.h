#pragma once
// The account-set chooser: every set of stock.ini in one list; the chosen one is tested and
// becomes section "Database", the others the numbered sections. The enciphered passwords are
// kept beside the list, never in a column of it.

#include "foundation/forms/TBaseModalInputForm.h"
#include "shell/AccountSets.h"
#include "platform/mysql/MyConnection.h"

#include <vector>

class QAction;
class QCheckBox;
class TListView;

class TFrmConnections : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmConnections(QWidget* parent = nullptr);

    TListView* ConnLV;
    QAction* Action_New;
    QAction* Action_Edit;
    QAction* Action_Delete;
    QAction* Action_Test;
    QCheckBox* chkAsDefault;
    tarvik::mysql::TMyConnection MyConnection1;

    void FormShow() override;
    void LoadConnections();
    bool TestConnection(QString& AMessage);
    void SaveConnections();
    void Action_NewExecute();
    void Action_EditExecute();
    void Action_DeleteExecute();
    void Action_TestExecute();
    void BitBtn1Click();

    // The entry of a row (for the data manager and tests).
    const TConnEntry& RowEntry(int ARow) const { return FEntries.at(static_cast<size_t>(ARow)); }

private:
    void FitColumns();
    void AddRow(const TConnEntry& AEntry, int APosition);
    void SetRow(int ARow, const TConnEntry& AEntry);
    int SelectedRow() const;
    void UpdateActions();
    std::vector<TConnEntry> FEntries;  // in list order
};
