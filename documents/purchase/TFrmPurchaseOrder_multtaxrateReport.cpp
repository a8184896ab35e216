// The purchase order's own report fields and values: its head fields under their labels'
// captions, the employee's name and department, and the totals with and without tax in
// Chinese capital figures.

#include "documents/purchase/TFrmPurchaseOrder_multtaxrate.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

// The base form adds its own fields first. The names added here are the ones the rules in
// frxReport1GetValue answer, fifteen on each side, so a field added, renamed or dropped must
// change in both places.
void TFrmPurchaseOrder_multtaxrate::DefineReportFields(QStringList& AList) {
    TTradeVoucherForm::DefineReportFields(AList);
    // The lists are compared by address, not by content: only the alias list of frxUserDataSet1
    // itself gets the order's fields, and a call with another list ends with what the base added.
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    const auto label = [this](const char* AName) { return LabelCaption(this, AName); };
    const auto title = [this](int ACol) { return sgVoucherDetail->Columns()->Items(ACol)->Title()->Caption(); };
    add("ContractNo", label("Label19"));
    add("PODate", label("Label12"));
    add("ArrivalsDate", label("Label8"));
    add("PODepartment", label("Label10"));
    add("POType", label("Label11"));
    add("DispatchType", label("Label6"));
    add("ArrivalsAddr", label("Label13"));
    add("PayType", label("Label7"));
    add("REPS", label("Label4"));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("Currency", label("lbCurrency"));
    add("ExchangeRate", label("lbExchangeRate"));
    // The caption is made of two texts, the one for DXJE and the grid title of column 24, joined
    // by a slash; the line below does the same with column 22.
    add("RMBDX", GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/') + title(pocol::ActualAmount));
    add("NoTaxRMBDX", GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/') + title(pocol::NoTaxAmount));
}

// The base form answers first, so Value may already be set when the order's rules are tried.
void TFrmPurchaseOrder_multtaxrate::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxReport1GetValue(VarName, Value);
    // Only the two totals in words look at this flag. They are purchase amounts, so HidePrice
    // alone decides, without HideSellingPrice.
    const bool hidden = CurrentUser.HidePrice != 0;
    // The time picker's time is put on 30 December 1899, day zero of Delphi date-times, so that it
    // carries a time of day and no date of its own: 14:30 goes in as day zero, 14:30.
    const auto joined = [](const QDateEdit* ADate, const QTimeEdit* ATime) {
        return QVariant(CombineDateTime(ADate->dateTime(), QDateTime(QDate(1899, 12, 30), ATime->time())));
    };
    // Building the table reads no edit; each text is fetched when its rule is called, so the
    // report gets what the form shows at that moment.
    const std::vector<TTradeReportRule> rules = {
        {"ContractNo", [this] { return QVariant(EdtHtbh->text()); }},
        {"PODate", [this, joined] { return joined(dtpOrderDate, dtpOrderTime); }},
        {"ArrivalsDate", [this, joined] { return joined(dtpArriveDate, dtpArriveTime); }},
        {"PODepartment", [this] { return QVariant(edtDept->text()); }},
        {"POType", [this] { return QVariant(edtCglx->text()); }},
        {"DispatchType", [this] { return QVariant(edtFyfs->text()); }},
        {"ArrivalsAddr", [this] { return QVariant(EdtDhdz->currentText()); }},
        {"PayType", [this] { return QVariant(edtZffs->text()); }},
        {"REPS", [this] { return QVariant(edtEE->text()); }},
        {"EmployeeName", [this] { return QVariant(TitleItem(edtEE->text(), 1)); }},
        {"DeaprtmentName", [this] { return QVariant(TitleItem(edtEE->text(), 2)); }},
        {"Currency", [this] { return QVariant(edtCurrency->text()); }},
        {"ExchangeRate", [this] { return QVariant(edtExchangeRate->text()); }},
        {"RMBDX", [this, hidden] { return CapitalAmount(*sgTotal, pocol::ActualAmount, hidden); }},
        {"NoTaxRMBDX", [this, hidden] { return CapitalAmount(*sgTotal, pocol::NoTaxAmount, hidden); }},
    };
    AnswerTradeReportValue(PrintState().frxUserDataSet1.Aliases, VarName, rules, Value);
}
