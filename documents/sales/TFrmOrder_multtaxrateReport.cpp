// The sales order's own report fields and values: its head fields under their labels'
// captions, the delivery address split into its parts, the employee's name and department, the
// order and delivery dates as date-time values and the totals in Chinese capital figures.

#include "documents/sales/TFrmOrder_multtaxrate.h"

#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "documents/sales/SalesEditing.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

void TFrmOrder_multtaxrate::DefineReportFields(QStringList& AList) {
    TTradeVoucherForm::DefineReportFields(AList);
    // Compares addresses, not contents: only the list that belongs to frxUserDataSet1 gets the
    // order's fields. Another list keeps just what the base added.
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    // Each entry has the form name=caption. With the label's initial text the first one is
    // ContractNo=合同编号.
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    const auto label = [this](const char* AName) { return LabelCaption(this, AName); };
    add("ContractNo", label("Label19"));
    add("REPS", label("Label10"));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("SaleType", label("Label11"));
    add("DeliveryType", label("Label8"));
    add("PayType", label("Label7"));
    add("ShipType", label("Label6"));
    add("ArrivalsAddr", label("Label13"));
    // Adds the fields for the parts of the address right after the whole one, under the same
    // label's caption.
    AddContactPartAliases(AList, label("Label13"));
    add("OrderDate", label("Label12"));
    add("DeliveryDate", label("Label4"));
    add("Currency", label("lbCurrency"));
    add("ExchangeRate", label("lbExchangeRate"));
    AddAmountInWordsAliases(AList, *sgVoucherDetail);
}

// The base runs first, and Value then goes on to the order's own rules. The rule names repeat
// those announced in DefineReportFields, so a field renamed in one place must be renamed in the
// other.
void TFrmOrder_multtaxrate::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxReport1GetValue(VarName, Value);
    // Each rule is a function that reads its widget when called, so a printed value is what the
    // form holds at that moment, including edits not yet saved.
    std::vector<TTradeReportRule> rules = {
        {"ContractNo", [this] { return QVariant(EdtHtbh->text()); }},
        {"REPS", [this] { return QVariant(edtEE->text()); }},
        {"SaleType", [this] { return QVariant(edtXsfs->text()); }},
        {"DeliveryType", [this] { return QVariant(edtThfs->text()); }},
        {"PayType", [this] { return QVariant(edtZffs->text()); }},
        {"ShipType", [this] { return QVariant(edtFyfs->text()); }},
        {"ArrivalsAddr", [this] { return QVariant(EdtDhdz->currentText()); }},
        {"OrderDate", [this] { return PickerDateTime(dtpOrderDate, dtpOrderTime); }},
        {"DeliveryDate", [this] { return PickerDateTime(dtpDeliveryDate, dtpDeliveryTime); }},
        {"Currency", [this] { return QVariant(edtCurrency->text()); }},
        {"ExchangeRate", [this] { return QVariant(edtExchangeRate->text()); }},
    };
    // Hands over functions for the address and employee texts and the totals grid itself, the
    // sources of the split address, the employee's name and department and the amounts in words.
    AppendSalesReportRules(
        rules, [this] { return EdtDhdz->currentText(); }, [this] { return edtEE->text(); }, *sgTotal);
    AnswerTradeReportValue(PrintState().frxUserDataSet1.Aliases, VarName, rules, Value);
}
