/*
 * Answers a template's request for a value by name. GetValue tries the goods' spare texts, the
 * goods prices, the photograph and the grid columns in that order, and finally asks the window.
 * The record is whichever one the shared TListPrintRows stands on, so the same name gives
 * different values as the report steps through the rows. Masking is applied on the way out, for
 * prices here by the operator's rights and for columns through TListPrintRows::Value.
 * TotalGetValue and TotalFields work from the totals texts instead and do not depend on the
 * current record.
 */
#include "documents/framework/ListReportValues.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "datamodule/files/Photograph.h"
#include "documents/framework/ListPrintRows.h"
#include "foundation/controls/TDBGridColumn.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"

#include <iterator>

using tarvik::data::TField;
using tarvik::data::TFieldType;

namespace {

// Goods prices a template may read, and the right that masks each of them.
struct TGoodsPrice {
    const char* Name;
    double RecWZ::*Price;
    quint8 RecUSER::*Hidden;
};
// GetValue walks this table, so a further price needs only a row here for its value and mask, plus
// its line in ListReportFields to be offered to templates.
const TGoodsPrice kGoodsPrices[] = {
    {"Item_UnitPrice", &RecWZ::UnitPrice, &RecUSER::HidePrice},
    {"Item_ProcessingPrice", &RecWZ::ProcessingPrice, &RecUSER::HidePrice},
    {"Item_BOMCostPrice", &RecWZ::BOMCostPrice, &RecUSER::HidePrice},
    {"Item_SellingPrice", &RecWZ::SellingPrice, &RecUSER::HideSellingPrice},
    {"Item_FCPrice", &RecWZ::FCPrice, &RecUSER::HideSellingPrice},
};

// The goods' spare texts, Item_Reserved0 to Item_Reserved9.
const QString RecWZ::*const kReserved[] = {&RecWZ::Reserved0, &RecWZ::Reserved1, &RecWZ::Reserved2,
                                           &RecWZ::Reserved3, &RecWZ::Reserved4, &RecWZ::Reserved5,
                                           &RecWZ::Reserved6, &RecWZ::Reserved7, &RecWZ::Reserved8,
                                           &RecWZ::Reserved9};

// What goods prices print as for an operator without the right to see them.
const QString kHiddenPrice = QStringLiteral("***");

bool IsNumeric(const TField& AField) {
    return AField.DataType() == TFieldType::Integer || AField.DataType() == TFieldType::Float;
}

} // namespace

TListReportValues::TListReportValues(TBaseDataForm& AForm, TListPrintRows& ARows, QStringList AFields)
    : FForm(AForm), FRows(ARows), FFields(std::move(AFields)) {}

bool TListReportValues::Names(const QString& AVarName, const QString& AName) const {
    return TBaseDataForm::ReportVarNames(AVarName, AName, FFields);
}

// The leftmost match wins, and field name and title are tried together for each column. A title in
// column 1 therefore beats an equal field name in column 4.
int TListReportValues::ColumnOf(const QString& AVarName) const {
    for (int i = 0; i < FForm.DBGrid1->ColumnCount(); ++i) {
        const TDBGridColumn* c = FForm.DBGrid1->Columns(i);
        if (c->FieldName().compare(AVarName, Qt::CaseInsensitive) == 0 ||
            c->TitleCaption().compare(AVarName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TListReportValues::PhotoFile() {
    const tarvik::data::TDataSet& ds = FRows.DataSet();
    // The totals record and the end have no item of their own, though the data set may still stand
    // on the last row; without this check that row's photo would print again.
    if (!DM || FRows.OnTotals() || FRows.Eof() || ds.IsEmpty()) return {};
    // Goods lists show the goods item's photo, staff lists the employee's.
    QString file;
    // A list with both fields shows the goods photo, because WorkingNO is looked for only when
    // PartNumber is missing.
    if (const TField* partNumber = ds.FindField(QStringLiteral("PartNumber")))
        LoadPhotograph(QStringLiteral("wz"), QStringLiteral("PartNumber"), partNumber->AsString(), {}, {}, nullptr,
                       file);
    else if (const TField* workingNo = ds.FindField(QStringLiteral("WorkingNO")))
        LoadPhotograph(QStringLiteral("person"), QStringLiteral("WorkingNO"), workingNo->AsString(), {}, {}, nullptr,
                       file);
    return file;
}

void TListReportValues::GetValue(const QString& VarName, QVariant& Value) {
    // The goods names come before the columns, so a grid column whose field or title equals one of
    // them is not reached through this method.
    for (int r = 0; r < static_cast<int>(std::size(kReserved)); ++r) {
        if (!Names(VarName, QStringLiteral("Item_Reserved%1").arg(r))) continue;
        Value = FRows.GoodsInfo().*kReserved[r];
        return;
    }
    for (const TGoodsPrice& price : kGoodsPrices) {
        if (!Names(VarName, QLatin1String(price.Name))) continue;
        // The right is checked before the goods record is fetched, so a hidden price costs no
        // lookup and prints as the mask on the totals record too.
        if (CurrentUser.*price.Hidden) Value = kHiddenPrice;
        else Value = FRows.GoodsInfo().*price.Price;
        return;
    }
    if (Names(VarName, QStringLiteral("Photograph"))) {
        Value = PhotoFile();
        return;
    }
    const int column = ColumnOf(VarName);
    if (column < 0) {
        // Then the window's own variables (a report window's range and state).
        FForm.frxReport1GetValue(VarName, FFields, Value);
        return;
    }
    // Reading through FRows rather than from the field brings in the mask and, on the totals
    // record, the totals cell. A column with no field in the data set leaves Value as it was.
    if (TField* field = FRows.DataSet().FindField(FForm.DBGrid1->Columns(column)->FieldName()))
        Value = FRows.Value(*field);
}

void TListReportValues::TotalGetValue(const QString& VarName, QVariant& Value) const {
    const int column = ColumnOf(VarName);
    if (column < 0) return;
    // A column the operator may not see keeps its mask on the totals line too.
    TField* field = FRows.DataSet().FindField(FForm.DBGrid1->Columns(column)->FieldName());
    // A column without a field in the data set cannot be checked for a mask and gives its totals
    // text as it stands.
    Value = field && FForm.IsMaskedField(*field) ? TBaseDataForm::MaskText : FRows.TotalText(column);
}

QStringList TListReportValues::TotalFields() const {
    QStringList names;
    for (int i = 0; i < FForm.DBGrid1->ColumnCount(); ++i) {
        const QString name = FForm.DBGrid1->Columns(i)->FieldName();
        const TField* field = FRows.DataSet().FindField(name);
        // A text column is left out even when its totals cell is filled, for example with a
        // caption such as "Total".
        if (field && IsNumeric(*field) && !FRows.TotalText(i).isEmpty()) names << name;
    }
    return names;
}
