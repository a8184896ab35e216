#pragma once
// Warehouses and their positions: a tree of our company and its warehouses, and the grid of
// the positions of the chosen warehouse with the costing method that posting applies to
// each. Both levels are kept on the data module's cached sets and written with the list
// base's generated statements; the cache entries of a changed row are rebuilt at once.

#include "foundation/common/THashMap.h"
#include "masterdata/TBaseDataFLInputForm.h"

class QAction;

class TFrmkfhw : public TBaseDataFLInputForm {
    Q_OBJECT
public:
    explicit TFrmkfhw(QWidget* parent = nullptr);

    QAction *NewWarehouse, *EditWarehouse, *DelWarehouse;
    // The warehouse row before an edit: field name -> value.
    THashMap FOldWarehouseValue{256};

    QString CatgTable() const override { return {}; }
    void LoadTreeLevel(QTreeWidgetItem*) override {}
    void RefreshTree() override;
    void DoSearch() override;
    QString GetBaseSQLStr() override { return QStringLiteral("select * from hw"); }
    void HookFieldEvents(TDataSet& ADataSet) override;
    bool IsCategoryFilterActive() override;
    void CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) override;
    std::vector<TListColumn> ListColumns() const override;
    void FormShow() override;

    void NewWarehouseExecute();
    void EditWarehouseExecute();
    void DelWarehouseExecute();
    void DelWarehouseUpdate();
    bool Action_NewExecute() override;
    bool Action_EditExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;

    // The selected warehouse's code; empty for the root or no node.
    QString SelectedWarehouse() const;
    // The warehouse new and imported positions go into: the chosen one's; at the root (or
    // without a choice) false, the operator asked to choose a warehouse first.
    bool WarehouseForPositions(QString& ACode);

private:
    QTreeWidgetItem* AddWarehouseNode(const QString& ACode, const QString& AName);
    void Query1PriceModeGetText(TField& Sender, QString& Text, bool DisplayText);
    void RemovePositionKeys(const QString& AWarehouseCode, const QString& APositionCode);
};
