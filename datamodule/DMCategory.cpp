/*
 * Builds and maintains in-memory trees of categories, plus per-part lists of components and units,
 * all held by the data module. LoadCatg reads a category table once and files each row twice, as a
 * node and as an entry in its parent's child list; the lookups then walk up through the nodes'
 * FPid or down through the child lists without touching the database. A window that stores a
 * category writes the table first, for a new one through AddChildCatg, and then calls
 * updCatgInCache or delCatgInCache so that nodes and lists stay in step. The bill and unit loaders
 * share a simpler pattern: sorted rows, one cache entry per run of equal part numbers.
 */
#include "datamodule/DMCategory.h"

#include "datamodule/DMSqlValue.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/Rounding.h"

#include <QSet>
#include <algorithm>

using tarvik::mysql::TMyQuery;

namespace {

// Returns the address of the owning pointer, not the cache, so that LoadCatg can create the cache
// in place on the first load. Any other table name gives nullptr, which the callers treat as
// nothing to do.
std::unique_ptr<TCatgCache>* CacheField(TDM& dm, const QString& table) {
    if (table.compare("wz_catg", Qt::CaseInsensitive) == 0) return &dm.WzCatgCache;
    if (table.compare("gfdw_catg", Qt::CaseInsensitive) == 0) return &dm.GfdwCatgCache;
    if (table.compare("cust_catg", Qt::CaseInsensitive) == 0) return &dm.CustCatgCache;
    return nullptr;
}

// The path of ACode placed under APCode.
QString PathUnder(const TCatgCache& cache, const QString& parent, const QString& code) {
    // For code 9 under parent 5, itself under 1, the chain is "1,5" and the path becomes
    // "/1/5/9/". Under "-1" or an empty parent the chain is empty and the path is just "/9/".
    QString path = "/";
    const QString chain = getCatgParents(cache, parent);
    if (!chain.isEmpty())
        for (const QString& id : chain.split(',')) path += id + "/";
    return path + code + "/";
}

// The position of the "code=name" entry of a child list, or -1.
int IndexOfName(const QStringList& list, const QString& code) {
    // Compares the whole text before the first "=", so code 1 does not match "12=Bolts", and a
    // name may itself contain "=".
    for (int i = 0; i < list.size(); ++i)
        if (list[i].section('=', 0, 0) == code) return i;
    return -1;
}

// The pointer leads into the cache's own entry, so edits through it change the cache directly. A
// category without children normally has no entry, hence nullptr.
QStringList* ChildList(const TCatgCache& cache, const QString& parent) {
    TCatgCacheItem* item = cache.Get(parent);
    return item ? &item->Childs : nullptr;
}

} // namespace

TCatgCache* CatgCacheOf(TDM& dm, const QString& ATable) {
    auto* field = CacheField(dm, ATable);
    return field ? field->get() : nullptr;
}

void LoadCatg(TDM& dm, const QString& ATable, bool bRefresh) {
    auto* field = CacheField(dm, ATable);
    if (!field) return;
    if (!bRefresh && *field) return;
    TDM::TClientDataSet rows;
    // Top categories may have a NULL parent; ifnull files them under "-1", where the tree walks
    // stop. The index on I_CATG_PID brings siblings together, which the run-by-run grouping below
    // depends on.
    dm.LoadDataSet(rows,
                   "select I_CATG_ID,ifnull(I_CATG_PID,-1) I_CATG_PID,C_CATG_NAME,C_CATG_PATH from " + ATable,
                   "I_CATG_PID", {"I_CATG_PID"}, {"I_CATG_PID"}, bRefresh, ATable, nullptr, nullptr);
    // Clearing instead of replacing keeps the cache object, so pointers handed out by CatgCacheOf
    // survive a refresh, while node pointers do not. The size allows for one node and at most one
    // child list per row, and is at least 1 for an empty table.
    if (*field)
        (*field)->Clear();
    else
        *field = std::make_unique<TCatgCache>(std::max(1, 2 * rows.RecordCount()));
    TCatgCache& cache = **field;

    QStringList withoutPath;
    auto& idField = rows.FieldByName("I_CATG_ID");
    auto& pidField = rows.FieldByName("I_CATG_PID");
    auto& nameField = rows.FieldByName("C_CATG_NAME");
    auto& pathField = rows.FieldByName("C_CATG_PATH");
    rows.First();
    while (!rows.Eof()) {
        // Rows come ordered by parent: one child list per run of equal parent ids.
        const QString pid = pidField.AsString();
        auto list = std::make_unique<TCatgCacheItem>();
        while (!rows.Eof() && pidField.AsString() == pid) {
            const QString id = idField.AsString();
            list->Childs << id + "=" + nameField.AsString();
            if (pathField.AsString().isEmpty()) withoutPath << id;
            auto node = std::make_unique<TCatgCacheItem>();
            node->Catg = std::make_unique<TCatg>(id, pid, nameField.AsString(), pathField.AsString());
            cache.Put("_" + id, std::move(node));
            rows.Next();
        }
        cache.Put(pid, std::move(list));
    }
    // Paths wait until every row is cached, because rows are ordered by parent id and an ancestor
    // may come after its descendant. PathUnder uses only parent ids, not stored paths, so the
    // order of this loop does not matter.
    for (const QString& id : withoutPath) {
        TCatg* node = getCatg(cache, id);
        node->FPath = PathUnder(cache, node->FPid, id);
        dm.SQLQuery.ExecSQL(QString("update %1 set C_CATG_PATH=%2 where I_CATG_ID=%3")
                                .arg(ATable, SQLValue(node->FPath), QString::number(id.toLongLong())));
    }
}

void updCatgInCache(TCatgCache& ACatgCache, const QString& ACode, const QString& APCode, const QString& AName) {
    // On a move the entry leaves the old parent's list first; otherwise the category would show
    // under both parents. The old parent is known only from the cached node, so this must precede
    // the Put that replaces it.
    if (const TCatg* old = getCatg(ACatgCache, ACode); old && old->FPid != APCode) {
        if (QStringList* oldList = ChildList(ACatgCache, old->FPid)) {
            const int at = IndexOfName(*oldList, ACode);
            if (at >= 0) oldList->removeAt(at);
        }
    }
    QStringList* list = ChildList(ACatgCache, APCode);
    // The new parent may have been a leaf until now and then has no list yet.
    if (!list) {
        ACatgCache.Put(APCode, std::make_unique<TCatgCacheItem>());
        list = ChildList(ACatgCache, APCode);
    }
    const int at = IndexOfName(*list, ACode);
    auto node = std::make_unique<TCatgCacheItem>();
    node->Catg = std::make_unique<TCatg>(ACode, APCode, AName, PathUnder(ACatgCache, APCode, ACode));
    ACatgCache.Put("_" + ACode, std::move(node));
    // A renamed category keeps its place among its siblings; a new or moved one goes to the end.
    if (at < 0)
        *list << ACode + "=" + AName;
    else
        (*list)[at] = ACode + "=" + AName;
}

void delCatgInCache(TCatgCache& ACatgCache, const QString& ACode) {
    const TCatg* node = getCatg(ACatgCache, ACode);
    if (!node) return;
    // The parent's list is cleaned while the node still exists, since FPid is read from it. Then
    // both entries of the category go: its node under "_" + id and its own child list under the
    // plain id.
    if (QStringList* list = ChildList(ACatgCache, node->FPid)) {
        const int at = IndexOfName(*list, ACode);
        if (at >= 0) list->removeAt(at);
    }
    ACatgCache.Remove("_" + ACode);
    ACatgCache.Remove(ACode);
}

TCatg* getCatg(const TCatgCache& CatgCache, const QString& ACode) {
    TCatgCacheItem* item = CatgCache.Get("_" + ACode);
    return item ? item->Catg.get() : nullptr;
}

QString getCatgParents(const TCatgCache& CatgCache, const QString& ACode) {
    if (ACode.isEmpty() || ACode == "-1") return QString();
    QString result = ACode;
    QString current = ACode;
    // From 9 the result grows "9", "5,9", "1,5,9" and stops at 1, whose parent is "-1". A missing
    // ancestor's id is still included, and an unknown code returns itself.
    for (;;) {
        // A category missing from the cache (a stale tree node) ends the walk.
        const TCatg* node = getCatg(CatgCache, current);
        if (!node || node->FPid == "-1") break;
        current = node->FPid;
        result = current + "," + result;
    }
    return result;
}

QString getCatgTitl(const TCatgCache& CatgCache, const QString& ACode) {
    if (ACode.isEmpty() || ACode == "-1") return QString();
    QStringList names;
    QString current = ACode;
    while (const TCatg* node = getCatg(CatgCache, current)) {
        names.prepend(node->FName);
        if (node->FPid == "-1") break;
        current = node->FPid;
    }
    return names.join(" - ");
}

QString getCatgChilds(const TCatgCache& CatgCache, const QString& ACode) {
    if (ACode.isEmpty()) return QString();
    QStringList result;
    QSet<QString> seen;
    // Depth first: a category, then each child with its whole subtree in list order.
    std::vector<QString> stack{ACode};
    while (!stack.empty()) {
        const QString code = stack.back();
        stack.pop_back();
        // A category is listed once even if it can be reached twice, which also ends the walk
        // should the lists form a loop.
        if (seen.contains(code)) continue;
        seen.insert(code);
        result << code;
        // Children are pushed in reverse so that the first one is popped first. With 9 and 10
        // under 5 and 12 under 9, the result is "5,9,12,10".
        if (const QStringList* list = ChildList(CatgCache, code))
            for (auto it = list->crbegin(); it != list->crend(); ++it) stack.push_back(it->section('=', 0, 0));
    }
    return result.join(',');
}

QString AddChildCatg(TDM& dm, const QString& AFLTableName, const QString& APCode, const QString& ACatgName) {
    TMyQuery query(dm.dmglobal);
    query.ExecSQL(QString("insert into %1 (I_CATG_PID,C_CATG_NAME) values (%2,%3)")
                      .arg(AFLTableName, QString::number(APCode.toLongLong()), SQLValue(ACatgName)));
    // LAST_INSERT_ID belongs to the connection, so inserts from other workstations cannot disturb
    // it, but it has to be read on this connection before another insert. The path contains the
    // new id and therefore needs a second statement.
    query.Open("select LAST_INSERT_ID()");
    const QString id = query.Value(0, 0).AsString();
    TCatgCache* cache = CatgCacheOf(dm, AFLTableName);
    // The ancestors in the path come from the cache, so LoadCatg must have run for this table
    // before a category is added below another one.
    const QString path = cache ? PathUnder(*cache, APCode, id) : "/" + id + "/";
    query.ExecSQL(QString("update %1 set C_CATG_PATH=%2 where I_CATG_ID=%3").arg(AFLTableName, SQLValue(path), id));
    return id;
}

void LoadBomCache(TDM& dm, bool bRefresh) {
    if (!bRefresh && dm.BomCache) return;
    if (dm.BomCache)
        dm.BomCache->Clear();
    else
        dm.BomCache = std::make_unique<TObjHashMap<QStringList>>(10240);
    TMyQuery query(dm.dmglobal);
    query.Open("select PartNumber,PartNumberList,Quantity from bom order by PartNumber,NO");
    // The outer loop has no step of its own: the inner one advances row past all lines of one
    // assembly and always takes at least one. With rows A, A, B it stores A at row 2 and B at row
    // 3.
    for (int row = 0; row < query.RecordCount();) {
        const QString assembly = query.Value(row, 0).AsString();
        auto lines = std::make_unique<QStringList>();
        for (; row < query.RecordCount() && query.Value(row, 0).AsString() == assembly; ++row)
            *lines << query.Value(row, 1).AsString() + " = " + FormatFloatFixed(query.Value(row, 2).AsFloat(), FormatQtyFloat);
        dm.BomCache->Put(assembly, std::move(lines));
    }
}

void LoadUomTrans(TDM& dm, bool bRefresh) {
    if (!bRefresh && dm.UomTransCache) return;
    if (dm.UomTransCache)
        dm.UomTransCache->Clear();
    else
        dm.UomTransCache = std::make_unique<TObjHashMap<TUomTransList>>(10240);
    TMyQuery query(dm.dmglobal);
    query.Open("select PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate from uomtrans order by PartNumber,ID");
    // Grouped by part number in the same way as the bills above; a part without rows gets no entry
    // at all, not an empty list.
    for (int row = 0; row < query.RecordCount();) {
        const QString part = query.Value(row, 0).AsString();
        auto units = std::make_unique<TUomTransList>();
        for (; row < query.RecordCount() && query.Value(row, 0).AsString() == part; ++row) {
            RecUomTrans unit;
            unit.ID = static_cast<int>(query.Value(row, 1).AsInteger());
            unit.MainUOM = static_cast<int>(query.Value(row, 2).AsInteger());
            unit.MainDescUOM = static_cast<int>(query.Value(row, 3).AsInteger());
            unit.UOMDescribe = query.Value(row, 4).AsString();
            unit.TransRate = query.Value(row, 5).AsFloat();
            units->push_back(unit);
        }
        dm.UomTransCache->Put(part, std::move(units));
    }
}
