/*
 * Turns document lines into a bill-of-materials tree, flattens its visible part into one row per
 * part, and sets the issued quantity from the database beside each row. The nodes' Expanded flags
 * decide what is visible, so one tree gives different rows after a node is expanded or collapsed.
 */
#include "posting/MaterialPreview.h"

#include "foundation/common/SqlText.h"
#include "platform/mysql/MyQuery.h"

#include <QHash>

using tarvik::mysql::TMyQuery;

void BuildMOBOMTree(TBOMTree& Tree, const TBOMSource& Source, const std::vector<TMOBOMLine>& Lines,
                    QStringList& LoopMessages) {
    for (const auto& line : Lines) {
        QString loop;
        // A looping bill only adds its message; the lines after it are still built.
        if (!BuildBOMTree(Tree, Source, line.PartNumber, line.Quantity, loop)) LoopMessages << loop;
    }
}

std::vector<TMaterialRow> CollectMaterials(const TBOMTree& Tree) {
    std::vector<TMaterialRow> rows;
    QHash<QString, std::size_t> rowOf;
    ForEachBOMNode(Tree, [&](TBOMNode& node) {
        if (!node.Parent || node.Expanded) return;
        // A node below an expanded parent can still be hidden by a collapsed grandparent, so the
        // whole chain up to the root is checked.
        for (const TBOMNode* a = node.Parent; a; a = a->Parent)
            if (!a->Expanded) return;
        const auto it = rowOf.constFind(node.Data.PartNumber);
        if (it != rowOf.constEnd()) {
            // Needs of 2 and 3 in two branches give one row with 5; its other fields stay those of
            // the first node met.
            rows[*it].Data.Quantity += node.Data.Quantity;
            return;
        }
        rowOf.insert(node.Data.PartNumber, rows.size());
        rows.push_back(TMaterialRow{node.Data, QString()});
    });
    return rows;
}

void ReadIssuedQuantities(tarvik::mysql::TMyConnection& Conn, const QString& VoucherNo,
                          std::vector<TMaterialRow>& Rows) {
    if (Rows.empty()) return;
    QStringList parts;
    for (const auto& r : Rows) parts << "\"" + EscapeSQLStr(r.Data.PartNumber) + "\"";
    const QString list = parts.join(',');
    const QString no = EscapeSQLStr(VoucherNo);
    TMyQuery q(Conn);
    // `union all` keeps equal lines apart: two issues of 5 sum to 10, where plain `union` would
    // leave 5.
    q.Open(QStringLiteral("select partnumber, sum(quantity) from (select partnumber,quantity from ckd where "
                          "movoucherno=\"%1\" and partnumber in (%2) and OR_VoucherNO is null union all select "
                          "partnumber,quantity from outreq where movoucherno=\"%1\" and partnumber in (%2)) v "
                          "group by partnumber")
               .arg(no, list));
    QHash<QString, QString> issued;
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString key = q.Value(r, 0).AsString();
        if (!issued.contains(key)) issued.insert(key, q.Value(r, 1).AsString());
    }
    // A part without a group in the result gets a null string, not a zero.
    for (auto& row : Rows) row.Issued = issued.value(row.Data.PartNumber);
}

std::vector<TMaterialRow> MaterialList(tarvik::mysql::TMyConnection& Conn, const TBOMTree& Tree,
                                       const QString& VoucherNo) {
    auto rows = CollectMaterials(Tree);
    ReadIssuedQuantities(Conn, VoucherNo, rows);
    return rows;
}
