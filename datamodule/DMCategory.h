#pragma once
// The category trees of goods, suppliers and customers, the bills of materials and the units of
// measure, kept in memory by the data module.
//
// A category cache holds "_" + id -> the node, and parent id -> its children as "id=name"
// entries; the top of the tree is the parent "-1". A category's path is "/" followed by the
// ids from the top down to the category, each followed by "/" (/1/5/9/); filters select a
// category with its descendants by the path as a prefix.

#include "datamodule/DM.h"

#include <QString>

using TCatgCache = TObjHashMap<TCatgCacheItem>;

// Loads the cache of "wz_catg", "gfdw_catg" or "cust_catg" (through its local cache file);
// without bRefresh an existing cache is kept. Categories without a path get theirs computed
// and stored. Database errors propagate.
void LoadCatg(TDM& dm, const QString& ATable, bool bRefresh);
// The cache of one of the three tables; nullptr before its first load.
TCatgCache* CatgCacheOf(TDM& dm, const QString& ATable);

// Keeps a cache in step after a window added, renamed or moved the category ACode to the
// parent APCode with the name AName.
void updCatgInCache(TCatgCache& ACatgCache, const QString& ACode, const QString& APCode, const QString& AName);
// After a window deleted the category; its descendants stay in the cache.
void delCatgInCache(TCatgCache& ACatgCache, const QString& ACode);

// The node of a category, or nullptr.
TCatg* getCatg(const TCatgCache& CatgCache, const QString& ACode);
// The category and all its descendants, depth first in the order of the child lists: "5,9,12,10".
QString getCatgChilds(const TCatgCache& CatgCache, const QString& ACode);
// The ids from the top of the tree down to the category: "1,5,9"; empty for "" and "-1".
QString getCatgParents(const TCatgCache& CatgCache, const QString& ACode);
// The names from the top down to the category joined by " - ".
QString getCatgTitl(const TCatgCache& CatgCache, const QString& ACode);
// Stores a new category under APCode ("-1": the top) and its path; the result is its id. The
// cache is left to the caller (updCatgInCache). Database errors propagate.
QString AddChildCatg(TDM& dm, const QString& AFLTableName, const QString& APCode, const QString& ACatgName);

// Bills of materials: assembly part number (exactly as stored) -> "component = quantity" lines
// in line order. Units of measure: part number -> its units in ID order. Loaded once; with
// bRefresh rebuilt. Database errors propagate.
void LoadBomCache(TDM& dm, bool bRefresh);
void LoadUomTrans(TDM& dm, bool bRefresh);
