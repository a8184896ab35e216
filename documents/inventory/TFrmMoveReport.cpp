// The transfer's own report fields and values: the transferrer with his name and department,
// the way and date of the transfer, the head's source and target, the total amount in Chinese
// capital figures, the batches the posting took for each line, and the amount of each batch.

#include "documents/inventory/TFrmMove.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockReport.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QLineEdit>

bool TFrmMove::IsMoneyColumn(const QString& VarName) const {
    const std::vector<TStockColumn> columns = DHDColumns(FMulti);
    for (const TImpStringgrid* grid : {sgVoucherDetail, sgTotal}) {
        const int col = grid->ToColIndex(VarName);
        if (col >= 0 && col < static_cast<int>(columns.size()) && columns[static_cast<std::size_t>(col)].Money)
            return true;
    }
    return false;
}

TStockReportHead TFrmMove::ReportHead() const {
    return {"TransferistNO", "Label10", edtEE, "WayOfTransfer", "Label11", edtDhfs, "TransferDate", "Label12",
            dtpDate, dtpTime};
}

void TFrmMove::DefineReportFields(QStringList& AList) {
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
    // With a path per line the line data set answers the places.
    if (!FMulti) {
        add("SourceWarehouse", LabelCaption(this, "Label7"));
        add("SourcePosition", LabelCaption(this, "Label8"));
        add("TargetWarehouse", LabelCaption(this, "Label6"));
        add("TargetPosition", LabelCaption(this, "Label4"));
    }
    add("RMBDX", GetLangString(QStringLiteral("DXJE")));
    add("Batchs", GetLangString(QStringLiteral("Batchs")));
}

void TFrmMove::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    // A price or amount of the lines or the totals prints "***" under HidePrice, as the batch
    // amount and the amount in words do: by the operator's right when printing, whatever the
    // grid masked when the editor was opened.
    if (CurrentUser.HidePrice && IsMoneyColumn(VarName)) {
        Value = QStringLiteral("***");
        return;
    }
    if (StockHeadValue(*this, ReportHead(), Col(rkdcol::Amount), VarName, Value)) return;
    const auto is = [&](const char* AField) { return ReportFieldIs(VarName, QLatin1String(AField)); };
    if (is("Batchs")) {
        // The batches the posting took for the line the line data set stands on.
        const int no = sgVoucherDetail->Cells(0, PrintState().fRow).trimmed().toInt();
        Value = GetBatchs(*DM, EdtDjbh->text(), QStringLiteral("Move"), no);
        return;
    }
    if (FMulti) return;
    const std::pair<const char*, const QLineEdit*> places[] = {
        {"SourceWarehouse", edtSrcKF}, {"SourcePosition", edtSrcHw}, {"TargetWarehouse", edtTgtKF},
        {"TargetPosition", edtTgtHW}};
    for (const auto& [field, edit] : places)
        if (is(field)) Value = edit->text();
}

void TFrmMove::frxUserDataSetByBatchsGetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxUserDataSetByBatchsGetValue(VarName, Value);
    StockBatchValue(*this, Col(rkdcol::UnitPrice), VarName, Value);
}
