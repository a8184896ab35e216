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

namespace {

// The current row of a picker's list; nullptr when the list is closed or empty.
TDataSet* CurrentRow(TBaseDataForm& APicker) {
    TDataSet* ds = APicker.DataSource1();
    return ds && ds->Active() && !ds->IsEmpty() ? ds : nullptr;
}

QString FieldText(TDataSet& ADataSet, const QString& AField) {
    const TField* f = ADataSet.FindField(AField);
    return f ? f->AsString() : QString();
}

void SetValueOf(QLineEdit* AEdit) {
    auto* edit = qobject_cast<TSelectorEdit*>(AEdit);
    if (edit && edit->OnSetValue) edit->OnSetValue(edit);
}

void PickCodeTable(TCodeTable AKind, QLineEdit* AEdit) {
    if (!AEdit || !AEdit->isEnabled()) return;
    const std::unique_ptr<TFrmCodeTable> picker = CreateCodeTablePicker(AKind);
    if (picker->exec() != QDialog::Accepted || !CurrentRow(*picker)) return;
    const QString value = picker->CurrentValue();
    AEdit->setText(picker->Desc.TrimValue ? value.trimmed() : value);
}

template <class TPicker>
void PickPartner(QLineEdit* AEdit, const QString& AKeyField) {
    if (!AEdit || !AEdit->isEnabled()) return;
    TPicker picker;
    if (picker.exec() != QDialog::Accepted) return;
    TDataSet* row = CurrentRow(picker);
    if (!row) return;
    AEdit->setText(FieldText(*row, AKeyField) + QStringLiteral(" - ") + FieldText(*row, QStringLiteral("CropName")));
    SetValueOf(AEdit);
}

} // namespace

void PickCustomer(QLineEdit* AEdit) { PickPartner<TFrmGetCustomer>(AEdit, QStringLiteral("CustomerNO")); }
void PickSupplier(QLineEdit* AEdit) { PickPartner<TFrmGetGfdw>(AEdit, QStringLiteral("SupplierNO")); }
void PickUnit(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Jldw, AEdit); }
void PickCurrency(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Currency, AEdit); }
void PickTaxRate(QLineEdit* AEdit) { PickCodeTable(TCodeTable::TaxRate, AEdit); }
void PickWayOfSale(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Xsfs, AEdit); }
void PickWayOfPurchase(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Cgfs, AEdit); }
void PickProdType(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Sclx, AEdit); }
void PickPrType(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Sqlx, AEdit); }
void PickWayOfWarehouseIn(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Rkfs, AEdit); }
void PickWayOfWarehouseOut(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Ckfs, AEdit); }
void PickWayOfWarehouseTransfer(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Dhfs, AEdit); }
void PickWayOfDispatch(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Fyfs, AEdit); }
void PickWayOfPayment(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Zffs, AEdit); }
void PickThfs(QLineEdit* AEdit) { PickCodeTable(TCodeTable::Thfs, AEdit); }

void FindCustomerNO(const QString& AKeyWord, QString& ACustomerNO) {
    const QString onEntry = ACustomerNO;
    if (!AKeyWord.isEmpty() && DM) {
        DM->LoadCustomer(false);
        TDataSet& cached = DM->CustomerCDataSet;
        cached.SetFiltered(false);
        int matches = 0;
        QString found;
        for (cached.First(); !cached.Eof() && matches < 2; cached.Next()) {
            if (!FieldText(cached, QStringLiteral("_name")).contains(AKeyWord, Qt::CaseSensitive)) continue;
            found = FieldText(cached, QStringLiteral("CustomerNO"));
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
        onCached = DM && picker.DataSource1() == &DM->CustomerCDataSet;
        if (!AKeyWord.isEmpty()) {
            // The keyword box keeps its history from the layout file: it is filled first.
            picker.FormCreate();
            picker.edtKeyWord->setEditText(AKeyWord);
            picker.ApplyKeyWord();
        }
        if (picker.exec() == QDialog::Accepted)
            if (TDataSet* row = CurrentRow(picker)) ACustomerNO = FieldText(*row, QStringLiteral("CustomerNO"));
    }
    // The shared set serves every selector: the picker's keyword does not stay on it.
    if (onCached) DM->CustomerCDataSet.SetFiltered(false);
}

void RegisterPickerRoutines() {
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
    RegisterPickerRoutine(QStringLiteral("ShowPositionList"), [](QLineEdit*) { ShowPositionList(); });
    RegisterSelectCategory(SelectCategory);
    RegisterInputQtyByUOM(RunQtyListInput);
    RegisterSelectPartNumber(RunSelectPartNumber);
}
