/*
 * Turns master-data codes into names and "code - name" titles, and fills the string lists that
 * selectors show. Single titles mostly go through the lookups of DMValidators, which answer from
 * the data module's caches and fetch a code they lack. Most lists first load a data set and then
 * walk it, collecting the ready title from its _name field. The address list and the
 * single-position title use no cache and query the server on each call with a non-empty code.
 */
#include "datamodule/DMTitles.h"

#include "datamodule/DMSqlValue.h"
#include "datamodule/DMValidators.h"
#include "datamodule/UnfilteredRead.h"

#include <functional>

using tarvik::mysql::TMyQuery;

QString GetWarehouseName(TDM& dm, const QString& AWarehouseCode) {
    QString name;
    // The answer needs no check: the name is written only on success, so an unknown code leaves it
    // empty.
    IsValidWarehouse(dm, AWarehouseCode, name);
    return name;
}

QString GetPositionName(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode) {
    QString name;
    IsValidPosition(dm, AWarehouseCode, APositionCode, name);
    return name;
}

QString GetWarehouseTitl(TDM& dm, const QString& AWarehouseCode) {
    if (AWarehouseCode.isEmpty()) return QString();
    // An unknown code still gives a title: "W9" without a record becomes "W9 - ".
    return AWarehouseCode + " - " + GetWarehouseName(dm, AWarehouseCode);
}

QString GetPositionTitl(TDM& dm, const QString& AWarehouseCode, const QString& APositionCode) {
    if (AWarehouseCode.isEmpty() || APositionCode.isEmpty()) return QString();
    return APositionCode + " - " + GetPositionName(dm, AWarehouseCode, APositionCode);
}

namespace {
// An empty code stands for a record that was not found and gives no title. A found record without
// a name still gives its code and the separator, such as "S1 - ".
QString Title(const QString& code, const QString& name) { return code.isEmpty() ? QString() : code + " - " + name; }
} // namespace

QString GetSupplierTitl(TDM& dm, const QString& ASupplierNO) {
    const RecSupplier r = GetSupplier(dm, ASupplierNO);
    return Title(r.SupplierNo, r.CropName);
}

QString GetCustomerTitl(TDM& dm, const QString& ACustomerNO) {
    const RecCustomer r = GetCustomer(dm, ACustomerNO);
    return Title(r.CustomerNO, r.CropName);
}

QString GetDeptTitl(TDM& dm, const QString& ADeptNO) {
    const RecDept r = GetDept(dm, ADeptNO);
    return Title(r.DepartmentNO, r.DepartmentName);
}

QString GetEmployeeTitl(TDM& dm, const QString& AEENO) {
    QString name, dept;
    // An employee whose department is not found still passes, and the title then ends in a bare
    // separator.
    if (!IsValidEE(dm, AEENO, name, dept)) return QString();
    return AEENO + " - " + name + " - " + dept;
}

QString GetOnePositionTitlByWarehouse(TDM& dm, const QString& AWarehouseCode) {
    if (AWarehouseCode.isEmpty()) return QString();
    tarvik::mysql::TMyQuery query(dm.Connection());
    // Two rows are enough to tell a single position from several, so no more are read. Zero rows
    // and two rows both end in an empty title.
    query.Open(QStringLiteral("select PositionCode, PositionName from hw where WarehouseCode=\"%1\" limit 2")
                   .arg(EscapeSQLStr(AWarehouseCode)));
    if (query.RecordCount() != 1) return QString();
    return query.Value(0, 0).AsString() + " - " + query.Value(0, 1).AsString();
}

namespace {

// The titles of the rows a test accepts, in the data set's order.
void Titles(TDM::TClientDataSet& dataSet, QStringList& list, const std::function<bool(TDM::TClientDataSet&)>& accept) {
    list.clear();
    TUnfilteredRead whole(dataSet);
    // Taken once before the loop: the field reads the row the cursor stands on, so each pass
    // yields that row's title.
    auto& title = dataSet.FieldByName("_name");
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        if (!accept || accept(dataSet)) list << title.AsString();
}

QString Column(TDM::TClientDataSet& dataSet, const char* name) { return dataSet.FieldByName(name).AsString(); }

} // namespace

void GetWarehouseList(TDM& dm, QStringList& tsWareHouseList, TFilter WarehouseFilter) {
    dm.LoadWarehouse(false);
    Titles(dm.WarehouseCDataSet, tsWareHouseList, [&](TDM::TClientDataSet& ds) {
        // Any filter value other than fNoFilter applies the operator's read rights.
        return WarehouseFilter == TFilter::fNoFilter || dm.IsWarehouseReadable(Column(ds, "WarehouseCode"));
    });
}

void GetPositionList(TDM& dm, QStringList& tsPositionList, const QString& WareHouseCode) {
    // Cleared before the early return, so that an empty code does not leave the positions of an
    // earlier warehouse in the list.
    tsPositionList.clear();
    if (WareHouseCode.isEmpty()) return;
    dm.LoadPosition(false);
    // The comparison is exact, unlike the upper-cased keys of IsValidPosition: "w1" lists nothing
    // for positions stored under "W1".
    Titles(dm.PositionCDataSet, tsPositionList,
           [&](TDM::TClientDataSet& ds) { return Column(ds, "WarehouseCode") == WareHouseCode; });
}

void GetDepartmentList(TDM& dm, QStringList& tsDepartmentList, TFilter DepartmentFilter) {
    dm.LoadDept(false);
    Titles(dm.DeptCDataSet, tsDepartmentList, [&](TDM::TClientDataSet& ds) {
        return DepartmentFilter == TFilter::fNoFilter || dm.IsDeptReadable(Column(ds, "DepartmentNO"));
    });
}

void GetEmployeeList(TDM& dm, QStringList& tsEmployeeList, const QString& DepartmentNO, TFilter DepartmentFilter) {
    dm.LoadEE(false);
    Titles(dm.EECDataSet, tsEmployeeList, [&](TDM::TClientDataSet& ds) {
        const QString dept = Column(ds, "DepartmentNO");
        // Any resignation date excludes the employee, even one still in the future. The read right
        // is checked on the employee's own department, so it also applies when no department was
        // asked for.
        return ds.FieldByName("ResignDate").IsNull() && (DepartmentNO.isEmpty() || dept == DepartmentNO) &&
               (DepartmentFilter == TFilter::fNoFilter || dm.IsDeptReadable(dept));
    });
}

void GetUnitList(TDM& dm, QStringList& tsValue) {
    dm.LoadUnit(false);
    // A null test becomes an empty std::function, which Titles takes as accepting each row.
    Titles(dm.UnitCDataSet, tsValue, nullptr);
}

void GetTaxRateList(TDM& dm, QStringList& tsValue) {
    dm.LoadTaxrate(false);
    Titles(dm.TaxRateCDataSet, tsValue, nullptr);
}

void GetAddressList(TDM& dm, QStringList& tsAddressList, const QString& ACustomerNO) {
    tsAddressList.clear();
    if (ACustomerNO.isEmpty()) return;
    // The two tables are read alike and differ only in the column that holds the first phone
    // number.
    const auto addLines = [&](const QString& table, const char* phone) {
        TMyQuery query(dm.dmglobal);
        query.Open(QString("select * from %1 where customerno=%2").arg(table, SQLValue(ACustomerNO)));
        for (int row = 0; row < query.RecordCount(); ++row) {
            QStringList texts;
            for (const char* column : {"Contact", "Address", phone, "Tel", "Email", "Fax"})
                texts << query.Value(row, query.FieldByName(QLatin1String(column))).AsString();
            // A contact without any of the six texts is no address: its bare separators would
            // be stored as the delivery address of a document that takes the first line.
            if (texts.join(QString()).trimmed().isEmpty()) continue;
            // Empty texts keep their place, so a line always has five separators.
            tsAddressList << texts.join(" - ");
        }
    };
    // The order matters: the customer's own contact must come first to be the line a document
    // takes by default.
    addLines("customer", "Contact_Tel");
    addLines("other_contact_customer", "Mobile");
}
