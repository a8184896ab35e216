/*
 * Costs the lines of an outgoing document at first-in-first-out positions in one walk over the
 * line set. A normal document first locks the layers its lines need; a line then takes the oldest
 * open layer, and what that layer cannot cover is appended to the set and met again later in the
 * same walk. A reversing document draws nothing and gives each such line's quantity back to the
 * layer recorded for the reversed line. Draws are collected in memory and written after the last
 * line, so a refusal leaves them unwritten.
 */
#include "posting/FifoPass.h"

#include "foundation/common/FloatCompare.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"
#include "posting/FifoLayers.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"

#include <optional>
#include <vector>

namespace posting {

namespace {

// The places of the columns the pass reads and writes, resolved once for the line set.
struct TPassPlaces {
    // Places are resolved on one line and then used on every line of the set, so all lines must
    // share the first line's column layout.
    explicit TPassPlaces(const TOutLine& l, const TFifoPassColumns& cols)
        : Part(l.Place(QStringLiteral("PartNumber"))), No(l.Place(QStringLiteral("NO"))), Quantity(l.Place(QStringLiteral("Quantity"))),
          Memo(l.Place(QStringLiteral("Memo"))), Price(l.Place(cols.PriceColumn)), Amount(l.Place(cols.AmountColumn)),
          Wh(l.Place(cols.WarehouseColumn)), Pos(l.Place(cols.PositionColumn)), Right(l.Place(cols.RightColumn)),
          FType(l.Place(QStringLiteral("F_VoucherType"))), FNo(l.Place(QStringLiteral("F_VoucherNO"))), FLine(l.Place(QStringLiteral("F_NO"))) {}
    int Part, No, Quantity, Memo, Price, Amount, Wh, Pos, Right, FType, FNo, FLine;
};

void TakeLayer(TOutLine& line, const TPassPlaces& at, const TCostLayer& layer, double quantity) {
    line.Set(at.Quantity, quantity);
    line.Set(at.Price, layer.UnitPrice);
    line.Set(at.Amount, quantity * layer.UnitPrice);
    line.Set(at.FType, layer.TableName);
    // Opening stock has no document number, so for qckc only the table name and the row ID are
    // written.
    if (layer.TableName != QStringLiteral("qckc")) line.Set(at.FNo, layer.VoucherNo);
    line.Set(at.FLine, layer.NO);
}

}  // namespace

bool RunFifoPass(TPostingContext& ctx, const TFifoPassColumns& cols, TOutLineSet& lines,
                 const QString& writable, const QString& offseted,
                 const std::function<TPriceMode(const QString&, const QString&)>& priceMode,
                 QString& ErrorMessage) {
    auto& conn = ctx.Conn;
    const int qp = ctx.Settings.FormatQtyFloat;
    if (lines.empty()) return true;
    const TPassPlaces at(lines.front(), cols);
    // The pieces a split appends take their costing method from the line they come from.
    std::vector<bool> fifo;
    for (const auto& line : lines)
        fifo.push_back(priceMode(line.Str(at.Wh), line.Str(at.Pos)) == TPriceMode::pmFIFO);

    // The layers of every goods and position are read and locked before the first draw, with
    // a fixed number of statements for the whole document.
    std::optional<TDocumentLayers> layers;
    if (offseted.isEmpty()) {
        std::vector<TLayerNeed> needs;
        for (size_t i = 0; i < lines.size(); ++i)
            if (fifo[i])
                needs.push_back({lines[i].Str(at.Part), lines[i].Str(at.Wh), lines[i].Str(at.Pos), lines[i].Num(at.Quantity)});
        if (!needs.empty()) layers.emplace(conn, needs);
    }
    TLayerDraws draws;
    // The line number a split piece takes next: one above the set's last.
    int lastNo = lines.back().Int(at.No);
    const QString splitFrom = GetLangString(QStringLiteral("SplitFrom"));

    // Indexes, not references: a split appends to the set.
    std::optional<QString> allowed;  // the last warehouse found writable: lines mostly name one
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString right = lines[i].Str(at.Right);
        if (!allowed || *allowed != right) {
            if (!IsCodeInSQLList(writable, right)) {
                ErrorMessage = FormatLang(QStringLiteral("nowarehouseright"), {right});
                return false;
            }
            allowed = right;
        }
        // A line beyond the initial set is the remainder of a split, and only first-in-first-out
        // lines are split.
        if (i >= fifo.size()) fifo.push_back(true);
        if (!fifo[i]) continue;
        const QString wh = lines[i].Str(at.Wh), pos = lines[i].Str(at.Pos);
        const QString part = lines[i].Str(at.Part);
        const int no = lines[i].Int(at.No);
        const double quantity = lines[i].Num(at.Quantity);
        if (!offseted.isEmpty()) {
            TFIFOGetPrice info;
            // The reversed document is searched by this line's own number, so both documents must
            // number their lines alike.
            GetFIFOGetPriceInfo(conn, cols.Type, offseted, info, no);
            if (!IsValidFI(conn, info)) {
                ErrorMessage = GetLangString(QStringLiteral("cannotfindoffsetedvoucherPrice"));
                return false;
            }
            ReturnToLayer(conn, info, quantity, qp);
            if (cols.ReversalTakesLayerPrice) {
                lines[i].Set(at.Price, info.OVPrice);
                lines[i].Set(at.Amount, quantity * info.OVPrice);
            }
            continue;
        }
        // layers is filled here: reaching this line means no reversal and a first-in-first-out
        // line, and such lines put their needs in the list above.
        TCostLayer* layer = layers->Front(part, wh, pos);
        if (!layer) {
            ErrorMessage = GetLangString(QStringLiteral("FirstNotFount")) + GetLangString(QStringLiteral("NO")) +
                           QStringLiteral(":") + QString::number(no) + QStringLiteral(" ") + part +
                           QStringLiteral(" ") + lines[i].Str(at.Memo);
            return false;
        }
        const double free = layer->Free();
        // Compared at the quantity precision, so a floating-point difference too small to count
        // does not cause a split.
        if (!IsLessFloat(qp, free, quantity)) {
            TakeLayer(lines[i], at, *layer, quantity);
            draws.Draw(*layer, quantity, qp);
            continue;
        }
        // Copied before TakeLayer overwrites the quantity. With 10 wanted and 4 free, this line
        // keeps 4 and rest goes on with 6 under the next number; if the next layer has 6 or more
        // free, the splitting ends there.
        TOutLine rest = lines[i];
        TakeLayer(lines[i], at, *layer, free);
        draws.Close(*layer);
        rest.Set(at.No, ++lastNo);
        rest.Set(at.Quantity, quantity - free);
        rest.Set(at.Memo, splitFrom + QString::number(no));
        if (cols.Resized) {
            cols.Resized(lines[i]);
            cols.Resized(rest);
        }
        lines.push_back(std::move(rest));
    }
    draws.Write(conn);
    return true;
}

}  // namespace posting
