/*
 * Turns the operator's warehouse and department rights into SQL conditions and lists.
 * VoucherReadCondition joins a warehouse part and a department part with "and", leaving out a part
 * that restricts nothing, and VoucherAccess evaluates the result for one document. In the
 * templates %3 is a table or column name and is replaced first; Fill then puts in the header and
 * the list of readable codes. The two list functions walk the shared warehouse set with its filter
 * off.
 */
#include "datamodule/VoucherReadRights.h"

#include "datamodule/DM.h"
#include "datamodule/UnfilteredRead.h"
#include "foundation/common/SqlText.h"

namespace {

// The kind's line warehouse condition, "%1" standing for the header and "%2" for the readable
// warehouses; empty for a kind whose documents name no warehouse.
QString WarehouseCondition(TVoucherType AType) {
    switch (AType) {
    case vtRKD: case vtCKD: case vtCGRKD: case vtXSCKD:
        // One line in a readable warehouse is enough. Only %3 is replaced here; %1 and %2 stay for
        // Fill.
        return QStringLiteral("exists (select 1 from %3 where voucherno=%1.voucherno and warehousecode in (%2))")
            .replace(QLatin1String("%3"), GetVoucherTable(AType));
    case vtDHD:
        return QStringLiteral("exists (select 1 from dhd where voucherno=%1.voucherno and (SourceWarehouse in (%2) "
                              "or TargetWarehouse in (%2)))");
    default: return {};
    }
}

// The header's own department column and the header's employee column of the kind (either may
// be empty), the ones the kind's writes test.
struct TDeptColumns {
    // Null where the kind has no such column; DeptColumns' callers test for it before building a
    // condition.
    const char* Department;
    const char* Employee;
};

TDeptColumns DeptColumns(TVoucherType AType) {
    switch (AType) {
    case vtCGSQD: return {nullptr, "Applicant"};
    // These kinds have both columns, so both conditions must hold for the document to be readable.
    case vtCGDHD: case vtCGRKD: return {"PODepartment", "REPS"};
    case vtQUOTATION: return {nullptr, "OfferNO"};
    case vtXSDHD: return {nullptr, "REPS"};
    case vtCKSQD: return {"OutReqDept", nullptr};
    case vtDHD: return {nullptr, "TransferistNO"};
    case vtSCDHD: case vtSCPGD: return {"PRODDept", nullptr};
    case vtXSCKD: return {nullptr, "Saler"};
    case vtRKD: return {nullptr, "StockerNO"};
    case vtCKD: return {nullptr, "DrawerNO"};
    default: return {nullptr, nullptr};
    }
}

// Replaces %1 by the header and %2 by the list in one pass (the list is quoted and escaped).
QString Fill(const QString& ATemplate, const QString& AHeader, const QString& AList) {
    QString out;
    for (int i = 0; i < ATemplate.size(); ++i) {
        // One pass keeps inserted text from being scanned again: a code "A%1" in the list stays as
        // it is, where chained replacements would put the header's name into it. A "%" before any
        // other character is copied.
        if (ATemplate[i] == '%' && i + 1 < ATemplate.size() && (ATemplate[i + 1] == '1' || ATemplate[i + 1] == '2')) {
            out += ATemplate[i + 1] == '1' ? AHeader : AList;
            ++i;
        } else {
            out += ATemplate[i];
        }
    }
    return out;
}

} // namespace

QString VoucherReadCondition(TDM& dm, TVoucherType AType, const QString& AHeader) {
    QStringList parts;
    const QString warehouse = WarehouseCondition(AType);
    // A kind without a warehouse and an operator with all warehouse rights both add nothing; the
    // list is fetched only when it is needed.
    if (!warehouse.isEmpty() && !dm.HasAllWarehouseRights())
        parts << Fill(warehouse, AHeader, dm.GetReadableWarehouseList(false));
    const QString departments = VoucherDepartmentReadCondition(dm, AType, AHeader);
    if (!departments.isEmpty()) parts << departments;
    return parts.join(QStringLiteral(" and "));
}

QString VoucherDepartmentReadCondition(TDM& dm, TVoucherType AType, const QString& AHeader) {
    QStringList parts;
    const TDeptColumns dept = DeptColumns(AType);
    if ((dept.Department || dept.Employee) && !dm.HasAllDepartmentRights()) {
        const QString list = dm.GetReadableDepartmentList(false);
        // For the header "h" and OutReqDept this gives (ifnull(h.OutReqDept,"")="" or h.OutReqDept
        // in (...)), so a document that names no department stays readable.
        if (dept.Department)
            parts << Fill(QStringLiteral("(ifnull(%1.%3,\"\")=\"\" or %1.%3 in (%2))")
                              .replace(QLatin1String("%3"), QLatin1String(dept.Department)),
                          AHeader, list);
        // An empty employee number passes, but a number with no row in person fails, because
        // exists then finds nothing.
        if (dept.Employee)
            parts << Fill(QStringLiteral("(ifnull(%1.%3,\"\")=\"\" or exists (select 1 from person where "
                                         "person.WorkingNO=%1.%3 and person.DepartmentNO in (%2)))")
                              .replace(QLatin1String("%3"), QLatin1String(dept.Employee)),
                          AHeader, list);
    }
    return parts.join(QStringLiteral(" and "));
}

TVoucherAccess VoucherAccess(TDM& dm, TVoucherType AType, const QString& AVoucherNO) {
    const QString table = GetVoucherHzTable(AType);
    // The statement below gives the table no alias, so the table's own name serves as the header's
    // name in the condition.
    QString rights = VoucherReadCondition(dm, AType, table);
    // No condition means no restriction; the constant keeps the select valid and makes a stored
    // document Readable.
    if (rights.isEmpty()) rights = QStringLiteral("1");
    tarvik::mysql::TMyQuery query(dm.dmglobal);
    // The condition is selected, not put into the where clause: a document the operator may not
    // read still returns a row, with 0, and so differs from one that is not stored. The single arg
    // call fills all three places at once, so a "%2" inside the rights text is not replaced.
    query.Open(QStringLiteral("select %1 from %2 where VoucherNO=\"%3\" limit 1")
                   .arg(rights, table, EscapeSQLStr(AVoucherNO)));
    if (query.RecordCount() == 0) return TVoucherAccess::Missing;
    return query.Value(0, 0).AsInteger() ? TVoucherAccess::Readable : TVoucherAccess::Refused;
}

QString WarehouseReadCondition(TDM& dm, const QString& AColumn) {
    if (dm.HasAllWarehouseRights()) return {};
    return QStringLiteral("%1 in (%2)").arg(AColumn, dm.GetReadableWarehouseList(false));
}

QStringList ReadableWarehouseCodes(TDM& dm) {
    // Loading comes first because TUnfilteredRead decides in its constructor whether the set is
    // active and filtered.
    dm.LoadWarehouse(false);
    QStringList codes;
    TDM::TClientDataSet& warehouses = dm.WarehouseCDataSet;
    // Lives until the return, so the filter comes back after the walk even when a read throws.
    TUnfilteredRead whole(warehouses);
    for (warehouses.First(); !warehouses.Eof(); warehouses.Next()) {
        const QString code = warehouses.FieldByName("WarehouseCode").AsString();
        if (dm.IsWarehouseReadable(code)) codes << code;
    }
    return codes;
}

QStringList WriteableWarehouseTitles(TDM& dm) {
    dm.LoadWarehouse(false);
    QStringList titles;
    TDM::TClientDataSet& warehouses = dm.WarehouseCDataSet;
    TUnfilteredRead whole(warehouses);
    // The right is tested by the warehouse's code, while the title is what is collected.
    for (warehouses.First(); !warehouses.Eof(); warehouses.Next())
        if (dm.IsWarehouseWriteable(warehouses.FieldByName("WarehouseCode").AsString()))
            titles << warehouses.FieldByName("_name").AsString();
    return titles;
}
