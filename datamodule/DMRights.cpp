#include "datamodule/DM.h"

#include "datamodule/UnfilteredRead.h"
#include "foundation/common/SqlText.h"

namespace {

// Right values: read x 2 + write. An empty cache: the operator has no rows and may use all.
bool Allows(const THashMap& cache, const QString& code, bool write) {
    if (cache.IsEmpty()) return true;
    if (!cache.ContainsKey(code)) return false;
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
    if (list.isEmpty()) return "\"\"";
    list.chop(1);
    return list;
}

} // namespace

void TDM::LoadWarehouseRights() {
    GetHasMap(WarehouseRightCache,
              QString("select WarehouseCode,`read`*2+`write` as rw from wr where id=%1").arg(CurrentUser.ID));
}

void TDM::LoadDeptRights() {
    GetHasMap(DeptRightCache, QString("select DepartmentNO,`read`*2+`write` as rw from br where id=%1").arg(CurrentUser.ID));
}

bool TDM::IsWarehouseReadable(const QString& AWarehouseCode) {
    LoadWarehouse(false);
    return Allows(WarehouseRightCache, AWarehouseCode, false);
}

bool TDM::IsWarehouseWriteable(const QString& AWarehouseCode) {
    LoadWarehouse(false);
    return Allows(WarehouseRightCache, AWarehouseCode, true);
}

bool TDM::IsDeptReadable(const QString& ADeptNO) {
    LoadDept(false);
    return Allows(DeptRightCache, ADeptNO, false);
}

bool TDM::IsDeptWriteable(const QString& ADeptNO) {
    LoadDept(false);
    return Allows(DeptRightCache, ADeptNO, true);
}

QString TDM::GetReadableWarehouseList(bool bRefresh) {
    LoadWarehouse(bRefresh);
    return CodeList(WarehouseCDataSet, "WarehouseCode", [this](const QString& c) { return IsWarehouseReadable(c); });
}

QString TDM::GetWriteableWarehouseList(bool bRefresh) {
    LoadWarehouse(bRefresh);
    return CodeList(WarehouseCDataSet, "WarehouseCode", [this](const QString& c) { return IsWarehouseWriteable(c); });
}

QString TDM::GetReadableDepartmentList(bool bRefresh) {
    LoadDept(bRefresh);
    return CodeList(DeptCDataSet, "DepartmentNO", [this](const QString& c) { return IsDeptReadable(c); });
}

bool TDM::HasAllWarehouseRights() { return GetRecCount("wr", "id=" + QString::number(CurrentUser.ID)) == 0; }

bool TDM::HasAllDepartmentRights() { return GetRecCount("br", "id=" + QString::number(CurrentUser.ID)) == 0; }
