#include "documents/framework/ListPrintRows.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/FloatText.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/DataSet.h"

#include <cmath>

using tarvik::data::TFieldType;

namespace {
// What a grid shows in place of a text hidden in one row.
const QString kRowMask = QStringLiteral("***");
} // namespace

TListPrintRows::TListPrintRows(TBaseDataForm& AForm) : FForm(AForm), FDataSet(*AForm.DataSource1()) {
    FHasTotals = !AForm.sgTotal->isHidden();
    if (!FHasTotals) return;
    for (int c = 0; c < AForm.sgTotal->ColCount(); ++c) FTotals << AForm.sgTotal->Cells(c, 0);
}

void TListPrintRows::First() {
    FDataSet.First();
    FPlace = FDataSet.Eof() ? AfterRows() : TPlace::Rows;
}

void TListPrintRows::Next() {
    if (FPlace == TPlace::Rows) {
        FDataSet.Next();
        if (FDataSet.Eof()) FPlace = AfterRows();
    } else {
        FPlace = TPlace::End;
    }
}

void TListPrintRows::Prior() {
    if (FPlace == TPlace::End && FHasTotals) {
        FPlace = TPlace::Totals;
    } else if (FPlace == TPlace::Totals) {
        FPlace = TPlace::Rows;  // back on the last row, where the data set still stands
    } else {
        FDataSet.Prior();
        FPlace = TPlace::Rows;
    }
}

bool TListPrintRows::Eof() const { return FPlace == TPlace::End; }

QStringList TListPrintRows::FieldNames() const {
    QStringList names;
    for (int i = 0; i < FDataSet.FieldCount(); ++i) names << FDataSet.Fields(i).FieldName();
    return names;
}

QVariant TListPrintRows::FieldValue(const QString& fieldName) const {
    TField* field = FDataSet.FindField(fieldName);
    return field ? Value(*field) : QVariant();
}

QString TListPrintRows::TotalText(int AColumn) const {
    return AColumn >= 0 && AColumn < FTotals.size() ? FTotals.at(AColumn) : QString();
}

QVariant TListPrintRows::Value(TField& AField) const {
    if (FForm.IsMaskedField(AField)) return TBaseDataForm::MaskText;
    if (!OnTotals()) {
        if (FDataSet.IsEmpty()) return {};
        // A text the statement leaves empty for the window to fill (a department's name from
        // the data module, a quantity in units) prints as the grid shows it; so does a text the
        // grid hides from this operator in this row alone (an encrypted item's name, another
        // owner's customer), which would otherwise print in clear.
        if (AField.DataType() == TFieldType::String) {
            const QString shown = AField.DisplayText();
            if (AField.AsString().isEmpty() || shown == kRowMask) return shown;
        }
        return AField.Value();
    }
    // The totals record: a numeric field holds the cell's number, any other field its text.
    const QString text = TotalText(FForm.DBGrid1->ToColIdx(AField.FieldName()));
    if (text.isEmpty()) return {};
    switch (AField.DataType()) {
    case TFieldType::Integer:
        return static_cast<qint64>(std::llround(StringToFloatDefSkipping(text, 0)));
    case TFieldType::Float:
        return StringToFloatDefSkipping(text, 0);
    default:
        return text;
    }
}

const RecWZ& TListPrintRows::GoodsInfo() {
    static const RecWZ kNoGoods;
    const TField* partNumber = FDataSet.FindField(QStringLiteral("PartNumber"));
    if (FPlace != TPlace::Rows || !partNumber || FDataSet.IsEmpty() || !DM) return kNoGoods;
    const QString code = partNumber->AsString();
    if (!FGoodsLoaded || code != FGoodsPartNumber) {
        IsValidPartNumber(*DM, code, FGoods);
        FGoodsPartNumber = code;
        FGoodsLoaded = true;
    }
    return FGoods;
}
