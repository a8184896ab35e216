#pragma once
// The report window whose left pane lists departments instead of goods categories: the root
// is the own company, each node "[code]name", loaded one level at a time as it is expanded (a
// level that cannot be read is said, and its node stays closed to be read at the next try).
// Choosing a department keeps the rows of exactly that department (not its sub-departments);
// the root with sub-levels included keeps every row, without them the rows without a
// department. The rows name their department in DepartmentNO.

#include "foundation/lists/TBaseDataFLViewForm.h"

class TDeptTreeFLViewForm : public TBaseDataFLViewForm {
    Q_OBJECT
public:
    explicit TDeptTreeFLViewForm(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);

    void LoadTreeLevel(QTreeWidgetItem* ANode) override;
    void SetCategoryFilter(const QString& AId) override;
    void CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) override;
};

// The statement of one level of the department tree: the departments under AParent (empty:
// the top ones) with a flag telling whether each has sub-departments.
QString DepartmentLevelSQL(const QString& AParent);
