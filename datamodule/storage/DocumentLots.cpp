/*
 * Fetches the lots drawn by one document in a single grouped query and distributes the rows over a
 * hash keyed by line number; two draws of 3 and 5 from one lot on one line arrive as 8.
 */
#include "datamodule/storage/DocumentLots.h"

#include "datamodule/DM.h"
#include "foundation/common/SqlText.h"
#include "platform/mysql/MyQuery.h"

QHash<int, TRecBatchs> GetDocumentBatchs(TDM& dm, const QString& AOutvoucherno, const QString& AVoucherName) {
    tarvik::mysql::TMyQuery q(dm.Connection());
    q.Open(QStringLiteral("select batchtrace.no,kcmx.LotNo,kcmx.ProductionDate,sum(batchtrace.Quantity) as Quantity "
                          "from batchtrace,kcmx where batchtrace.id=kcmx.id and batchtrace.outvoucherno=\"%1\" and "
                          "batchtrace.VoucherName=\"%2\" group by batchtrace.no,kcmx.LotNo "
                          "order by batchtrace.no,kcmx.LotNo")
               .arg(EscapeSQLStr(AOutvoucherno), EscapeSQLStr(AVoucherName)));
    QHash<int, TRecBatchs> lots;
    for (int r = 0; r < q.RecordCount(); ++r) {
        TRecBatch batch;
        batch.LotNO = q.Value(r, 1).AsString();
        batch.ProductionDate = q.Value(r, 2).AsString();
        batch.Quantity = q.Value(r, 3).AsFloat();
        // operator[] creates the empty list at a line's first row; later rows append, keeping the
        // query's lot order.
        lots[static_cast<int>(q.Value(r, 0).AsInteger())].push_back(batch);
    }
    return lots;
}
