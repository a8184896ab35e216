// The transfer's own report fields and values: the transferrer with his name and department,
// the way and date of the transfer, the head's source and target, the total amount in Chinese
// capital figures, the batches the posting took for each line, and the amount of each batch.

#include "documents/inventory/TFrmMove.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QLineEdit>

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
