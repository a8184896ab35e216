/*
 * Answers whether the current operator may read or write a warehouse or department, and builds
 * quoted lists of the permitted codes for use inside "in (...)". Each kind has a cache of rights
 * and a flag for a failed read, because an empty cache alone would mean no restrictions. The
 * single checks and the lists judge by cache and flag, and the lists first read the rights again
 * after a failure. The questions about having all rights bypass the cache and count the rows on
 * the server.
 */
#include "datamodule/DM.h"

#include "datamodule/DMErrors.h"
#include "datamodule/UnfilteredRead.h"
#include "foundation/common/SqlText.h"

namespace {

// Right values: read x 2 + write. An empty cache: the operator has no rows and may use all;
// rights whose read failed allow nothing.
bool Allows(const THashMap& cache, bool failed, const QString& code, bool write) {
    // This test has to come before the one for an empty cache: a failed read also leaves the cache
    // empty, and would otherwise allow everything.
    if (failed) return false;
    if (cache.IsEmpty()) return true;
    if (!cache.ContainsKey(code)) return false;
    // Read 1 and write 0 give 1 x 2 + 0 = 2, which passes for reading and fails for writing; 3
    // passes for both and 0 for neither.
    const int value = cache.Get(code).toString().toInt();
    return write ? (value == 1 || value == 3) : (value == 2 || value == 3);
}

QString CodeList(TDM::TClientDataSet& dataSet, const QString& codeField, const std::function<bool(const QString&)>& passes) {
    QString list;
    TUnfilteredRead whole(dataSet);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        const QString code = dataSet.FieldByName(codeField).AsString();
        if (passes(code)) list += "\"" + EscapeSQLStr(code) + "\",";
    }
    // With no permitted code the list is a pair of quotes, which keeps "in (...)" valid SQL where
    // empty brackets would be a syntax error.
    if (list.isEmpty()) return "\"\"";
    list.chop(1);
    return list;
}

// A failed read leaves the cache empty: it is marked failed before the read and cleared of
// the mark only once the rows are in.
void LoadRights(TDM& ADM, THashMap& ACache, bool& AFailed, const QString& ASQL) {
    AFailed = true;
    ADM.GetHasMap(ACache, ASQL);
    AFailed = false;
}

// The operator has no rows in the rights table; a failed count refuses with its error.
bool NoRightRows(TDM& ADM, const QString& ATable) {
    try {
        tarvik::mysql::TMyQuery query(ADM.dmglobal);
        query.Open(QStringLiteral("select count(*) from `%1` where id=%2").arg(ATable, QString::number(CurrentUser.ID)));
        return query.Value(0, 0).AsInteger() == 0;
    } catch (const std::exception& e) {
        throw EReadRefused(ReadFailedText(e, QStringLiteral("RightsReadFailed")));
    }
}

} // namespace

void TDM::LoadWarehouseRights() {
    LoadRights(*this, WarehouseRightCache, WarehouseRightsFailed,
               QString("select WarehouseCode,`read`*2+`write` as rw from wr where id=%1").arg(CurrentUser.ID));
}

void TDM::LoadDeptRights() {
    LoadRights(*this, DeptRightCache, DeptRightsFailed,
               QString("select DepartmentNO,`read`*2+`write` as rw from br where id=%1").arg(CurrentUser.ID));
}

bool TDM::IsWarehouseReadable(const QString& AWarehouseCode) {
    LoadWarehouse(false);
    return Allows(WarehouseRightCache, WarehouseRightsFailed, AWarehouseCode, false);
}

bool TDM::IsWarehouseWriteable(const QString& AWarehouseCode) {
    LoadWarehouse(false);
    return Allows(WarehouseRightCache, WarehouseRightsFailed, AWarehouseCode, true);
}

bool TDM::IsDeptReadable(const QString& ADeptNO) {
    LoadDept(false);
    return Allows(DeptRightCache, DeptRightsFailed, ADeptNO, false);
}

bool TDM::IsDeptWriteable(const QString& ADeptNO) {
    LoadDept(false);
    return Allows(DeptRightCache, DeptRightsFailed, ADeptNO, true);
}

QString TDM::GetReadableWarehouseList(bool bRefresh) {
    LoadWarehouse(bRefresh);
    // While the flag is set every check refuses and the list would come out empty, so the rights
    // are read once more. An error in this second read reaches the caller instead of an empty
    // list.
    if (WarehouseRightsFailed) LoadWarehouseRights();
    return CodeList(WarehouseCDataSet, "WarehouseCode", [this](const QString& c) { return IsWarehouseReadable(c); });
}

QString TDM::GetWriteableWarehouseList(bool bRefresh) {
    LoadWarehouse(bRefresh);
    if (WarehouseRightsFailed) LoadWarehouseRights();
    return CodeList(WarehouseCDataSet, "WarehouseCode", [this](const QString& c) { return IsWarehouseWriteable(c); });
}

QString TDM::GetReadableDepartmentList(bool bRefresh) {
    LoadDept(bRefresh);
    if (DeptRightsFailed) LoadDeptRights();
    return CodeList(DeptCDataSet, "DepartmentNO", [this](const QString& c) { return IsDeptReadable(c); });
}

// True means that no restrictions are recorded. An operator whose rows grant every single
// warehouse still gets false here and is handled code by code.
bool TDM::HasAllWarehouseRights() { return NoRightRows(*this, QStringLiteral("wr")); }

bool TDM::HasAllDepartmentRights() { return NoRightRows(*this, QStringLiteral("br")); }
