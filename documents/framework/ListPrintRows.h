#pragma once
// The records a list window prints: the rows of the window's data set and, while the totals
// row is shown, one more record holding the totals. The totals record lives here only, never
// in the window's data set: it is always the last record whatever the list's order or
// filters, and nothing of it remains in the grid after printing.

#include "foundation/common/MasterRecords.h"
#include "platform/report/BoundDataSet.h"

#include <QString>

class TBaseDataForm;
namespace tarvik::data {
class TDataSet;
class TField;
} // namespace tarvik::data

class TListPrintRows : public tarvik::report::RowSource {
public:
    using TField = tarvik::data::TField;

    // Reads the totals row as it stands now (when it is shown).
    explicit TListPrintRows(TBaseDataForm& AForm);

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    QStringList FieldNames() const override;
    QVariant FieldValue(const QString& fieldName) const override;

    bool OnTotals() const { return FPlace == TPlace::Totals; }
    tarvik::data::TDataSet& DataSet() const { return FDataSet; }
    // What a template reads for a field on the current record: the mask for a field the
    // operator may not see, the totals cell's value on the totals record.
    QVariant Value(TField& AField) const;
    // The text of the totals cell under grid column AColumn (empty while the row is hidden).
    QString TotalText(int AColumn) const;
    // The goods record of the current row's part number; empty on the totals record, for a
    // list without a part number column and without a data module.
    const RecWZ& GoodsInfo();

private:
    enum class TPlace { Rows, Totals, End };
    TPlace AfterRows() const { return FHasTotals ? TPlace::Totals : TPlace::End; }

    TBaseDataForm& FForm;
    tarvik::data::TDataSet& FDataSet;
    QStringList FTotals;  // the totals cells by grid column
    bool FHasTotals = false;
    TPlace FPlace = TPlace::Rows;
    RecWZ FGoods;
    QString FGoodsPartNumber;
    bool FGoodsLoaded = false;
};
