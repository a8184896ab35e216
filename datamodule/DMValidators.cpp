/*
 * Resolves master-data codes to records, names and block flags through the data module's caches. A
 * lookup loads its kind's data set, searches the cache under the upper-cased code, and on a miss
 * lets FillOnMiss fetch the row and run the kind's row handler, after which the cache is searched
 * again. The existence, block and limit questions are built on these lookups, so any of them may
 * query the server and add to the shared caches. The load has to come before the cache search.
 */
#include "datamodule/DMValidators.h"

#include "datamodule/DMSqlValue.h"
#include "datamodule/UnfilteredRead.h"
#include "foundation/common/FloatText.h"
#include "platform/mysql/MyDataSetLoader.h"

using tarvik::mysql::TMyQuery;

namespace {

// How a code missing from a kind's cache is fetched and added.
struct TMissFill {
    // The data set and the row handler must belong to the same kind, as the handler parses the row
    // that was fetched for that data set. Callers fill the members by position, so their order
    // matters.
    TDM::TClientDataSet TDM::*DataSet;
    TDM::TRowHandler OnRow;
    QString Statement;   // one row, every column and an empty title "_name"
    QString KeyFields;   // to find the appended row: "Code" or "Code1;Code2"
};

// Fetches the row and runs the kind's row parse on it as a row of the kind's data set, which
// files the record (or names and flags) under its cache key and writes the title. False when
// the table has no such row.
bool FillOnMiss(TDM& dm, const TMissFill& fill) {
    TMyQuery query(dm.dmglobal);
    query.Open(fill.Statement);
    // Nothing is remembered about a code that does not exist, so each later lookup of it runs the
    // query again.
    if (query.RecordCount() == 0) return false;
    TDM::TClientDataSet& dataSet = dm.*fill.DataSet;
    if (!dataSet.Active()) {
        // The kind's data set is not kept (goods without auto-completion): the record is
        // built from the fetched row alone.
        TDM::TClientDataSet row;
        // The temporary row lives only until the handler has filed the record. The kind's own data
        // set stays inactive, so later misses take this branch too.
        tarvik::mysql::LoadIntoDataSet(query, row);
        row.First();
        (dm.*fill.OnRow)(row);
        return true;
    }
    TUnfilteredRead whole(dataSet);
    tarvik::mysql::AppendIntoDataSet(query, dataSet);
    // The key is read from the fetched row and not from the caller's code, because the server may
    // match in another case: a request for "w1" can return "W1", and Locate then searches for the
    // stored spelling. It also puts the cursor on the new row, which the handler needs as its
    // current row.
    QVariantList key;
    for (const QString& field : fill.KeyFields.split(';'))
        key << query.Value(0, query.FieldByName(field)).AsString();
    if (!dataSet.Locate(fill.KeyFields, key)) return false;
    (dm.*fill.OnRow)(dataSet);
    return true;
}

QString MasterRow(const QString& table, const QString& keyField, const QString& code) {
    // The empty _name column gives the row handler a field to write the title into. The
    // three-argument arg() replaces all markers in one pass, so a percent sign inside the code is
    // not taken for a marker.
    return QString("select *,\"\" _name from %1 where %2=%3").arg(table, keyField, SQLValue(code));
}

// The record under the key, fetching it on a miss; nullptr when it does not exist.
template <class Map>
auto* Lookup(TDM& dm, Map& map, const QString& code, const TMissFill& fill) {
    const QString key = code.toUpper();
    // The result of the fetch is not needed, since the search that follows decides. The pointer
    // returned refers to the cache's own record, so the callers copy it before handing it out.
    if (!map.ContainsKey(key)) FillOnMiss(dm, fill);
    return map.Get(key);
}

} // namespace

bool IsValidPartNumber(TDM& dm, const QString& APartNumber, RecWZ& GoodsInfo) {
    // Reset first, so that a false answer never leaves the goods of an earlier call in the output.
    GoodsInfo = RecWZ{};
    if (APartNumber.trimmed().isEmpty()) return false;
    dm.LoadWz(false);
    // The column list must be ready before Lookup is called: the statement is put together as its
    // argument, even when the cache already holds the goods.
    if (dm.FWzFields.isEmpty()) dm.LoadWzField();
    const RecWZ* goods = Lookup(dm, dm.WzCache, APartNumber,
                                {&TDM::WzCDataSet, &TDM::OnParseWzRecord,
                                 "select " + dm.FWzFields + ",\"\" cropname,\"\" DepartmentName,\"\" _name from wz " +
                                     "where PartNumber='" + EscapeSQLStr(APartNumber) + "'",
                                 "PartNumber"});
    if (!goods) return false;
    CopyRecWZ(*goods, GoodsInfo);
    return true;
}

RecSupplier GetSupplier(TDM& dm, const QString& ASupplierNO) {
    // Trimming serves only this test. The lookup uses the code as passed, so "S1" with a leading
    // space is searched with that space.
    if (ASupplierNO.trimmed().isEmpty()) return {};
    dm.LoadSupplier(false);
    const auto* r = Lookup(dm, dm.SupCache, ASupplierNO,
                           {&TDM::SupplierCDataSet, &TDM::OnParseSupplierRecord,
                            MasterRow("gfdw", "SupplierNO", ASupplierNO), "SupplierNO"});
    return r ? *r : RecSupplier{};
}

RecCustomer GetCustomer(TDM& dm, const QString& ACustomerNO) {
    if (ACustomerNO.trimmed().isEmpty()) return {};
    dm.LoadCustomer(false);
    const auto* r = Lookup(dm, dm.CustCache, ACustomerNO,
                           {&TDM::CustomerCDataSet, &TDM::OnParseCustomerRecord,
                            MasterRow("customer", "CustomerNO", ACustomerNO), "CustomerNO"});
    return r ? *r : RecCustomer{};
}

RecDept GetDept(TDM& dm, const QString& ADeptNO) {
    if (ADeptNO.trimmed().isEmpty()) return {};
    dm.LoadDept(false);
    const auto* r = Lookup(dm, dm.DeptCache, ADeptNO,
                           {&TDM::DeptCDataSet, &TDM::OnParseDeptRecord, MasterRow("bm", "DepartmentNO", ADeptNO),
                            "DepartmentNO"});
    return r ? *r : RecDept{};
}

RecPerson GetEmployee(TDM& dm, const QString& AEENO) {
    if (AEENO.trimmed().isEmpty()) return {};
    dm.LoadEE(false);
    const auto* r = Lookup(dm, dm.PersonCache, AEENO,
                           {&TDM::EECDataSet, &TDM::OnParseEERecord, MasterRow("person", "WorkingNO", AEENO),
                            "WorkingNO"});
    return r ? *r : RecPerson{};
}

// The name is assigned only on success; on false the caller's string keeps what it held.
bool IsValidWarehouse(TDM& dm, const QString& AWarehouseCode, QString& WarehouseName) {
    if (AWarehouseCode.isEmpty()) return false;
    dm.LoadWarehouse(false);
    const QString key = AWarehouseCode.toUpper();
    if (!dm.WCache.ContainsKey(key) &&
        !FillOnMiss(dm, {&TDM::WarehouseCDataSet, &TDM::OnParseWarehouseRecord,
                         MasterRow("kfm", "WarehouseCode", AWarehouseCode), "WarehouseCode"}))
        return false;
    // Checked again after a fetch, because the row is filed under its own code. Where the server
    // compares more loosely than the cache key, that can differ from the code asked for.
    if (!dm.WCache.ContainsKey(key)) return false;
    WarehouseName = dm.WCache.Get(key).toString();
    return true;
}

bool IsValidPosition(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode, QString& PositionName) {
    if (AWarehouseCode.isEmpty() || APositionCode.isEmpty()) return false;
    dm.LoadPosition(false);
    // Warehouse "w1" and position "a-01" give the key "W1/A-01", since a position code alone does
    // not identify a position.
    const QString key = (AWarehouseCode + "/" + APositionCode).toUpper();
    if (!dm.PCache.ContainsKey(key) &&
        !FillOnMiss(dm, {&TDM::PositionCDataSet, &TDM::OnParsePositionRecord,
                         QString("select *,\"\" _name from hw where WarehouseCode=%1 and PositionCode=%2")
                             .arg(SQLValue(AWarehouseCode), SQLValue(APositionCode)),
                         "WarehouseCode;PositionCode"}))
        return false;
    if (!dm.PCache.ContainsKey(key)) return false;
    PositionName = dm.PCache.Get(key).toString();
    return true;
}

bool IsValidEE(TDM& dm, const QString& AEENO, QString& EEName, QString& DeptNO, QString& DeptName) {
    EEName.clear();
    DeptNO.clear();
    DeptName.clear();
    const RecPerson person = GetEmployee(dm, AEENO);
    // GetEmployee answers an unknown number with an empty record, so an empty WorkingNO means not
    // found.
    if (person.WorkingNO.isEmpty()) return false;
    EEName = person.Name;
    DeptNO = person.DepartmentNO;
    DeptName = GetDept(dm, person.DepartmentNO).DepartmentName;
    return true;
}

bool IsValidEE(TDM& dm, const QString& AEENO, QString& EEName, QString& DeptName) {
    QString deptNO;
    return IsValidEE(dm, AEENO, EEName, deptNO, DeptName);
}

QString GetDepartmentNOByWorkingNO(TDM& dm, const QString& AWorkingNO) {
    return GetEmployee(dm, AWorkingNO).DepartmentNO;
}

bool IsSupplierExists(TDM& dm, const QString& ASupplierNO) {
    // An unknown code yields an empty record, which differs from the argument and gives false. A
    // code of spaces only is also false, although an empty one is true.
    return GetSupplier(dm, ASupplierNO).SupplierNo.compare(ASupplierNO, Qt::CaseInsensitive) == 0;
}

bool IsCustomerExists(TDM& dm, const QString& ACustomerNO) {
    return GetCustomer(dm, ACustomerNO).CustomerNO.compare(ACustomerNO, Qt::CaseInsensitive) == 0;
}

// These three rely on a default-built record having a block value of 0. Any other value counts as
// blocked.
bool IsSupplierBlocked(TDM& dm, const QString& ASupplierNO) { return GetSupplier(dm, ASupplierNO).block != 0; }
bool IsCustomerBlocked(TDM& dm, const QString& ACustomerNO) { return GetCustomer(dm, ACustomerNO).block != 0; }
bool IsStaffBlocked(TDM& dm, const QString& AWorkingNO) { return GetEmployee(dm, AWorkingNO).Block != 0; }

bool IsWarehouseExists(TDM& dm, const QString& WarehouseCode) {
    QString name;
    return IsValidWarehouse(dm, WarehouseCode, name);
}

bool IsPositionExists(TDM& dm, const QString& WarehouseCode, const QString& PositionCode) {
    QString name;
    return IsValidPosition(dm, WarehouseCode, PositionCode, name);
}

bool IsWarehouseBlocked(TDM& dm, const QString& AWarehouseCode) {
    // The existence test must run first, as it loads the cache and fetches a missing warehouse.
    // The flag lies beside the name, for "w1" under "W1_BLOCK", and only the value 1 blocks.
    return IsWarehouseExists(dm, AWarehouseCode) && VarToInt(dm.WCache.Get(AWarehouseCode.toUpper() + "_BLOCK")) == 1;
}

bool IsPositionBlocked(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode) {
    return IsPositionExists(dm, AWarehouseCode, APositionCode) &&
           VarToInt(dm.PCache.Get((AWarehouseCode + "/" + APositionCode).toUpper() + "_BLOCK")) == 1;
}

double GetLowerLimit(TDM& dm, const QString& APartNumber) {
    RecWZ goods;
    // A result of 0 can mean either an unknown part number or goods whose limit is 0.
    return IsValidPartNumber(dm, APartNumber, goods) ? goods.LowerLimit : 0;
}

double GetUpperLimit(TDM& dm, const QString& APartNumber) {
    RecWZ goods;
    return IsValidPartNumber(dm, APartNumber, goods) ? goods.UpperLimit : 0;
}
