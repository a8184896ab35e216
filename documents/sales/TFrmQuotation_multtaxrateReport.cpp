// The quotation's own report fields and values: its head fields under their labels' captions,
// the contact line split into its parts, the employee's name and department, and the totals
// with and without tax in Chinese capital figures.

#include "documents/sales/TFrmQuotation_multtaxrate.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

void TFrmQuotation_multtaxrate::DefineReportFields(QStringList& AList) {
    TTradeVoucherForm::DefineReportFields(AList);
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    const auto label = [this](const char* AName) { return LabelCaption(this, AName); };
    const auto title = [this](int ACol) { return sgVoucherDetail->Columns()->Items(ACol)->Title()->Caption(); };
    add("QuotationDate", label("Label12"));
    add("WayOfSale", label("lbWayOfSale"));
    add("ShipType", label("lbShipType"));
    add("PayType", label("lbPayType"));
    add("DeliveryTerm", label("lbDeliveryTerm"));
    add("QuotationContact", label("lbQuotationContact"));
    // The parts of the contact line under the customer list's column titles.
    const std::pair<const char*, int> parts[] = {{"A_Contact", 2}, {"A_Address", 6}, {"A_Mobile", 3}, {"A_Tel", 4}};
    for (const auto& [name, column] : parts)
        add(name, label("lbQuotationContact") + QLatin1Char('/') +
                      ReadLangString(QStringLiteral("FrmGfdw"),
                                     QStringLiteral("DBGrid1.Columns[%1].Title.Caption").arg(column), QString()));
    add("REPS", label("Label10"));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("Currency", label("lbCurrency"));
    add("ExchangeRate", label("lbExchangeRate"));
    add("RMBDX", GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/') + title(quotcol::ActualAmount));
    add("NoTaxRMBDX", GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/') + title(quotcol::NoTaxAmount));
}

void TFrmQuotation_multtaxrate::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxReport1GetValue(VarName, Value);
    // The totals in words are selling amounts: hidden from an operator who may see neither
    // purchase nor selling prices.
    const bool hidden = CurrentUser.HidePrice != 0 || CurrentUser.HideSellingPrice != 0;
    const auto contact = [this](int AIndex) { return QVariant(TitleItem(EdtQuotationContact->currentText(), AIndex)); };
    const std::vector<TTradeReportRule> rules = {
        {"QuotationDate",
         [this] {
             return QVariant(CombineDateTime(dtpDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpTime->time())));
         }},
        {"WayOfSale", [this] { return QVariant(edtXsfs->text()); }},
        {"ShipType", [this] { return QVariant(edtFyfs->text()); }},
        {"PayType", [this] { return QVariant(edtZffs->text()); }},
        {"DeliveryTerm", [this] { return QVariant(edtDeliveryTerm->currentText()); }},
        {"QuotationContact", [this] { return QVariant(EdtQuotationContact->currentText()); }},
        {"A_Contact", [contact] { return contact(0); }},
        {"A_Address", [contact] { return contact(1); }},
        {"A_Mobile", [contact] { return contact(2); }},
        {"A_Tel", [contact] { return contact(3); }},
        {"A_EMail", [contact] { return contact(4); }},
        {"REPS", [this] { return QVariant(edtEE->text()); }},
        {"EmployeeName", [this] { return QVariant(TitleItem(edtEE->text(), 1)); }},
        {"DeaprtmentName", [this] { return QVariant(TitleItem(edtEE->text(), 2)); }},
        {"Currency", [this] { return QVariant(edtCurrency->text()); }},
        {"ExchangeRate", [this] { return QVariant(edtExchangeRate->text()); }},
        {"RMBDX", [this, hidden] { return CapitalAmount(*sgTotal, quotcol::ActualAmount, hidden); }},
        {"NoTaxRMBDX", [this, hidden] { return CapitalAmount(*sgTotal, quotcol::NoTaxAmount, hidden); }},
    };
    AnswerTradeReportValue(PrintState().frxUserDataSet1.Aliases, VarName, rules, Value);
}
