// The goods selector edit laid over the part-number cell while part numbers are completed as
// typed: it filters the goods by what is typed, takes only known part numbers, and hands the
// chosen one to the grid cell, whose cell handler then fills the line.

#include "documents/framework/TBaseVoucherForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "documents/framework/TVoucherWzSelector.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

namespace voucher_part_selector {

bool OneOf(TVoucherType t, std::initializer_list<TVoucherType> list) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// A setting switched for a while, put back however the while ends.
class TSwitchFor {
public:
    TSwitchFor(bool& ASetting, bool AValue) : FSetting(ASetting), FOld(ASetting) { FSetting = AValue; }
    ~TSwitchFor() { FSetting = FOld; }
    TSwitchFor(const TSwitchFor&) = delete;
    TSwitchFor& operator=(const TSwitchFor&) = delete;

private:
    bool& FSetting;
    bool FOld;
};

} // namespace voucher_part_selector

void TBaseVoucherForm::ConnectPartNumberEdit() {
    edtPartNumber->OnInit = [this](QObject*) { edtPartNumberInit(); };
    edtPartNumber->OnPrepareFilter = [this](QObject*, QString& AFields, QVariant& AValues, std::vector<quint8>& AMatch,
                                            std::vector<quint8>& ALogic) {
        // The goods whose search text holds what was typed, blocked goods left out.
        AFields = QStringLiteral("_name;Block");
        AValues = QVariantList{edtPartNumber->KeyText(), 0};
        AMatch = {1, 0};
        ALogic = {0, 0};
    };
    edtPartNumber->OnPrepareLocate = [](QObject*, QString& AFields, QVariant&, std::vector<quint8>& AMatch,
                                        std::vector<quint8>&) {
        AFields = QStringLiteral("PartNumber");
        AMatch[0] = 0;
    };
    edtPartNumber->OnValidData = [this](QObject*, bool&) { edtPartNumberValidData(); };
    edtPartNumber->OnSetValue = [this](QObject*) { edtPartNumberSetValue(); };
    edtPartNumber->OnEditButtonClick = [this](QObject*) { RunCommand([this] { edtPartNumberEditButtonClick(); }); };
    edtPartNumber->installEventFilter(this);
}

// The selector's columns: the grid's own titles for the goods texts, and the price the
// operator may see for the document's side.
void TBaseVoucherForm::edtPartNumberInit() {
    auto* frame = edtPartNumber->FDBGrid ? qobject_cast<TVoucherWzSelector*>(edtPartNumber->FDBGrid->parentWidget())
                                         : nullptr;
    if (!frame || FPartNumberColIndex < 0) return;
    const int columns[] = {FPartNumberColIndex, FNameColIndex,  FSpecColIndex, FDesc1ColIndex,
                           FDesc2ColIndex,      FDesc3ColIndex, FUnitColIndex};
    for (std::size_t i = 0; i < std::size(columns); ++i)
        frame->Titles[i] = columns[i] >= 0 ? sgVoucherDetail->Columns()->Items(columns[i])->Title()->Caption() : QString();
    frame->Titles[7] = GetLangString(QStringLiteral("UnitPrice"));
    frame->Titles[8] = GetLangString(QStringLiteral("SellingPrice"));
    frame->Shown[7] = !CurrentUser.HidePrice && voucher_part_selector::OneOf(nowVoucherType, {vtCGDHD, vtCGRKD, vtRKD, vtCKD, vtDHD, vtNoType});
    frame->Shown[8] = !CurrentUser.HideSellingPrice && voucher_part_selector::OneOf(nowVoucherType, {vtXSCKD, vtXSDHD, vtQUOTATION, vtNoType});
}

void TBaseVoucherForm::ShowPartNumberEdit(int ACol, int ARow) {
    const QRect cell = sgVoucherDetail->CellRect(ACol, ARow);
    const QPoint at = sgVoucherDetail->viewport()->mapTo(edtPartNumber->parentWidget(), cell.topLeft());
    edtPartNumber->setGeometry(at.x() + 1, at.y() + 1, cell.width() + 1, cell.height() + 1);
    edtPartNumber->Col = ACol;
    edtPartNumber->Row = ARow;
    edtPartNumber->setText(sgVoucherDetail->InplaceEditor() ? sgVoucherDetail->InplaceEditor()->text()
                                                            : sgVoucherDetail->Cells(ACol, ARow));
    edtPartNumber->show();
    edtPartNumber->raise();
    edtPartNumber->setFocus(Qt::OtherFocusReason);
}

void TBaseVoucherForm::edtPartNumberEnter() { SetTag(edtPartNumber, 0); }

// A part number neither the goods cache nor the goods table knows is cleared, without a word.
void TBaseVoucherForm::edtPartNumberValidData() {
    if (GetTag(edtPartNumber) != 0) return;
    RecWZ goods;
    if (!DM || !IsValidPartNumber(*DM, edtPartNumber->text(), goods)) edtPartNumber->clear();
    edtPartNumberSetValue();
}

// The value goes into the cell the edit stands for. The cursor may have gone on meanwhile (the
// grid was left for the edit): it visits the cell for the write and comes back, with the
// grid's leaving held back so the visit does not move it again.
void TBaseVoucherForm::edtPartNumberSetValue() {
    SetTag(edtPartNumber, 1);
    edtPartNumber->hide();
    const int col = edtPartNumber->Col, row = edtPartNumber->Row;
    if (sgVoucherDetail->Cells(col, row) != edtPartNumber->text()) {
        auto onExit = std::move(sgVoucherDetail->OnExit);
        sgVoucherDetail->OnExit = nullptr;
        struct TRestore {
            TImpStringgrid* Grid;
            std::function<void(QObject*)>& Saved;
            ~TRestore() { Grid->OnExit = std::move(Saved); }
        } restore{sgVoucherDetail, onExit};
        const int backCol = sgVoucherDetail->Col(), backRow = sgVoucherDetail->Row();
        sgVoucherDetail->MoveTo(col, row);
        sgVoucherDetail->SetCells(col, row, edtPartNumber->text());
        sgVoucherDetail->MoveTo(backCol, backRow);
    }
    sgVoucherDetail->setFocus(Qt::OtherFocusReason);
}

// The goods picker of the part-number cell; the selector edit stays away while the picker
// fills the rows.
void TBaseVoucherForm::edtPartNumberEditButtonClick() {
    const voucher_part_selector::TSwitchFor off(bAutoCompletePartNumber, false);
    edtPartNumber->hide();
    sgVoucherDetail->MoveTo(edtPartNumber->Col, edtPartNumber->Row);
    sgVoucherDetailEditButtonClick();
}
