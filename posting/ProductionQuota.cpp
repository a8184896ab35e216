#include "posting/ProductionQuota.h"

#include "foundation/common/FloatCompare.h"
#include "foundation/common/Rounding.h"
#include "platform/mysql/MyQuery.h"
#include "posting/MaterialPreview.h"
#include "posting/PostingText.h"

#include <QHash>
#include <optional>

using tarvik::mysql::TMyQuery;

namespace {

// The order's lines with their outstanding quantities; nothing when the order cannot be read.
std::optional<std::vector<TMOBOMLine>> ReadProductionOrder(tarvik::mysql::TMyConnection& Conn, const QString& VoucherNo) {
    TMyQuery q(Conn);
    q.Open(QStringLiteral("select VoucherNO from productionorderhz where VoucherNO=%1").arg(SqlStr(VoucherNo)));
    if (q.RecordCount() == 0) return std::nullopt;
    q.Open(QStringLiteral("select PartNumber,RemainingQuantity from productionorder where VoucherNO=%1 order by NO")
               .arg(SqlStr(VoucherNo)));
    std::vector<TMOBOMLine> lines;
    for (int r = 0; r < q.RecordCount(); ++r) lines.push_back({q.Value(r, 0).AsString(), q.Value(r, 1).AsFloat()});
    return lines;
}

// The order's material list as the preview shows it after expanding the first level.
std::vector<TMaterialRow> OrderMaterials(tarvik::mysql::TMyConnection& Conn, int FormatQtyFloat,
                                         const QString& VoucherNo, const std::vector<TMOBOMLine>& OrderLines) {
    TBOMTree tree;
    QStringList loops;  // a looping bill leaves its tree as far as it was built, as in the preview
    BuildMOBOMTree(tree, BOMSourceOn(Conn, FormatQtyFloat), OrderLines, loops);
    ExpandFirstBOMLevel(tree);
    return MaterialList(Conn, tree, VoucherNo);
}

double IssuedValue(const QString& text) { return text.isEmpty() ? 0 : text.toDouble(); }

}  // namespace

bool CheckProductionQuota(tarvik::mysql::TMyConnection& Conn, int FormatQtyFloat, const std::vector<TQuotaLine>& Lines,
                          QString& ErrorMessage) {
    // Nothing is written between the lines, so each order's list is computed once.
    QHash<QString, std::optional<std::vector<TMaterialRow>>> lists;
    for (const auto& line : Lines) {
        if (!line.SOQuotaLimit || line.MOVoucherNO.isEmpty()) continue;
        // Material given back to the order lowers what was issued; it never exceeds a quota.
        if (IsNegativeFloat(FormatQtyFloat, line.Quantity)) continue;
        auto it = lists.find(line.MOVoucherNO);
        if (it == lists.end()) {
            std::optional<std::vector<TMaterialRow>> rows;
            if (const auto order = ReadProductionOrder(Conn, line.MOVoucherNO))
                rows = OrderMaterials(Conn, FormatQtyFloat, line.MOVoucherNO, *order);
            it = lists.insert(line.MOVoucherNO, rows);
        }
        if (!it->has_value()) continue;
        bool found = false;
        for (const auto& row : **it) {
            if (row.Data.PartNumber != line.PartNumber) continue;
            found = true;
            // The needed quantity as the list shows it, at the quantity precision.
            const QString neededText = FormatFloatFixed(row.Data.Quantity, FormatQtyFloat);
            if (IssuedValue(row.Issued) > neededText.toDouble() * (row.Data.ScrapRate / 100 + 1)) {
                ErrorMessage = FormatLang(QStringLiteral("overquota"),
                                          {line.NO, line.PartNumber, line.MOVoucherNO, neededText, line.ScrapRate, row.Issued});
                return false;
            }
        }
        if (!found) {
            ErrorMessage = FormatLang(QStringLiteral("notneedquota"), {line.NO, line.MOVoucherNO, line.PartNumber});
            return false;
        }
    }
    return true;
}
