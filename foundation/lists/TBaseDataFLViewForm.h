#pragma once
// The report window over goods: the report window with the goods-category tree on its left,
// narrowing the rows to a category with or without its sub-categories, a search of the tree
// by name or pinyin initials, and the photo and attachments of the current row's goods.

#include "foundation/lists/TBaseDataViewForm.h"
#include "foundation/lists/TCategorySidePanel.h"

class TBaseDataFLViewForm : public TBaseDataViewForm, public TCategoryTreeOwner {
    Q_OBJECT
public:
    explicit TBaseDataFLViewForm(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
    ~TBaseDataFLViewForm() override;

    TCategorySidePanel* Panelleft;
    QSplitter* Splitter1;
    QTreeWidget* TreeView1;
    TKeyComboBox* cboTreeSearchKeyWord;
    QToolButton* btnContainChild;
    QAction* RefreshTreeList;

    // The path of the chosen goods category; empty for none.
    QString FCatgKey;
    void SetCatgKey(const QString& AId) { SetCategoryFilter(AId); }

    void LoadTreeLevel(QTreeWidgetItem* ANode) override;
    void RefreshTree() override;
    virtual bool IsCategoryFilterActive();
    void SetCategoryFilter(const QString& AId) override;
    virtual void CategoryAcceptRecord(TDataSet& DataSet, bool& Accept);

    bool IsFiltered() override;
    void FilterRecord(TDataSet& DataSet, bool& Accept) override;
    void LanguageChanged(QObject* Sender) override;
    void DoFilter() override { TBaseDataViewForm::DoFilter(); }
    void DoSearch() override;
    void FormShow() override;

    void RefreshTreeCache() override;
    TCatgCache* SearchCache() override;
};
