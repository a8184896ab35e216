#pragma once
// The goods list: the goods table wz under its category tree wz_catg. New, Edit, Delete and
// Import of goods go through the goods dialog; every item is written with its companion rows
// in one transaction, and the goods cache follows only what was committed.

#include "foundation/lists/TKeyWordFilter.h"
#include "masterdata/TCategoryListForm.h"

class QComboBox;
class QLabel;
class TFrameDeptFilter;
class TFrameSupplierFilter;
class TFrmImportImages;
class TFrmWzInput;
class QPushButton;

class TFrmwz : public TCategoryListForm {
    Q_OBJECT
public:
    explicit TFrmwz(QWidget* parent = nullptr);

    QWidget* PanelTop;
    QLabel* lbStep;
    QComboBox* cboFilterStep;
    TFrameSupplierFilter* FrameSupplierFilter1;
    TFrameDeptFilter* FrameDeptFilter1;

    // Tests hand the dialog to this hook before it is shown (the dialog is modal).
    static inline std::function<void(TFrmWzInput&)> OnGoodsDialog;
    // The bulk picture import ("导入图片"); tests hand its dialog to the hook before it shows.
    QPushButton* btnImportImages;
    static inline std::function<void(TFrmImportImages&)> OnImportImagesDialog;

    // The usage checks of deleting: the tables that name a goods item, in the order they are
    // counted, with the language key of their kind.
    static const std::vector<std::pair<QString, QString>>& UsageTables();
    // The kind key of the first table that uses the part number; empty when none does. A
    // count that fails is no answer: nullopt, with the refusal to show in AError.
    std::optional<QString> FirstUsage(const QString& APartNumber, QString& AError);

    QString GetBaseSQLStr() override;
    std::vector<TListColumn> ListColumns() const override;
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    void HookFieldEvents(TDataSet& ADataSet) override;
    bool IsDeptFilterActive() override;
    bool IsSupplierFilterActive() override;
    bool IsWayFilterActive() override;
    void DeptFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void SupplierFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void WayFilterRecord(TDataSet& DataSet, bool& Accept) override;
    void DoSearch() override;
    void DoFilter() override;
    void FilterRecord(TDataSet& DataSet, bool& Accept) override;

    bool Action_NewExecute() override;
    bool Action_EditExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;

    // The statements deleting the companion rows of the goods whose part numbers the
    // condition ("=\"A1\"", " in (select ...)") gives: bills, units, customer and sales-way
    // prices, promotions and attachment rows.
    static QStringList CompanionsDeleteStatements(const QString& ACondition);
    // Whether the operator's rights mask the field's values in every row (the goods dialog
    // masks its edits by the same rule).
    static bool MaskedByRight(const QString& AFieldName);

protected:
    QString CatgItemTable() const override { return QStringLiteral("wz"); }
    QString CatgItemKeyField() const override { return QStringLiteral("PartNumber"); }
    QString CatgInUseKey() const override { return QStringLiteral("ClassCannnotBeDeleteForGoods"); }
    bool CanChangeCategories(TCatgChange AChange) override;
    bool DeleteCategoryRecords(const QString& AId, QStringList& AFiles, QString& AError) override;
    void RecordMovedToCategory() override;

private:
    // Whether an encrypted item shows "***" for the field to this operator.
    static bool MaskedWhenEncrypted(const QString& AFieldName);
    bool SelectedIsRoot() const;
    // Writes the row of the list's data set and the dialog's steps in one transaction;
    // the data set and the goods cache follow after the commit. False (everything rolled
    // back, the error shown) on a failure.
    bool SaveGoods(TFrmWzInput& ADialog, bool AInserting, const QString& AOldPartNumber);
    // Moves the companion rows of a re-keyed goods item to its new number (in the open
    // transaction).
    void RenamePartNumber(const QString& AOld, const QString& ANew);
    void ShowError(const QString& AText);
    bool UsesCache() const;
    void UpdateCacheRow(const QString& AOldPartNumber);

    // The keyword test of an encrypted item whose texts are masked: its unmasked columns only.
    TKeyWordFilter FEncryptedKeyWord;
};
