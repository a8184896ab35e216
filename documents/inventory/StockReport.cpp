/*
 * Supplies the report with the fields and values that stock editors have in common. The two field
 * functions build alias lists of the form "name=caption", and the two value functions answer a
 * name while the report prints. Head values are read from the editor's controls at that moment,
 * while batch values come from the current batch and the line it belongs to. Prices and amounts
 * worked out here give way to "***" when CurrentUser.HidePrice is set.
 */
#include "documents/inventory/StockReport.h"

#include "datamodule/RecUSER.h"
#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/common/DateGuid.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

QString LabelCaption(const QWidget* AForm, const char* AName) {
    const auto* l = AForm->findChild<QLabel*>(QString::fromLatin1(AName));
    return l ? l->text() : QString();
}

void AddStockHeadFields(const QWidget& AForm, const TStockReportHead& AHead, QStringList& AList) {
    const auto add = [&AList](const char* AName, const QString& ACaption) {
        AList << QStringLiteral("%1=%2").arg(QLatin1String(AName), ACaption);
    };
    add(AHead.PersonField, LabelCaption(&AForm, AHead.PersonLabel));
    add("EmployeeName", GetLangString(QStringLiteral("yg")));
    // The spelling is the one templates use.
    add("DeaprtmentName", GetLangString(QStringLiteral("bm")));
    add(AHead.WayField, LabelCaption(&AForm, AHead.WayLabel));
    add(AHead.DateField, LabelCaption(&AForm, AHead.DateLabel));
}

// Value is set only when a name matches; on false it is untouched, so the caller can go on looking
// elsewhere.
bool StockHeadValue(TBaseVoucherForm& AForm, const TStockReportHead& AHead, int AAmountCol, const QString& VarName,
                    QVariant& Value) {
    const auto is = [&](const char* AField) { return AForm.ReportFieldIs(VarName, QLatin1String(AField)); };
    // A text "017 - Smith - Stores" splits into number, name and department, so value(1) is
    // "Smith" and value(2) is "Stores". With fewer parts value() gives an empty text instead of
    // failing.
    const QStringList person = AHead.Person->text().split(QStringLiteral(" - "));
    if (is(AHead.PersonField)) Value = AHead.Person->text();
    else if (is("EmployeeName")) Value = person.value(1);
    else if (is("DeaprtmentName")) Value = person.value(2);
    else if (is(AHead.WayField)) Value = AHead.Way->text();
    else if (is(AHead.DateField))
        Value = CombineDateTime(AHead.Date->dateTime(), QDateTime(QDate(1899, 12, 30), AHead.Time->time()));
    else if (is("RMBDX"))
        Value = CurrentUser.HidePrice ? QStringLiteral("***")
                                      : AmountInInterfaceWords(AForm.sgTotal->GetFloatValue(AAmountCol, 0));
    else
        return false;
    return true;
}

void DefineStockBatchFields(TBaseVoucherForm& AForm, QStringList& AList) {
    // This assignment replaces whatever the list held, so it must come before the two batch fields
    // are added.
    AList = AForm.PrintState().frxUserDataSet1.Aliases;
    const auto title = [](int ACol) {
        return ReadLangString(QStringLiteral("FrmRkdgl"), QStringLiteral("DBGridDetail.Columns[%1].Title.Caption").arg(ACol),
                              QString());
    };
    AList << QStringLiteral("lotNO=") + title(1) << QStringLiteral("ProductionDate=") + title(2);
}

void StockBatchValue(TBaseVoucherForm& AForm, int AUnitPriceCol, const QString& VarName, QVariant& Value) {
    TVoucherPrint& p = AForm.PrintState();
    const TRecBatch* b = p.Batchs.Current();
    // Current() may be null, and then the amount is left to the fallback below. The price is read
    // from the grid row p.fRow, the line being printed.
    if (b && ReportNameIs(p.frxUserDataSetByBatchs.Aliases, VarName, QStringLiteral("Amount")))
        Value = CurrentUser.HidePrice
                    ? QStringLiteral("***")
                    : TBaseVoucherForm::FormatAmount(b->Quantity *
                                                     AForm.sgVoucherDetail->GetFloatValue(AUnitPriceCol, p.fRow));
    // Only a null or empty value is passed on. "***" counts as an answer, so a hidden amount is
    // not replaced by the line's own value.
    if (Value.isNull() || Value.toString().isEmpty()) AForm.frxReport1GetValue(VarName, Value);
}
