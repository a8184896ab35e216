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

void TakeLayer(TOutLine& line, const TFifoPassColumns& cols, const TCostLayer& layer, double quantity) {
    line.Set(QStringLiteral("Quantity"), quantity);
    line.Set(cols.PriceColumn, layer.UnitPrice);
    line.Set(cols.AmountColumn, quantity * layer.UnitPrice);
    line.Set(QStringLiteral("F_VoucherType"), layer.TableName);
    if (layer.TableName != QStringLiteral("qckc")) line.Set(QStringLiteral("F_VoucherNO"), layer.VoucherNo);
    line.Set(QStringLiteral("F_NO"), layer.NO);
}

}  // namespace

bool RunFifoPass(TPostingContext& ctx, const TFifoPassColumns& cols, TOutLineSet& lines,
                 const QString& writable, const QString& offseted,
                 const std::function<TPriceMode(const QString&, const QString&)>& priceMode,
                 QString& ErrorMessage) {
    auto& conn = ctx.Conn;
    const int qp = ctx.Settings.FormatQtyFloat;
    // The pieces a split appends take their costing method from the line they come from.
    std::vector<bool> fifo;
    for (const auto& line : lines)
        fifo.push_back(priceMode(line.Str(cols.WarehouseColumn), line.Str(cols.PositionColumn)) == TPriceMode::pmFIFO);

    // The layers of every goods and position are read and locked before the first draw, with
    // a fixed number of statements for the whole document.
    std::optional<TDocumentLayers> layers;
    if (offseted.isEmpty()) {
        std::vector<TLayerNeed> needs;
        for (size_t i = 0; i < lines.size(); ++i)
            if (fifo[i])
                needs.push_back({lines[i].Str(QStringLiteral("PartNumber")), lines[i].Str(cols.WarehouseColumn),
                                 lines[i].Str(cols.PositionColumn), lines[i].Num(QStringLiteral("Quantity"))});
        if (!needs.empty()) layers.emplace(conn, needs);
    }
    TLayerDraws draws;

    // Indexes, not references: a split appends to the set.
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString right = lines[i].Str(cols.RightColumn);
        if (!IsCodeInSQLList(writable, right)) {
            ErrorMessage = FormatLang(QStringLiteral("nowarehouseright"), {right});
            return false;
        }
        if (i >= fifo.size()) fifo.push_back(true);
        if (!fifo[i]) continue;
        const QString wh = lines[i].Str(cols.WarehouseColumn), pos = lines[i].Str(cols.PositionColumn);
        const QString part = lines[i].Str(QStringLiteral("PartNumber"));
        const int no = lines[i].Int(QStringLiteral("NO"));
        const double quantity = lines[i].Num(QStringLiteral("Quantity"));
        if (!offseted.isEmpty()) {
            TFIFOGetPrice info;
            GetFIFOGetPriceInfo(conn, cols.Type, offseted, info, no);
            if (!IsValidFI(conn, info)) {
                ErrorMessage = GetLangString(QStringLiteral("cannotfindoffsetedvoucherPrice"));
                return false;
            }
            ReturnToLayer(conn, info, quantity, qp);
            if (cols.ReversalTakesLayerPrice) {
                lines[i].Set(cols.PriceColumn, info.OVPrice);
                lines[i].Set(cols.AmountColumn, quantity * info.OVPrice);
            }
            continue;
        }
        TCostLayer* layer = layers->Front(part, wh, pos);
        if (!layer) {
            ErrorMessage = GetLangString(QStringLiteral("FirstNotFount")) + GetLangString(QStringLiteral("NO")) +
                           QStringLiteral(":") + QString::number(no) + QStringLiteral(" ") + part +
                           QStringLiteral(" ") + lines[i].Str(QStringLiteral("Memo"));
            return false;
        }
        const double free = layer->Free();
        if (!IsLessFloat(qp, free, quantity)) {
            TakeLayer(lines[i], cols, *layer, quantity);
            draws.Draw(*layer, quantity, qp);
            continue;
        }
        TOutLine rest = lines[i];
        TakeLayer(lines[i], cols, *layer, free);
        draws.Close(*layer);
        rest.Set(QStringLiteral("NO"), lines.back().Int(QStringLiteral("NO")) + 1);
        rest.Set(QStringLiteral("Quantity"), quantity - free);
        rest.Set(QStringLiteral("Memo"), GetLangString(QStringLiteral("SplitFrom")) + QString::number(no));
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
