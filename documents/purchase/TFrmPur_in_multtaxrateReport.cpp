// The purchase receipt's own report fields and values: its head fields under their labels'
// captions, the linked purchase orders, the employee's name and department, the line's tax
// rate as shown and the totals with and without tax in Chinese capital figures.

#include "documents/purchase/TFrmPur_in_multtaxrate.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/inventory/StockReport.h"
#include "documents/trade/TradeReportValues.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>

// Runs the base definition first, then adds "name=caption" entries, captions coming from the
// form's labels, the grid's titles or the language texts. The names are the keys that
// frxReport1GetValue answers, so a name changed here must change in its rules too.
void TFrmPur_in_multtaxrate::DefineReportFields(QStringList& AList) {
    TTradeVoucherForm::DefineReportFields(AList);
    // The lists are compared by address, not by content. Any other list passed in, even an equal
    // copy, gets only what the base added.
    if (&AList != &PrintState().frxUserDataSet1.Aliases) return;
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    const auto label = [this](const char* AName) { return LabelCaption(this, AName); };
    const auto title = [this](int ACol) { return sgVoucherDetail->Columns()->Items(ACol)->Title()->Caption(); };
    // What a variant keeps per line the base answers as line columns by their field names.
    if (EdtPc) {
        add("lotno", label("Label6"));
        add("ProductionDate", label("Label23"));
    }
    add("PODepartment", label("Label10"));
    add("POType", label("Label21"));
    add("REPS", label("Label4"));
    // The employee's name and department have no label of their own to borrow from, so their
    // captions are language texts. Both values are later cut out of the one text in edtEE.
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add("Currency", label("lbCurrency"));
    add("ExchangeRate", label("lbExchangeRate"));
    add("CheckedOutAmount", label("Label22"));
    add("RemainAmount", label("Label19"));
    add("DiscountAmount", label("Label14"));
    add("WarehouseInDate", label("Label12"));
    add("AccountDate", label("lbAccountDate"));
    if (edtKF) {
        add("WarehouseCode", label("Label7"));
        add("PositionCode", label("Label8"));
    }
    // The caption joins the language text and the column's current title with a slash: texts "A"
    // and "B" give "RMBDX=A/B".
    add("RMBDX", GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/') + title(Col(pincol::ActualAmount)));
    add("NoTaxRMBDX", GetLangString(QStringLiteral("DXJE")) + QLatin1Char('/') + title(Col(pincol::NoTaxAmount)));
}

// The base answers first, then the rules built here are offered together with the alias list. Each
// rule reads its control only when its function is called, so building the table reads no control.
void TFrmPur_in_multtaxrate::frxReport1GetValue(const QString& VarName, QVariant& Value) {
    TTradeVoucherForm::frxReport1GetValue(VarName, Value);
    const bool hidden = CurrentUser.HidePrice != 0;
    std::vector<TTradeReportRule> rules = {
        {"PONo", [this] { return QVariant(LinkedSourceNumbers(*sgVoucherDetail, Col(pincol::PO))); }},
        {"PODepartment", [this] { return QVariant(edtDept->text()); }},
        {"POType", [this] { return QVariant(edtCglx->text()); }},
        {"REPS", [this] { return QVariant(edtEE->text()); }},
        {"EmployeeName", [this] { return QVariant(TitleItem(edtEE->text(), 1)); }},
        {"DeaprtmentName", [this] { return QVariant(TitleItem(edtEE->text(), 2)); }},
        {"Currency", [this] { return QVariant(edtCurrency->text()); }},
        {"ExchangeRate", [this] { return QVariant(edtExchangeRate->text()); }},
        {"CheckedOutAmount", [this] { return QVariant(lbCheckedOutAmount->text()); }},
        {"RemainAmount", [this] { return QVariant(lbRemainAmount->text()); }},
        {"DiscountAmount", [this] { return QVariant(lbDiscountAmount->text()); }},
        {"WarehouseInDate",
         [this] {
             // The time is put on 30 December 1899, day zero of Delphi's TDateTime, so the second
             // argument stands for a time of day alone.
             return QVariant(
                 CombineDateTime(dtpDate->dateTime(), QDateTime(QDate(1899, 12, 30), dtpTime->time())));
         }},
        {"AccountDate", [this] { return QVariant(QLocale().toString(dtpAccountDate->date(), QLocale::ShortFormat)); }},
        {"RMBDX", [this, hidden] { return CapitalAmount(*sgTotal, Col(pincol::ActualAmount), hidden); }},
        {"NoTaxRMBDX", [this, hidden] { return CapitalAmount(*sgTotal, Col(pincol::NoTaxAmount), hidden); }},
    };
    // The rules the variants drop, in the receipt's order: the tax rate as shown (the plain
    // receipt only), the head's place and the head's lot.
    auto at = rules.begin() + 6;
    // The offset 6 skips the six rules from PONo to DeaprtmentName, so TaxRate lands just before
    // Currency. A rule added or removed among those six must change the offset.
    if (Member.Shift == 0)
        at = rules.insert(at, {"TaxRate",
                               [this] {
                                   // The print row can lie beyond the grid's last row; the value
                                   // is then an empty text instead of a cell read out of range.
                                   const int row = PrintState().fRow;
                                   return QVariant(row < sgVoucherDetail->RowCount()
                                                       ? sgVoucherDetail->Cells(pincol::TaxRate, row)
                                                       : QString());
                               }}) + 1;
    // Taken anew from the end because an insert invalidates older iterators. Two back is RMBDX
    // whether or not TaxRate went in, so what follows lands ahead of both capital amounts.
    at = rules.end() - 2;
    if (edtKF) {
        // Each insert returns the new rule's position, and adding 1 steps past it. This keeps
        // WarehouseCode, PositionCode, lotno and ProductionDate in that order.
        at = rules.insert(at, {"WarehouseCode", [this] { return QVariant(edtKF->text()); }}) + 1;
        at = rules.insert(at, {"PositionCode", [this] { return QVariant(edtHw->text()); }}) + 1;
    }
    if (EdtPc) {
        at = rules.insert(at, {"lotno", [this] { return QVariant(EdtPc->text()); }}) + 1;
        rules.insert(at, {"ProductionDate", [this] {
                              // The date box holds a date even while the check box is off, so an
                              // unchecked box must answer with an empty text.
                              return QVariant(chkProDate->isChecked()
                                                  ? QLocale().toString(dtpProDate->date(), QLocale::ShortFormat)
                                                  : QString());
                          }});
    }
    AnswerTradeReportValue(PrintState().frxUserDataSet1.Aliases, VarName, rules, Value);
}
