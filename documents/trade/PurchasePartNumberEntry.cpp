/*
 * Completes the grid line whose part number cell has just been entered. A table keyed by form
 * class tells where the place is written, whether lot cells carry over and which stock is shown,
 * so the editors share one routine. The number is validated first, then the place and the goods'
 * cells are written, and only then is the row copied for the tax, quantity, price and amount step,
 * which therefore sees both. The stock figure comes last before the totals, because it reads the
 * place chosen earlier.
 */
#include "documents/trade/PurchasePartNumberEntry.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "documents/trade/TDMTradeLineLookups.h"
#include "documents/trade/TTradeVoucherForm.h"
#include "documents/trade/lines/GoodsLineFill.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/MasterRecords.h"
#include "foundation/controls/TImpStringgrid.h"
#include "masterdata/GoodsRoutines.h"

#include <QLineEdit>

using F = TTradeField;
using P = TEntryPlace;

const std::vector<TPartEntryMember>& PartEntryMembers() {
    // Built on the first call and never changed afterwards, so a pointer to an entry stays valid
    // while the program runs. The values follow the field order of the struct: Picked, Matched,
    // CarryLot, QOHPlace, StockToProduce. An entry that gives four values after the class name
    // would be wrong in meaning if two places were swapped, and the compiler would not notice.
    // StockToProduce is false where it is left out.
    static const std::vector<TPartEntryMember> members = {
        {"TFrmPur_in_multtaxrate", P::Head, P::Head, false, P::Head},
        {"TFrmPur_in_multbatch_multtaxrate", P::Head, P::Head, true, P::Head},
        {"TFrmMultPur_in_multtaxrate", P::LineCells, P::LineCells, false, P::LineCells},
        {"TFrmMultPur_in_multbatch_multtaxrate", P::LineCells, P::LineCells, true, P::LineCells},
        {"TFrmPurchaseOrder_multtaxrate", P::None, P::None, false, P::None},
        {"TFrmQuotation_multtaxrate", P::None, P::None, false, P::None},
        {"TFrmOrder_multtaxrate", P::None, P::None, false, P::None, true},
        {"TFrmSale_multtaxrate", P::Head, P::Head, false, P::Head},
        {"TFrmMultSale_multtaxrate", P::LineCells, P::LineCells, false, P::LineCells},
    };
    return members;
}

// Compares the whole class name, case included, and returns the first match. A form class outside
// the table gives nullptr, which callers must test before use.
const TPartEntryMember* PartEntryMemberOf(const QString& AFormClass) {
    for (const TPartEntryMember& m : PartEntryMembers())
        if (AFormClass == QLatin1String(m.FormClass)) return &m;
    return nullptr;
}

namespace {

// An absent edit counts as an empty code, so members that keep no place in the head can pass
// nullptr.
QString KeyText(const QLineEdit* AEdit) { return AEdit ? TTradeLineEngine::TitleCode(AEdit->text()) : QString(); }

// Step 4: the place of the line.
void TakePlace(TTradeVoucherForm& AForm, const TPartEntryMember& AEntry, QLineEdit* AWarehouse, QLineEdit* APosition,
               int ARow, const QString& AEntered, const QString& APartNumber) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    const int wc = AForm.Col(F::Warehouse), pc = AForm.Col(F::Position);
    // The picked stock row is used only when the cell's text equals the picked number. A pick left
    // over from other goods therefore does not give its place and quantity to this line.
    if (AEntry.Picked != P::None && !PickedPartNumber.isEmpty() && AEntered == PickedPartNumber) {
        if (AEntry.Picked == P::Head && AWarehouse && APosition) {
            AWarehouse->setText(GetWarehouseTitl(*DM, PickedWarehouseCode));
            APosition->setText(GetPositionTitl(*DM, PickedWarehouseCode, PickedPositionCode));
        } else if (AEntry.Picked == P::LineCells && wc >= 0 && pc >= 0) {
            g.SetCells(wc, ARow, PickedWarehouseCode);
            g.SetCells(pc, ARow, PickedPositionCode);
        }
        // The picked quantity is taken wherever the place went, even if no place could be written.
        // Clearing the pick afterwards keeps a later line with the same number from taking it
        // again.
        g.SetCells(AForm.Col(F::Quantity), ARow, FormatFloatN(PickedQuantity, FormatQtyFloat));
        ClearPickedGoods();
        return;
    }
    if (AEntry.Matched == P::None || !bAutoMatchWhse) return;
    if (AEntry.Matched == P::Head) {
        if (!AWarehouse || !APosition) return;
        QString warehouse = KeyText(AWarehouse), position = KeyText(APosition);
        // The codes now in the head are passed along, and the titles are written from the two
        // variables after the call. Without a match the head stays as it was.
        if (MatchWarehousePosition(*DM, APartNumber, warehouse, position)) {
            AWarehouse->setText(GetWarehouseTitl(*DM, warehouse));
            APosition->setText(GetPositionTitl(*DM, warehouse, position));
        }
        return;
    }
    if (wc < 0 || pc < 0) return;
    QString warehouse = TTradeLineEngine::TitleCode(g.Cells(wc, ARow));
    QString position = TTradeLineEngine::TitleCode(g.Cells(pc, ARow));
    // A line with both cells filled keeps its place. One filled cell is not enough: a warehouse
    // without a position still goes on to matching.
    if (!warehouse.isEmpty() && !position.isEmpty()) return;
    if (MatchWarehousePosition(*DM, APartNumber, warehouse, position)) {
        g.SetCells(wc, ARow, GetWarehouseTitl(*DM, warehouse));
        g.SetCells(pc, ARow, GetPositionTitl(*DM, warehouse, position));
    } else if (ARow > g.FixedRows()) {
        // With no match the place of the line above is taken as a pair. The first data row is
        // excluded, since the row above it is a heading.
        g.SetCells(wc, ARow, g.Cells(wc, ARow - 1));
        g.SetCells(pc, ARow, g.Cells(pc, ARow - 1));
    }
}

} // namespace

void PurchasePartNumberEntered(TTradeVoucherForm& AForm, QLineEdit* AWarehouse, QLineEdit* APosition,
                               const TPartEntryFill& AFill) {
    TImpStringgrid& g = *AForm.sgVoucherDetail;
    const int col = AForm.iCol, row = AForm.iRow;
    const TPartEntryMember* entry = PartEntryMemberOf(QLatin1String(AForm.Member.FormClass));
    if (!entry || row < g.FixedRows() || row >= g.RowCount()) {
        // Without a table entry, or with a row outside the data rows, nothing of the line is
        // filled and only the base's step runs.
        AForm.TBaseVoucherForm::PartNumberEntered();
        return;
    }

    // 1-3. Validation; a miss offers the goods picker, a cancelled one empties the cell.
    RecWZ goods;
    bool valid = IsValidPartNumber(*DM, g.Cells(col, row).trimmed(), goods);
    if (!valid) {
        // The picker's answer goes into the cell and is validated like typed text, so goods is
        // filled by the same call in both cases.
        g.SetCells(col, row, SelectPartNumber(&AForm, false, g.Cells(col, row).trimmed()));
        valid = IsValidPartNumber(*DM, g.Cells(col, row).trimmed(), goods);
    }
    // Empty text is tested apart from validity, so an empty cell ends here whatever the validator
    // answers.
    if (!valid || g.Cells(col, row).trimmed().isEmpty()) {
        g.SetCells(col, row, QString());
        TBaseVoucherForm::MessageBeep();
        AForm.TBaseVoucherForm::PartNumberEntered();
        return;
    }
    AForm.OldCellValue = goods.PartNumber;
    // Read after the picker may have replaced the text, because TakePlace compares this value with
    // the picked number.
    const QString entered = g.Cells(col, row).trimmed();

    // 4. The place.
    TakePlace(AForm, *entry, AWarehouse, APosition, row, entered, goods.PartNumber);

    // 5. The goods' data.
    const int pc = AForm.Col(F::PartNumber);
    const QString texts[] = {goods.Name, goods.Specification, goods.description1, goods.description2,
                             goods.description3};
    // The five texts fill the cells directly right of the part number: the name at pc + 1, the
    // last description at pc + 5. The order of the array must match the order of the grid's
    // columns.
    for (int k = 0; k < 5; ++k) g.SetCells(pc + 1 + k, row, texts[k]);
    g.SetCells(AForm.Col(F::CSize), row, FormatFloatN(goods.CSize, FormatSizeFloat));
    g.SetCells(AForm.Col(F::BSize), row, FormatFloatN(goods.BSize, FormatSizeFloat));
    g.SetCells(AForm.Col(F::GrossWeight), row, FormatFloatN(goods.GrossWeight, FormatWeightFloat));
    g.SetCells(AForm.Col(F::NetWeight), row, FormatFloatN(goods.NetWeight, FormatWeightFloat));
    g.SetCells(pc + 10, row, goods.ProducingArea);
    g.SetCells(pc + 11, row, goods.sUnit);

    // 6-10. Tax rate, discount, quantity, price, amounts.
    TDMTradeLineLookups lookups(*DM);
    const TTradeLineEngine engine = AForm.Engine();
    // The fill works on a copy of the row. Taking it earlier would leave out the place, picked
    // quantity and goods' data written above.
    QStringList cells;
    for (int c = 0; c < g.ColCount(); ++c) cells << g.Cells(c, row);
    QStringList above;
    if (row > g.FixedRows())
        for (int c = 0; c < g.ColCount(); ++c) above << g.Cells(c, row - 1);
    const auto* typeEdit = AForm.findChild<QLineEdit*>(QLatin1String(AForm.Member.PromotionTypeEdit));
    if (AFill) {
        // The first data row has no line above, which is told by nullptr and not by an empty list.
        // The replacement fill gets the same arguments as the purchase fill, apart from the price
        // and the tax rate setting.
        AFill(engine, lookups, cells, row > g.FixedRows() ? &above : nullptr, goods);
    } else {
        TGoodsLineValues values;
        values.PartNumber = goods.PartNumber;
        values.UnitPrice = goods.UnitPrice;
        values.TaxRate = goods.TaxRate;
        values.CSize = goods.CSize;
        values.BSize = goods.BSize;
        values.GrossWeight = goods.GrossWeight;
        values.NetWeight = goods.NetWeight;
        FillGoodsLine(engine, lookups, cells, row > g.FixedRows() ? &above : nullptr, values, bCopyLastTaxRate,
                      PurchaseLinePrice(lookups, typeEdit ? typeEdit->text() : QString(), goods.UnitPrice));
    }
    for (int c = 0; c < g.ColCount() && c < cells.size(); ++c)
        if (g.Cells(c, row) != cells[c]) g.SetCells(c, row, cells[c]);

    // 11. An empty row at the bottom (taking the lot of the line where each line has one).
    if (row == g.RowCount() - g.FixedRows()) {
        // With one heading row and 4 rows in all, the test holds for row 3, the last one. Entering
        // a number further up appends nothing.
        g.AppendRow();
        if (entry->CarryLot)
            for (const int c : {AForm.Member.LotNoCol, AForm.Member.ProductionDateCol})
                if (c >= 0) g.SetCells(c, row + 1, g.Cells(c, row));
    }
    // 12. Renumbering keeps the promotion marks.
    AForm.RenumberRows();
    // 13. Stock on hand.
    QString warehouse, position;
    // With None both codes stay empty, which asks for the stock over all warehouses.
    if (entry->QOHPlace == P::Head) {
        warehouse = KeyText(AWarehouse);
        position = KeyText(APosition);
    } else if (entry->QOHPlace == P::LineCells) {
        warehouse = TTradeLineEngine::TitleCode(g.Cells(AForm.Col(F::Warehouse), row));
        position = TTradeLineEngine::TitleCode(g.Cells(AForm.Col(F::Position), row));
    }
    // The order keeps its received quantity where the receipt shows the stock: its stock
    // column is the one named "QOH".
    const int qohCol = AForm.Member.IsPurchaseOrder ? g.ToColIndex(QStringLiteral("QOH")) : AForm.Col(F::QOH);
    if (entry->StockToProduce && qohCol >= 0) {
        QStringList line;
        for (int c = 0; c < g.ColCount(); ++c) line << g.Cells(c, row);
        // The stock must be in the copy before FillProductQty runs, since the quantity to produce
        // is worked out from it.
        line[qohCol] = FormatFloatN(lookups.GetRealQOH(line[pc].trimmed(), warehouse, position), FormatQtyFloat);
        engine.FillProductQty(line);
        for (int c = 0; c < g.ColCount() && c < line.size(); ++c)
            if (g.Cells(c, row) != line[c]) g.SetCells(c, row, line[c]);
    } else if (qohCol >= 0) {
        g.SetCells(qohCol, row,
                   FormatFloatN(lookups.GetDocQOH(g.Cells(pc, row).trimmed(), warehouse, position), FormatQtyFloat));
    }
    // 14-15. Totals and the base's part.
    AForm.CalcTotals();
    // The base's step also ends the early exits above, so it runs once on every path that returns
    // normally.
    AForm.TBaseVoucherForm::PartNumberEntered();
}
