/*
 * Answers existence, block and name questions about master data from hash caches keyed by the
 * upper-cased code, filled from the database on demand. Goods have their own path, where an empty
 * optional records a code without goods; the other kinds share Fetch, which runs a small query on
 * a miss and keeps the outcome, found or not. The two prefetch methods fill the same caches ahead
 * of time, so calling them first saves queries but is not required. Returned pointers and
 * references point into the caches: do not hold them across Forget or a later fetch into the same
 * cache.
 */
#include "datamodule/storage/StorageLookups.h"

#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "platform/mysql/MyQuery.h"

#include <QSet>

using tarvik::mysql::TMyQuery;

namespace {

// Goods codes compare without letter case in the database; the cache follows it.
QString GoodsKey(const QString& code) { return code.toUpper(); }

// The goods columns PrefetchGoods selects, in the order ReadGoods reads them.
const QLatin1String kGoodsColumns("PartNumber,Name,Specification,description1,description2,description3,Unit,ProducingArea,"
                                  "SupplierNO,PickMode,QtyDescMode,CSize,BSize,GrossWeight,NetWeight,block,encrypt");

// Reads by position: each call of text or num takes the next column, so the assignments must stay
// in the order of kGoodsColumns. PartNumber is column 0, PickMode column 9 and encrypt column 16;
// a column added to one list only shifts the fields after it.
void ReadGoods(const TMyQuery& q, int row, TStorageGoods& g) {
    int c = 0;
    const auto text = [&] { return q.Value(row, c++).AsString(); };
    const auto num = [&] { return q.Value(row, c++).AsFloat(); };
    RecWZ& w = g.Wz;
    w.PartNumber = text();
    w.Name = text();
    w.Specification = text();
    w.description1 = text();
    w.description2 = text();
    w.description3 = text();
    w.sUnit = text();
    w.ProducingArea = text();
    w.SupplierNO = text();
    w.PickMode = static_cast<int>(num());
    w.QtyDescMode = static_cast<int>(num());
    w.CSize = num();
    w.BSize = num();
    w.GrossWeight = num();
    w.NetWeight = num();
    w.Block = num() != 0;
    g.Encrypt = num() != 0;
}

} // namespace

void TStorageLookups::Forget() {
    m_goods.clear();
    m_warehouses.clear();
    m_positions.clear();
    m_suppliers.clear();
    m_customers.clear();
    m_staff.clear();
    m_departments.clear();
}

// Each distinct code goes into the query once. With "ab1" and "AB1" both keys are "AB1", so the
// second finds the entry just made for the first and is skipped.
void TStorageLookups::PrefetchGoods(const QStringList& partNumbers) {
    QStringList wanted;
    for (const QString& p : partNumbers) {
        const QString key = GoodsKey(p);
        if (m_goods.contains(key))
            continue;
        m_goods.insert(key, std::nullopt);  // stays "no goods" unless the query finds it
        wanted << QuotedSQLStr(p);
    }
    // Also keeps an empty "in ()" list, which is a syntax error, from reaching the server.
    if (wanted.isEmpty())
        return;
    TMyQuery q(m_connection);
    q.Open(QStringLiteral("select %1 from wz where PartNumber in (%2)").arg(kGoodsColumns, wanted.join(QLatin1Char(','))));
    for (int r = 0; r < q.RecordCount(); ++r) {
        TStorageGoods g;
        ReadGoods(q, r, g);
        // The key is taken in its own statement because g is moved from in the next one, and the
        // order in which call arguments are evaluated is not fixed. The insert replaces the empty
        // entry made above.
        const QString key = GoodsKey(g.Wz.PartNumber);
        m_goods.insert(key, std::move(g));
    }
}

const TStorageGoods* TStorageLookups::Goods(const QString& partNumber) {
    const QString key = GoodsKey(partNumber);
    if (!m_goods.contains(key))
        PrefetchGoods({partNumber});
    // The key can be present with an empty optional, so both the entry and its value are tested
    // before the address inside the cache is handed out.
    const auto it = m_goods.constFind(key);
    return it != m_goods.constEnd() && it->has_value() ? &**it : nullptr;
}

// Builds one statement from up to two selects, warehouses and positions, joined by "union all".
// Both give five columns in the same order, and the last, 0 or 1, tells which cache a row belongs
// to. Codes without a row are not recorded here, unlike in PrefetchGoods.
void TStorageLookups::PrefetchPositions(const std::vector<std::pair<QString, QString>>& positions) {
    QStringList warehouses, tuples;
    QSet<QString> wanted;
    for (const auto& [warehouse, position] : positions) {
        if (warehouse.trimmed().isEmpty() || position.trimmed().isEmpty())
            continue;  // refused by the empty-code checks before any lookup
        // Character 1 separates the two codes in a position key, so warehouse "A" with position
        // "BC" and warehouse "AB" with position "C" stay apart. It also lets the set below hold
        // warehouse and position keys together. Position() must build its key the same way.
        const QString w = warehouse.toUpper(), p = (warehouse + QChar(1) + position).toUpper();
        if (!m_warehouses.contains(w) && !wanted.contains(w)) {
            wanted.insert(w);
            warehouses << QuotedSQLStr(warehouse);
        }
        if (!m_positions.contains(p) && !wanted.contains(p)) {
            wanted.insert(p);
            tuples << QStringLiteral("(%1,%2)").arg(QuotedSQLStr(warehouse), QuotedSQLStr(position));
        }
    }
    QStringList parts;
    if (!warehouses.isEmpty())
        parts << QStringLiteral("select WarehouseCode,'',block,WarehouseName,0 from kfm where WarehouseCode in (%1)")
                     .arg(warehouses.join(QLatin1Char(',')));
    // The positions by the primary key, the list kept as a list of keys.
    if (!tuples.isEmpty())
        parts << QStringLiteral("select WarehouseCode,PositionCode,block,PositionName,1 from hw force index (PRIMARY) "
                                "where (WarehouseCode,PositionCode) in (%1)")
                     .arg(tuples.join(QLatin1Char(',')));
    if (parts.isEmpty())
        return;
    TMyQuery q(m_connection);
    // The setting holds for this one statement only. At 0 the server does not turn a long "in"
    // list into a subquery.
    q.Open(QStringLiteral("set statement in_predicate_conversion_threshold=0 for ") + parts.join(QStringLiteral(" union all ")));
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString warehouse = q.Value(r, 0).AsString();
        const bool isPosition = q.Value(r, 4).AsInteger() != 0;
        const QString key = isPosition ? (warehouse + QChar(1) + q.Value(r, 1).AsString()).toUpper() : warehouse.toUpper();
        // Only a code found as it was asked for is answered from here.
        if (!wanted.contains(key))
            continue;
        TRow row;
        row.Exists = true;
        row.Blocked = q.Value(r, 2).AsInteger() != 0;
        row.Text = q.Value(r, 3).AsString();
        (isPosition ? m_positions : m_warehouses).insert(key, row);
    }
}

// The select must give the block mark first and the text second. The key is upper-cased here, so
// callers pass codes as written. A code without a row is cached too, as not existing, not blocked
// and with empty text; a query that throws leaves no entry, because the insert comes last.
const TStorageLookups::TRow& TStorageLookups::Fetch(QHash<QString, TRow>& cache, const QString& cacheKey,
                                                    const QString& sql) {
    const QString key = cacheKey.toUpper();
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    TRow row;
    TMyQuery q(m_connection);
    q.Open(sql);
    if (q.RecordCount() > 0) {
        row.Exists = true;
        row.Blocked = q.Value(0, 0).AsInteger() != 0;
        row.Text = q.Value(0, 1).AsString();
    }
    return *cache.insert(key, row);
}

// Existence and block mark come from the same cached row, so asking for both costs one query at
// most.
const TStorageLookups::TRow& TStorageLookups::Position(const QString& warehouse, const QString& position) {
    return Fetch(m_positions, warehouse + QChar(1) + position,
                 QStringLiteral("select block,PositionName from hw where WarehouseCode=%1 and PositionCode=%2")
                     .arg(QuotedSQLStr(warehouse), QuotedSQLStr(position)));
}

const TStorageLookups::TRow& TStorageLookups::Supplier(const QString& code) {
    return Fetch(m_suppliers, code, QStringLiteral("select block,CropName from gfdw where SupplierNo=%1").arg(QuotedSQLStr(code)));
}

const TStorageLookups::TRow& TStorageLookups::Customer(const QString& code) {
    return Fetch(m_customers, code,
                 QStringLiteral("select block,CropName from customer where CustomerNO=%1").arg(QuotedSQLStr(code)));
}

const TStorageLookups::TRow& TStorageLookups::Staff(const QString& workingNO) {
    return Fetch(m_staff, workingNO,
                 QStringLiteral("select block,DepartmentNO from person where WorkingNO=%1").arg(QuotedSQLStr(workingNO)));
}

bool TStorageLookups::IsPositionExists(const QString& warehouse, const QString& position) {
    return Position(warehouse, position).Exists;
}

bool TStorageLookups::IsPositionBlocked(const QString& warehouse, const QString& position) {
    return Position(warehouse, position).Blocked;
}

// An unknown warehouse answers false here, as its cached row keeps the defaults; false does not
// prove that the warehouse exists.
bool TStorageLookups::IsWarehouseBlocked(const QString& warehouse) {
    return Fetch(m_warehouses, warehouse,
                 QStringLiteral("select block,WarehouseName from kfm where WarehouseCode=%1").arg(QuotedSQLStr(warehouse)))
        .Blocked;
}

bool TStorageLookups::IsSupplierExists(const QString& code) { return code.isEmpty() || Supplier(code).Exists; }
bool TStorageLookups::IsSupplierBlocked(const QString& code) { return !code.isEmpty() && Supplier(code).Blocked; }
QString TStorageLookups::SupplierName(const QString& code) { return code.isEmpty() ? QString() : Supplier(code).Text; }
bool TStorageLookups::IsCustomerExists(const QString& code) { return code.isEmpty() || Customer(code).Exists; }
bool TStorageLookups::IsCustomerBlocked(const QString& code) { return !code.isEmpty() && Customer(code).Blocked; }
// An empty number gets no shortcut here, unlike an empty supplier or customer code: it is looked
// up like any other.
bool TStorageLookups::IsValidEE(const QString& workingNO) { return Staff(workingNO).Exists; }
bool TStorageLookups::IsStaffBlocked(const QString& workingNO) { return !workingNO.isEmpty() && Staff(workingNO).Blocked; }

// The text column of the staff row holds the department number, not a name; DepartmentName turns
// that number into the name.
QString TStorageLookups::GetDepartmentNOByWorkingNO(const QString& workingNO) {
    return workingNO.isEmpty() ? QString() : Staff(workingNO).Text;
}

QString TStorageLookups::DepartmentName(const QString& departmentNO) {
    return Fetch(m_departments, departmentNO,
                 QStringLiteral("select block,DepartmentName from bm where DepartmentNO=%1").arg(QuotedSQLStr(departmentNO)))
        .Text;
}
