// The stock-out's own report fields and values: the receiver with his name and department, the
// way and date of the stock-out, the head's warehouse and position, the arrival address and its
// parts, the total amount in Chinese capital figures, the batches the posting took for each
// line and the amount of each batch.

#include "documents/inventory/TFrmOut.h"

#include "datamodule/DM.h"
#include "datamodule/DMQtyDesc.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMValidators.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "foundation/common/Rounding.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The record line the line data set stands on: the grid row fRow shows line fRow - 1 of the
// document as last loaded or saved.
const RecCKD* RecordLine(const ACKD& ADoc, int AFRow) {
    const int i = AFRow - 1;
    return i >= 0 && i < static_cast<int>(ADoc.CKDS.size()) ? &ADoc.CKDS[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

TStockReportHead TFrmOut::ReportHead() const {
    return {"DrawerNO", "Label10", edtEE, "WayOfWarehouseOut", "Label11", edtCkfs, "WarehouseOutDate", "Label12",
            dtpDate, dtpTime};
}

void TFrmOut::DefineReportFields(QStringList& AList) {
    TBaseVoucherForm::DefineReportFields(AList);
    if (&AList == &PrintState().frxUserDataSetByBatchs.Aliases) {
        DefineStockBatchFields(*this, AList);
        return;
    }
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    AddStockHeadFields(*this, ReportHead(), AList);
    const QString address = LabelCaption(this, "lbDhdz");
    // With a place per line the address is offered under its label's caption too.
    if (FMulti) add("ArrivalsAddr", address);
    add("RMBDX", GetLangString(QStringLiteral("DXJE")));
    add("Batchs", GetLangString(QStringLiteral("Batchs")));
    const std::pair<const char*, int> parts[] = {{"A_Contact", 2}, {"A_Address", 6}, {"A_Mobile", 3}, {"A_Tel", 4}};
    for (const auto& [field, column] : parts)
        add(field, address + QLatin1Char('/') +
                       ReadLangString(QStringLiteral("FrmGfdw"),
                                      QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(column), QString()));
}

void TFrmOut::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    const auto is = [&](const char* AField) { return ReportFieldIs(VarName, QLatin1String(AField)); };
    // Answered before the base's values, none of which it is: a template asks for it once per
    // printed line.
    if (is("Batchs")) {
        // The batches the reader loaded with the document; a line not loaded (the grid
        // changed since) asks the server.
        const int fRow = PrintState().fRow;
        const int no = StockRowNO(*sgVoucherDetail, fRow);
        const RecCKD* line = RecordLine(Records.ckd, fRow);
        Value = line && line->No == no && line->VoucherNO == EdtDjbh->text().trimmed()
                    ? BatchsText(*DM, line->PartNumber, line->sUnit, line->Batchs, FQtyDescModes)
                    : GetBatchs(*DM, EdtDjbh->text(), QStringLiteral("Out"), no);
        return;
    }
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    if (StockHeadValue(*this, ReportHead(), Col(rkdcol::Amount), VarName, Value)) return;
    if (is("ArrivalsAddr")) {
        Value = EdtDhdz->currentText();
        return;
    }
    const char* const parts[] = {"A_Contact", "A_Address", "A_Mobile", "A_Tel", "A_EMail"};
    for (int i = 0; i < 5; ++i)
        if (is(parts[i])) {
            Value = EdtDhdz->currentText().split(QStringLiteral(" - ")).value(i);
            return;
        }
    if (FMulti) return;
    if (is("WarehouseCode")) Value = edtKF->text();
    else if (is("PositionCode")) Value = edtHw->text();
}

void TFrmOut::frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxUserDataSetByBatchsGetValue(VarName, Value);
    TVoucherPrint& p = PrintState();
    const TRecBatch* b = p.Batchs.Current();
    if (b && ReportNameIs(p.frxUserDataSetByBatchs.Aliases, VarName, QStringLiteral("Amount"))) {
        const RecCKD* line = RecordLine(Records.ckd, p.fRow);
        Value = CurrentUser.HidePrice ? QStringLiteral("***")
                                      : FormatAmount(b->Quantity * (line ? line->UnitPrice : 0.0));
    }
    if (Value.isNull() || Value.toString().isEmpty()) frxReport1GetValue(VarName, Value);
}
