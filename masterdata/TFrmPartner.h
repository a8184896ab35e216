#pragma once
// The supplier and customer lists ("供应商信息", "客户信息") on the data module's cached sets, with
// their regions in the tree, and the pickers built on them ("请选择供应商", "请选择客户"). One
// engine follows the family's description; TFrmCustomer adds the discount rate.
//
// Operators without the family's read or write right see "***" in every column but number
// and name; with the own-only right they see only the partners they registered.

#include "masterdata/PartnerFamily.h"
#include "masterdata/TCategoryListForm.h"

#include <memory>

class QAction;
class QPushButton;
class TFrmPartnerInput;

class TFrmPartner : public TCategoryListForm {
    Q_OBJECT
public:
    TFrmPartner(const TPartnerFamily& AFamily, QWidget* parent, bool APicker = false);

    const TPartnerFamily& Family;
    // The picker's choice button ("选择(&S)").
    QPushButton* btnSelect = nullptr;
    QAction* ActionSelect = nullptr;
    // Tests answer the input dialog: called once it is shown, before it runs modally.
    static std::function<void(TFrmPartnerInput&)>& OnInputShown();

    bool IsPicker() const { return FPicker; }
    QString CatgTable() const override { return Family.CatgTable; }
    QString GetBaseSQLStr() override { return QStringLiteral("select * from ") + Family.Table; }
    std::vector<TListColumn> ListColumns() const override;
    void HookFieldEvents(TDataSet& ADataSet) override;
    bool IsMaskedField(TField& AField) override;
    bool IsSupplierFilterActive() override { return !Family.Customer && OwnOnly(); }
    bool IsCustomerFilterActive() override { return Family.Customer && OwnOnly(); }
    void SupplierFilterRecord(TDataSet& DataSet, bool& Accept) override { OwnerFilterRecord(DataSet, Accept); }
    void CustomerFilterRecord(TDataSet& DataSet, bool& Accept) override { OwnerFilterRecord(DataSet, Accept); }
    void DoSearch() override;
    void FormShow() override;

    bool Action_NewExecute() override;
    bool Action_EditExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;

protected:
    QString CatgItemTable() const override { return Family.Table; }
    QString CatgItemKeyField() const override { return Family.KeyField; }
    QString CatgInUseKey() const override { return Family.AreaInUse; }
    bool CanChangeCategories(TCatgChange AChange) override;
    bool DeleteCategoryRecords(const QString& AId, QStringList& AFiles, QString& AError) override;
    // The dialog's own steps for a customer (the rate); the list's steps are the same.
    virtual void BeforeInputShow(TFrmPartnerInput&) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<TListColumn> BuiltInColumns() const;
    bool OwnOnly() const { return CurrentUser.*Family.OwnOnlyRight != 0; }
    void OwnerFilterRecord(TDataSet& DataSet, bool& Accept);
    bool RunInput(TFrmPartnerInput& AInput);
    void CopyIntoCache(const QString& AOldNumber);
    void ReparseCached(const QString& ANumber);
    // After a commit, when the list shows the cached set: the record cache parses its row.
    void ReparseStored();
    // Writes the edited or appended row with its further contacts in one transaction; under a
    // new number (AOldNumber given and different) the contacts and attachment rows of the old
    // one move with it. False (the data set's change cancelled) when nothing was written.
    bool WriteWithContacts(TFrmPartnerInput& AInput, const QString& AOldNumber);

    bool FPicker;
};

class TFrmGfdw : public TFrmPartner {
    Q_OBJECT
public:
    explicit TFrmGfdw(QWidget* parent = nullptr, bool APicker = false);
};

class TFrmCustomer : public TFrmPartner {
    Q_OBJECT
public:
    explicit TFrmCustomer(QWidget* parent = nullptr, bool APicker = false);
    void FormatFloatText(TField& Sender, QString& Text, bool DisplayText) override;
};

// The pickers: modal, Enter, a double click or "选择(&S)" choose the current row. When the
// list of the family is open, the picker reads its own query, leaving the list's rows alone.
class TFrmGetGfdw : public TFrmGfdw {
    Q_OBJECT
public:
    explicit TFrmGetGfdw(QWidget* parent = nullptr);
};

class TFrmGetCustomer : public TFrmCustomer {
    Q_OBJECT
public:
    explicit TFrmGetCustomer(QWidget* parent = nullptr);
};
