// The production order's report fields and values: department, production date and type,
// parent order, the goods' foreign-currency and selling prices, and the total in capital figures.

#include "documents/inventory/TFrmPROD.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/AmountWords.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/StockReport.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

// Stands in for the two goods prices and the amount in words when the current user's HidePrice is
// set.
const QString kMask = QStringLiteral("***");

} // namespace

// Adds the order's own fields after the base ones, as name=caption pairs. The list is compared by
// address, so only the Aliases list of frxUserDataSet1 receives them; a call with another list
// ends with the base fields.
void TFrmPROD::DefineReportFields(QStringList& AList) {
    TBaseVoucherForm::DefineReportFields(AList);
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    add("FCPrice", ReadLangString(QStringLiteral("FrmWzInput"), QStringLiteral("lbFCPrice.Caption"), QString()));
    add("SellingPrice", ReadLangString(QStringLiteral("strings"), QStringLiteral("SellingPrice"), QString()));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("OrderDate", LabelCaption(this, "Label12"));
    add("PRODType", LabelCaption(this, "Label8"));
    add("PVoucherNO", LabelCaption(this, "lbPVoucherNo"));
    add("RMBDX", GetLangString(QStringLiteral("DXJE")));
}

// The base form answers first and the chain below replaces its value, so a name matched by no
// branch keeps the base answer. The names added in DefineReportFields are matched here by the same
// spelling, so the two methods must change together. PRODDept and WayOfProduction give the same
// texts as DeaprtmentName and PRODType. The order time is carried on 30 December 1899, day zero of
// Delphi's dates, which leaves the day to the date box.
void TFrmPROD::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TBaseVoucherForm::frxReport1GetValue(VarName, Value);
    const auto is = [&](const char* AField) { return ReportFieldIs(VarName, QLatin1String(AField)); };
    const bool hide = CurrentUser.HidePrice != 0;
    if (is("DeaprtmentName") || is("PRODDept"))
        Value = edtDept->text();
    else if (is("OrderDate"))
        Value = CombineDateTime(dtpOrderDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpOrderTime->time()));
    else if (is("PVoucherNO"))
        Value = edtPDjbh->text();
    else if (is("PRODType") || is("WayOfProduction"))
        Value = edtsclx->text();
    else if (is("FCPrice"))
        Value = hide ? QVariant(kMask) : QVariant(PrintState().GoodsInfo.FCPrice);
    else if (is("SellingPrice"))
        Value = hide ? QVariant(kMask) : QVariant(PrintState().GoodsInfo.SellingPrice);
    else if (is("RMBDX"))
        Value = hide ? kMask : AmountInInterfaceWords(sgTotal->GetFloatValue(rkdcol::Amount, 0));
}
