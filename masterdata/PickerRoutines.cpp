/*
 * Opens master-data pickers for edit fields, writes the choice back, and resolves a customer
 * keyword to a number. The one-line Pick functions bind a picker class or a code table to the
 * shared PickPartner or PickCodeTable, which gives them the plain function signature that the
 * registry takes. RegisterPickerRoutines enters them by name together with the hooks for
 * categories, quantities and part numbers. FindCustomerNO works on the shared set
 * DM->CustomerCDataSet, whose cursor it moves and whose filter it clears.
 */
#include "masterdata/PickerRoutines.h"

#include "datamodule/DM.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/CodeTables.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFrmCatgSelector.h"
#include "masterdata/TFrmGetWZ.h"
#include "masterdata/TFrmPartner.h"
#include "masterdata/StaffPlacePickers.h"
#include "masterdata/TfrmQtyListInput.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QComboBox>
#include <QLineEdit>

using tarvik::data::TDataSet;
using tarvik::data::TField;

namespace picker_routines {

// The current row of a picker's list; nullptr when the list is closed or empty.
TDataSet* CurrentRow(TBaseDataForm& APicker) {
    TDataSet* ds = APicker.DataSource1();
    return ds && ds->Active() && !ds->IsEmpty() ? ds : nullptr;
}

// A field that the set does not have gives an empty text instead of an error.
QString FieldText(TDataSet& ADataSet, const QString& AField) {
    const TField* f = ADataSet.FindField(AField);
    return f ? f->AsString() : QString();
}

void SetValueOf(QLineEdit* AEdit) {
    // The cast gives nullptr for a null pointer and for a plain QLineEdit, so only a TSelectorEdit
    // with a handler set is notified.
    auto* edit = qobject_cast<TSelectorEdit*>(AEdit);
    if (edit && edit->OnSetValue) edit->OnSetValue(edit);
}

void PickCodeTable(TCodeTable AKind, QLineEdit* AEdit) {
    // Tested before the picker is built, so a disabled edit costs no loading of a list.
    if (!AEdit || !AEdit->isEnabled()) return;
    const std::unique_ptr<TFrmCodeTable> picker = CreateCodeTablePicker(AKind);
    // An accepted dialog may still have no current row, for instance when the list is empty; the
    // edit then keeps its text.
    if (picker->exec() != QDialog::Accepted || !CurrentRow(*picker)) return;
    const QString value = picker->CurrentValue();
    // Each code table decides through its Desc whether spaces count: with TrimValue set, " kg " is
    // written as "kg", otherwise it is written unchanged.
    AEdit->setText(picker->Desc.TrimValue ? value.trimmed() : value);
}

template <class TPicker>
void PickPartner(QLineEdit* AEdit, const QString& AKeyField) {
    if (!AEdit || !AEdit->isEnabled()) return;
    TPicker picker;
    if (picker.exec() != QDialog::Accepted) return;
    // The row belongs to the picker's data source, so it is read while the picker is still in
    // scope.
    TDataSet* row = CurrentRow(picker);
    if (!row) return;
    // Number C001 and name Acme give "C001 - Acme". The text is set before SetValueOf runs,
    // because the handler receives nothing but the edit.
    AEdit->setText(FieldText(*row, AKeyField) + QStringLiteral(" - ") + FieldText(*row, QStringLiteral("CropName")));
    SetValueOf(AEdit);
}

} // namespace picker_routines

void PickCustomer(QLineEdit* AEdit) { picker_routines::PickPartner<TFrmGetCustomer>(AEdit, QStringLiteral("CustomerNO")); }
void PickSupplier(QLineEdit* AEdit) { picker_routines::PickPartner<TFrmGetGfdw>(AEdit, QStringLiteral("SupplierNO")); }
void PickUnit(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Jldw, AEdit); }
void PickCurrency(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Currency, AEdit); }
void PickTaxRate(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::TaxRate, AEdit); }
void PickWayOfSale(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Xsfs, AEdit); }
void PickWayOfPurchase(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Cgfs, AEdit); }
void PickProdType(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Sclx, AEdit); }
void PickPrType(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Sqlx, AEdit); }
void PickWayOfWarehouseIn(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Rkfs, AEdit); }
void PickWayOfWarehouseOut(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Ckfs, AEdit); }
void PickWayOfWarehouseTransfer(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Dhfs, AEdit); }
void PickWayOfDispatch(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Fyfs, AEdit); }
void PickWayOfPayment(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Zffs, AEdit); }
void PickThfs(QLineEdit* AEdit) { picker_routines::PickCodeTable(TCodeTable::Thfs, AEdit); }

void FindCustomerNO(const QString& AKeyWord, QString& ACustomerNO) {
    const QString onEntry = ACustomerNO;
    // An empty keyword is contained in every text and would silently choose the customer of a
    // one-row list, so it skips the scan and goes to the picker.
    if (!AKeyWord.isEmpty() && DM) {
        DM->LoadCustomer(false);
        TDataSet& cached = DM->CustomerCDataSet;
        // A filter left on the set would hide rows from the scan, and a second match could go
        // unnoticed.
        cached.SetFiltered(false);
        int matches = 0;
        QString found;
        // Two matches already prove the keyword ambiguous, so the scan stops there: if the texts
        // of C1 and C7 both contain it, later rows are not read and the picker opens.
        for (cached.First(); !cached.Eof() && matches < 2; cached.Next()) {
            if (!picker_routines::FieldText(cached, QStringLiteral("_name")).contains(AKeyWord, Qt::CaseSensitive)) continue;
            found = picker_routines::FieldText(cached, QStringLiteral("CustomerNO"));
            ++matches;
        }
        if (matches == 1) {
            ACustomerNO = found;
            return;
        }
    }
    // Cancelling the picker leaves the number as the caller had it.
    ACustomerNO = onEntry;
    bool onCached = false;
    {
        TFrmGetCustomer picker;
        // Noted while the picker exists, since the filter is cleared only after the block has
        // destroyed it.
        onCached = DM && picker.DataSource1() == &DM->CustomerCDataSet;
        if (!AKeyWord.isEmpty()) {
            // The keyword box keeps its history from the layout file: it is filled first.
            picker.FormCreate();
            picker.edtKeyWord->setEditText(AKeyWord);
            picker.ApplyKeyWord();
        }
        // An accepted dialog without a current row changes nothing, so the caller keeps its number
        // just as after Cancel.
        if (picker.exec() == QDialog::Accepted)
            if (TDataSet* row = picker_routines::CurrentRow(picker)) ACustomerNO = picker_routines::FieldText(*row, QStringLiteral("CustomerNO"));
    }
    // The shared set serves every selector: the picker's keyword does not stay on it.
    if (onCached) DM->CustomerCDataSet.SetFiltered(false);
}

void RegisterPickerRoutines() {
    // A new routine with this signature needs an entry here as well, otherwise its name is not
    // registered.
    const std::pair<const char*, void (*)(QLineEdit*)> routines[] = {
        {"PickCustomer", PickCustomer},
        {"PickSupplier", PickSupplier},
        {"PickUnit", PickUnit},
        {"PickCurrency", PickCurrency},
        {"PickTaxRate", PickTaxRate},
        {"PickWayOfSale", PickWayOfSale},
        {"PickWayOfPurchase", PickWayOfPurchase},
        {"PickProdType", PickProdType},
        {"PickPrType", PickPrType},
        {"PickWayOfWarehouseIn", PickWayOfWarehouseIn},
        {"PickWayOfWarehouseOut", PickWayOfWarehouseOut},
        {"PickWayOfWarehouseTransfer", PickWayOfWarehouseTransfer},
        {"PickWayOfDispatch", PickWayOfDispatch},
        {"PickWayOfPayment", PickWayOfPayment},
        {"PickThfs", PickThfs},
    };
    for (const auto& [name, routine] : routines) RegisterPickerRoutine(QLatin1String(name), routine);
    RegisterPickerRoutine(QStringLiteral("PickEmployee"), PickEmployee);
    // ShowPositionList takes no edit, so the lambda adapts the signature and drops the argument;
    // it writes nothing into the edit.
    RegisterPickerRoutine(QStringLiteral("ShowPositionList"), [](QLineEdit*) { ShowPositionList(); });
    RegisterSelectCategory(SelectCategory);
    RegisterInputQtyByUOM(RunQtyListInput);
    RegisterSelectPartNumber(RunSelectPartNumber);
}
