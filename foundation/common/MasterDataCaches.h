#pragma once
// The in-memory master data of the data module: documents and lists look codes up here
// without a query. The data module fills and refreshes these caches and upper-cases every
// code before it puts or looks it up, so that lookups ignore case.

#include "foundation/common/MasterRecords.h"
#include "foundation/common/TObjHashMap.h"
#include "foundation/common/TPointerHashMap.h"

#include <QString>
#include <vector>

// Goods by part number (102,400 buckets in the data module).
class TWzHashMap : public TPointerHashMap<RecWZ> {
public:
    using TPointerHashMap::TPointerHashMap;
};

// Customers by customer number (1,024 buckets).
class TCustHashMap : public TPointerHashMap<RecCustomer> {
public:
    using TPointerHashMap::TPointerHashMap;
};

// Suppliers by supplier number (1,024 buckets).
class TSupHashMap : public TPointerHashMap<RecSupplier> {
public:
    using TPointerHashMap::TPointerHashMap;
};

// Departments by department number (1,024 buckets).
class TDeptHashMap : public TPointerHashMap<RecDept> {
public:
    using TPointerHashMap::TPointerHashMap;
};

// Staff by staff number (1,024 buckets).
class TPersonHashMap : public TPointerHashMap<RecPerson> {
public:
    using TPointerHashMap::TPointerHashMap;
};

// One category of goods, customers or suppliers.
class TCatg {
public:
    TCatg(const QString& aid, const QString& apid, const QString& aname, const QString& apath)
        : FId(aid), FPid(apid), FName(aname), FPath(apath) {}

    QString FId;    // its code
    QString FPid;   // the parent's code
    QString FName;
    QString FPath;  // codes from the root, for "begins with" filters
};

// The units of measure of one goods item, in the order of their ID.
using TUomTransList = std::vector<RecUomTrans>;
