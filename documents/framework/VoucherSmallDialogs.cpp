// The base editor's small dialogs: the numbering settings of the document kind (the button
// beside the number) and the compound discount of a line (the discount cell's ellipsis).

#include "documents/framework/TBaseVoucherForm.h"

#include "documents/framework/TFrmAutoVoucherNO.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/Rounding.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TFrmDRInput.h"

// The number already in the edit stays: the settings count from the next new document.
void TBaseVoucherForm::btnMoreAutoVoucherNOClick() {
    TFrmAutoVoucherNO dialog(this, nowVoucherType);
    dialog.exec();
}

// The chain of discounts is kept as its description, and the line's rate follows from it.
void TBaseVoucherForm::EditCompoundDiscount(int ARow) {
    TFrmDRInput dialog(this);
    dialog.SetDRS(sgVoucherDetail->Cells(FDRDescColIndex, ARow));
    if (dialog.exec() != QDialog::Accepted) return;
    const QString description = dialog.DRS();
    sgVoucherDetail->SetCells(FDRDescColIndex, ARow, description);
    if (!description.isEmpty() && FDRDescColIndex >= 0) sgVoucherDetail->SetColWidths(FDRDescColIndex, 50);
    sgVoucherDetail->SetCells(FDRColIndex, ARow, FormatFloatFixed(dialog.GetDR(), FormatDRFloat));
}
