// The stock-in's own report fields and values: the stocker with his name and department, the
// way of stock-in, the date, lot, production date, warehouse and position of the head, and the
// total amount in Chinese capital figures.

#include "documents/inventory/TFrmIN.h"

#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockReport.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>

namespace {

TStockReportHead Head(const TFrmIN& AForm) {
    return {"StockerNO", "lbEE", AForm.edtEE, "WayOfStock", "lbRkfs", AForm.edtRkfs,
            "WarehouseInDate", "lbDate", AForm.dtpDate, AForm.dtpTime};
}

} // namespace

void TFrmIN::DefineReportFields(QStringList& AList) {
    TBaseVoucherForm::DefineReportFields(AList);
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    AddStockHeadFields(*this, Head(*this), AList);
    // Lot and place are head values only where the head carries them; otherwise the line
    // data set answers them per line.
    if (EdtPc) {
        add("lotNO", LabelCaption(this, "lbPc"));
        add("ProductionDate", LabelCaption(this, "lbProDate"));
    }
    if (edtKF) {
        add("WarehouseCode", LabelCaption(this, "lbKF"));
        add("PositionCode", LabelCaption(this, "lbHw"));
    }
    add("RMBDX", GetLangString(QStringLiteral("DXJE")));
}

void TFrmIN::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    if (StockHeadValue(*this, Head(*this), Col(rkdcol::Amount), VarName, Value)) return;
    const auto is = [&](const char* AField) { return ReportFieldIs(VarName, QLatin1String(AField)); };
    if (EdtPc && is("lotNO")) Value = EdtPc->text();
    else if (EdtPc && is("ProductionDate")) Value = QLocale().toString(dtpProDate->date(), QLocale::ShortFormat);
    else if (edtKF && is("WarehouseCode")) Value = edtKF->text();
    else if (edtKF && is("PositionCode")) Value = edtHw->text();
}
