#pragma once
// The master-data list with a category tree on its left (goods, customers, suppliers and the
// lists that replace the tree by their own: staff, warehouses, opening stock): choosing a
// category filters the rows to it, with or without its sub-categories; below the tree the
// photo and the attachments of the current row.

#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/TBaseDataInputForm.h"

class QSplitter;

class TBaseDataFLInputForm : public TBaseDataInputForm, public TCategoryTreeOwner {
    Q_OBJECT
public:
    explicit TBaseDataFLInputForm(QWidget* parent = nullptr);
    ~TBaseDataFLInputForm() override;

    TCategorySidePanel* Tree;
    QSplitter* Splitter1;
    // Shortcuts to the panel's parts under the names the windows use.
    QTreeWidget* TreeView1;
    TKeyComboBox* cboTreeSearchKeyWord;
    QToolButton* btnContainChild;
    QToolButton* btnTreeOP;
    QAction* RefreshTreeList;

    // The path of the chosen category; empty for none.
    QString FCatgKey;
    void SetCatgKey(const QString& AId) { SetCategoryFilter(AId); }

    // The category table of the window ("wz_catg", "cust_catg", "gfdw_catg"); empty for a
    // window without categories.
    virtual QString CatgTable() const { return QStringLiteral("wz_catg"); }

    void LoadTreeLevel(QTreeWidgetItem* ANode) override;
    void SetCategoryFilter(const QString& AId) override;
    virtual bool IsCategoryFilterActive();
    virtual void CategoryAcceptRecord(TDataSet& DataSet, bool& Accept);
    void RefreshTree() override;
    void expandALL(QTreeWidgetItem* ANode);

    bool IsFiltered() override;
    void FilterRecord(TDataSet& DataSet, bool& Accept) override;
    void LanguageChanged(QObject* Sender) override;
    void DoFilter() override { TBaseDataInputForm::DoFilter(); }
    void DoSearch() override;
    void FormShow() override;

    void RefreshTreeCache() override;
    TCatgCache* SearchCache() override;
};
