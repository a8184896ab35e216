#pragma once
// Departments and their employees: a tree of our company and its departments (loaded level by
// level as nodes open) and the grid of the employees of the chosen department, with the
// employee's photo and attachments below the tree. Both are kept on the data module's cached
// sets and written with the list base's generated statements; the cache records of a changed
// row are rebuilt at once.

#include "foundation/common/THashMap.h"
#include "masterdata/TBaseDataFLInputForm.h"

class QAction;
class TFrmPersonInput;

class TFrmBmYg : public TBaseDataFLInputForm {
    Q_OBJECT
public:
    explicit TFrmBmYg(QWidget* parent = nullptr);

    QAction *EditCorp, *NewDep, *NewSubDep, *EditDep, *DelDep;
    // The department row before an edit: field name -> value.
    THashMap FOldDeptValue{256};

    QString CatgTable() const override { return {}; }
    void LoadTreeLevel(QTreeWidgetItem* ANode) override;
    void RefreshTree() override;
    void DoSearch() override;
    QString GetBaseSQLStr() override;
    bool IsCategoryFilterActive() override;
    void CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) override;
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
    void DefineReportFields(QStringList& AList) override;
    std::vector<TListColumn> ListColumns() const override;
    void FormShow() override;

    void EditCorpExecute();
    void NewDepExecute();
    void NewSubDepExecute();
    void EditDepExecute();
    void DelDepExecute();
    void UpdateTreeActions();
    // Moves the current employee to the department of the node (none for the root).
    void TreeView1DragDrop(QTreeWidgetItem* ATarget);
    bool Action_NewExecute() override;
    bool Action_EditExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;

    // The selected node's department number; empty for the root or no node.
    QString SelectedDepartment() const;

private:
    void NewDepartment(QTreeWidgetItem* AParent);
    QTreeWidgetItem* AddDeptNode(QTreeWidgetItem* AParent, const QString& ANO, const QString& AName);
    bool HasSubDepartments(const QString& ANO) const;
    void AfterEmployeeSaved(TFrmPersonInput& ADialog);
    // After a commit: the employee record cache parses the stored row of the number.
    void ReparseEmployee(const QString& AWorkingNO);
};
