/*
 * Translates document-type codes to database names and back, using one constant table, Kinds. The
 * forward getters find a row by its code and return one column of it; the reverse lookups scan one
 * column for a name and return the row's code. The column is passed as a pointer to member, so
 * each direction needs just one template.
 */
#include "foundation/common/VoucherType.h"

#include <array>

namespace {

struct VoucherKind {
    TVoucherType type;
    const char* hzTable;
    const char* table;      // as written in SQL text
    const char* bareTable;  // as the reverse lookup compares it
    const char* dateField;
    const char* ledgerName; // empty: the kind has no stock ledger
};

// In the order in which the reverse lookups compare the names.
constexpr std::array<VoucherKind, 13> Kinds{{
    {vtCGSQD, "prhz", "pr", "pr", "PRDate", "pr"},
    {vtCGDHD, "purchaseorderhz", "purchaseorder", "purchaseorder", "PODate", "purchaseorder"},
    {vtCGRKD, "pur_inhz", "pur_in", "pur_in", "WarehouseInDate", "pur_in"},
    {vtSCDHD, "productionorderhz", "productionorder", "productionorder", "OrderDate", "productionorder"},
    {vtSCPGD, "scpgdhz", "scpgd", "scpgd", "AssignDate", "scpgd"},
    {vtRKD, "rkdhz", "rkd", "rkd", "WarehouseInDate", "in"},
    {vtCKSQD, "outreqhz", "outreq", "outreq", "OutReqDate", "outreq"},
    {vtCKD, "ckdhz", "ckd", "ckd", "WarehouseOutDate", "out"},
    {vtDHD, "dhdhz", "dhd", "dhd", "TransferDate", "move"},
    {vtQCKC, "qckc", "qckc", "qckc", "", "qckc"},
    {vtXSCKD, "xsdhz", "xsd", "xsd", "SaleDate", "sale"},
    {vtXSDHD, "orderhz", "`order`", "order", "OrderDate", "order"},
    {vtQUOTATION, "quotationhz", "quotation", "quotation", "QuotationDate", ""},
}};

// The codes have gaps (1 is followed by 5) and the rows are not in code order, so the row is
// searched for, never indexed.
const VoucherKind* FindKind(TVoucherType type) {
    for (const VoucherKind& kind : Kinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

template <class Field>
QString KindText(TVoucherType type, Field field) {
    const VoucherKind* kind = FindKind(type);
    return kind ? QString::fromLatin1(kind->*field) : QString();
}

template <class Field>
TVoucherType KindByText(const QString& name, Field field) {
    for (const VoucherKind& kind : Kinds) {
        const QLatin1String text(kind.*field);
        // The quotation's ledger name is empty; without this test an empty name would match it and
        // give vtQUOTATION instead of vtNoType.
        if (!text.isEmpty() && name.compare(text, Qt::CaseInsensitive) == 0) return kind.type;
    }
    return vtNoType;
}

} // namespace

QString GetVoucherHzTable(TVoucherType type) { return KindText(type, &VoucherKind::hzTable); }
QString GetVoucherTable(TVoucherType type) { return KindText(type, &VoucherKind::table); }
QString GetVoucherDateField(TVoucherType type) { return KindText(type, &VoucherKind::dateField); }

TVoucherType GetVoucherTypeByTable(const QString& name) {
    return KindByText(name, &VoucherKind::bareTable);
}

// Ledger names can differ from table names: "in" gives vtRKD here, while "rkd" gives vtNoType.
TVoucherType GetVoucherTypeByName(const QString& name) {
    return KindByText(name, &VoucherKind::ledgerName);
}
