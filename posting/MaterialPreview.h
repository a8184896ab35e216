#pragma once
// The material list of a production order or job assignment: the components visible in its
// bill-of-materials tree (a collapsed sub-assembly counts as one item, an expanded one by its
// components), one row per part number with the needed quantities summed, and what has been
// issued to the order so far. The preview dialog shows it; the quota check of stock-outs
// computes it without any window.

#include "datamodule/BOMTree.h"
#include "platform/mysql/MyConnection.h"

#include <QString>
#include <vector>

struct TMaterialRow {
    Goods Data;  // Quantity: the needed quantity, summed over the visible nodes of the part
    // Issued to the order, as the database returns the sum; empty when nothing was issued.
    QString Issued;
};

// One document line that becomes a root of the tree.
struct TMOBOMLine {
    QString PartNumber;
    double Quantity = 0;
};

// A root per line in order, each with its bill below it, nothing expanded. The text of
// "bomloop" of every line whose bill contains itself is appended to LoopMessages.
void BuildMOBOMTree(TBOMTree& Tree, const TBOMSource& Source, const std::vector<TMOBOMLine>& Lines,
                    QStringList& LoopMessages);

// The rows in tree order: a node counts when it is no root, is not expanded and every node
// above it is expanded; a part number met again (exact comparison) adds to its row.
std::vector<TMaterialRow> CollectMaterials(const TBOMTree& Tree);

// Fills Issued: the order's saved stock-out lines not drawn from an out request, posted or
// not, plus the order's out-request lines. Database errors propagate.
void ReadIssuedQuantities(tarvik::mysql::TMyConnection& Conn, const QString& VoucherNo,
                          std::vector<TMaterialRow>& Rows);

// CollectMaterials followed by ReadIssuedQuantities.
std::vector<TMaterialRow> MaterialList(tarvik::mysql::TMyConnection& Conn, const TBOMTree& Tree,
                                       const QString& VoucherNo);
