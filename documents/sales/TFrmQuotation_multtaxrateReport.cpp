// The quotation's own report fields and values: its head fields under their labels' captions,
// the contact line split into its parts, the employee's name and department, and the totals
// with and without tax in Chinese capital figures.

#include "documents/sales/TFrmQuotation_multtaxrate.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "documents/sales/SalesEditing.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

// The base adds its aliases to whichever list it is given. The quotation's own go only into the
// list of frxUserDataSet1, recognised by its address, so a call for a different list ends after
// the base's part.
void TFrmQuotation_multtaxrate::DefineReportFields(QStringList& AList) {
    TTradeVoucherForm::DefineReportFields(AList);
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        // An alias is "name=caption", and the name must match a rule name in frxReport1GetValue.
        // The two-argument arg() fills both places in one pass, so a caption that contains "%1"
        // stays as it is.
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    const auto label = [this](const char* AName) { return LabelCaption(this, AName); };
    add("QuotationDate", label("Label12"));
    add("WayOfSale", label("lbWayOfSale"));
    add("ShipType", label("lbShipType"));
    add("PayType", label("lbPayType"));
    add("DeliveryTerm", label("lbDeliveryTerm"));
    add("QuotationContact", label("lbQuotationContact"));
    AddContactPartAliases(AList, label("lbQuotationContact"));
    add("REPS", label("Label10"));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("Currency", label("lbCurrency"));
    add("ExchangeRate", label("lbExchangeRate"));
    AddAmountInWordsAliases(AList, *sgVoucherDetail);
}

// The base handles the value first, then the same Value goes through the quotation's own rules.
// The rules are lambdas, so building the list reads no control; a control is read when its rule is
// called.
void TFrmQuotation_multtaxrate::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxReport1GetValue(VarName, Value);
    std::vector<TTradeReportRule> rules = {
        {"QuotationDate", [this] { return PickerDateTime(dtpDate, dtpTime); }},
        {"WayOfSale", [this] { return QVariant(edtXsfs->text()); }},
        {"ShipType", [this] { return QVariant(edtFyfs->text()); }},
        {"PayType", [this] { return QVariant(edtZffs->text()); }},
        {"DeliveryTerm", [this] { return QVariant(edtDeliveryTerm->currentText()); }},
        {"QuotationContact", [this] { return QVariant(EdtQuotationContact->currentText()); }},
        {"REPS", [this] { return QVariant(edtEE->text()); }},
        {"Currency", [this] { return QVariant(edtCurrency->text()); }},
        {"ExchangeRate", [this] { return QVariant(edtExchangeRate->text()); }},
    };
    // This must come before AnswerTradeReportValue, which receives the finished list. The two
    // texts are passed as functions too, and the amounts come from the total grid, not from a new
    // sum over the lines.
    AppendSalesReportRules(
        rules, [this] { return EdtQuotationContact->currentText(); }, [this] { return edtEE->text(); }, *sgTotal);
    AnswerTradeReportValue(PrintState().frxUserDataSet1.Aliases, VarName, rules, Value);
}
