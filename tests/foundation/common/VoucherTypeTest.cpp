/*
 * Checks the mapping from a voucher type to its tables and date column, and the two lookups that
 * go from a name back to a type. The forward mapping runs as one parameterised test per KindRow.
 * The lookups accept different sets of names, so a name known to one may give vtNoType in the
 * other.
 */
#include "foundation/common/VoucherType.h"

#include <gtest/gtest.h>

namespace voucher_type_test {

namespace {

// Empty strings in a row mean that the type has no such table or column and the routines must
// return empty text.
struct KindRow {
    TVoucherType type;
    const char* hzTable;
    const char* table;
    const char* dateField;
};

class VoucherTables : public testing::TestWithParam<KindRow> {};

// The three routines are checked on the same row, so a type that is added to one of them but
// forgotten in another fails here.
TEST_P(VoucherTables, GiveTheKindsHeaderLineTableAndDateColumn) {
    const KindRow& row = GetParam();
    EXPECT_EQ(GetVoucherHzTable(row.type), QString::fromUtf8(row.hzTable));
    EXPECT_EQ(GetVoucherTable(row.type), QString::fromUtf8(row.table));
    EXPECT_EQ(GetVoucherDateField(row.type), QString::fromUtf8(row.dateField));
}

// The order line table carries back quotes because ORDER is a reserved word in SQL; its header
// table orderhz needs none. vtQCKC names the same table twice and has no date column. Codes
// without a voucher kind, such as 2 and 255, give three empty texts.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, VoucherTables,
    testing::Values(KindRow{vtCGDHD, "purchaseorderhz", "purchaseorder", "PODate"},
                    KindRow{vtCGRKD, "pur_inhz", "pur_in", "WarehouseInDate"},
                    KindRow{vtRKD, "rkdhz", "rkd", "WarehouseInDate"},
                    KindRow{vtCKD, "ckdhz", "ckd", "WarehouseOutDate"},
                    KindRow{vtXSCKD, "xsdhz", "xsd", "SaleDate"},
                    KindRow{vtXSDHD, "orderhz", "`order`", "OrderDate"},
                    KindRow{vtQUOTATION, "quotationhz", "quotation", "QuotationDate"},
                    KindRow{vtDHD, "dhdhz", "dhd", "TransferDate"},
                    KindRow{vtCKSQD, "outreqhz", "outreq", "OutReqDate"},
                    KindRow{vtQCKC, "qckc", "qckc", ""},
                    KindRow{vtCGSQD, "prhz", "pr", "PRDate"},
                    KindRow{vtSCDHD, "productionorderhz", "productionorder", "OrderDate"},
                    KindRow{vtSCPGD, "scpgdhz", "scpgd", "AssignDate"},
                    KindRow{vtNoType, "", "", ""},
                    KindRow{TVoucherType(2), "", "", ""},
                    KindRow{TVoucherType(255), "", "", ""}));

using NameCase = std::pair<const char*, TVoucherType>;

// Takes the lookup as a function pointer, so both lookups share one loop; the printed name tells
// which case failed.
void ExpectLookups(TVoucherType (*lookup)(const QString&), std::initializer_list<NameCase> cases) {
    for (const auto& [name, type] : cases) EXPECT_EQ(lookup(QString::fromUtf8(name)), type) << name;
}

// The name has to come without back quotes: "order" is found but "`order`" is not, so the text
// GetVoucherTable gives for vtXSDHD does not lead back to its type. Header tables such as orderhz
// are not matched either.
TEST(VoucherTypeByTable, MatchesLineTablesIgnoringCaseAndBackQuotes) {
    ExpectLookups(GetVoucherTypeByTable, {
        {"ORDER", vtXSDHD},     {"order", vtXSDHD},   {"quotation", vtQUOTATION},
        {"Pur_In", vtCGRKD},    {"qckc", vtQCKC},     {"pr", vtCGSQD},
        {"scpgd", vtSCPGD},     {"rkd", vtRKD},       {"`order`", vtNoType},
        {"orderhz", vtNoType},  {"", vtNoType},       {"in", vtNoType},
    });
}

// Some types go by another name here than their line table: "in" stands for vtRKD, "out" for
// vtCKD, "move" for vtDHD and "sale" for vtXSCKD. The table name "rkd" is therefore unknown to
// this lookup, and letter case is again ignored.
TEST(VoucherTypeByName, MatchesLedgerNamesButNotTheQuotation) {
    ExpectLookups(GetVoucherTypeByName, {
        {"pr", vtCGSQD},      {"purchaseorder", vtCGDHD}, {"pur_in", vtCGRKD},
        {"productionorder", vtSCDHD}, {"SCPGD", vtSCPGD}, {"In", vtRKD},
        {"outreq", vtCKSQD},  {"out", vtCKD},            {"move", vtDHD},
        {"qckc", vtQCKC},     {"sale", vtXSCKD},         {"order", vtXSDHD},
        {"quotation", vtNoType}, {"rkd", vtNoType},      {"", vtNoType},
    });
}

} // namespace

} // namespace voucher_type_test
