// The account-set creation script (dbSQL/<language>/stock.sql): every table of the system with
// the widths, keys, foreign keys and default rows that the rest of the program relies on.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace creation_script_test {

using tarvik::test::TestDatabase;

namespace {

// The value of the language text "tablelist": the tables whose presence marks a database as
// one of this system.
const char* const kTableList =
    "settings,user,wr,br,inbox,outbox,attachments_inbox,attachments_outbox,"
    "wz,wz_catg,gfdw_catg,cust_catg,uomtrans,cus_wz,xsfs_wz,promotion_wz,bom,mobomcost,"
    "gfdw,other_contact_supplier,customer,other_contact_customer,ourcompany,bm,person,kfm,hw,"
    "xsfs,rkfs,ckfs,dhfs,prodtype,prtype,taxrate,purchasetype,thfs,currency,fyfs,zffs,dw,invoicetype,"
    "attachments,attachments_customer,attachments_supplier,attachments_person,attachments_voucher,"
    "prhz,pr,purchaseorderhz,purchaseorder,pur_inhz,pur_in,rkdhz,rkd,ckdhz,ckd,xsdhz,xsd,orderhz,order,"
    "quotationhz,quotation,dhdhz,dhd,outreqhz,outreq,productionorderhz,productionorder,scpgdhz,scpgd,"
    "pdate,qckc,kcmx,batchtrace";

// The adjacent literals join into one string, so every piece but the last ends in a comma; without
// it two names would fuse into one. The names must stay in lower case, because the tests compare
// them with lower-cased names from the server.
QStringList tableList() { return QString::fromLatin1(kTableList).split(QLatin1Char(',')); }

// Listed in the same order as kLineTables, each name being the line table's name plus "hz". The
// tests on unique numbers, date indexes and stamps loop over this list, so a new document type is
// covered once it stands in both lists.
const QStringList kHeaderTables = {"prhz", "purchaseorderhz", "pur_inhz", "rkdhz", "ckdhz", "xsdhz",
                                   "orderhz", "quotationhz", "dhdhz", "outreqhz", "productionorderhz",
                                   "scpgdhz"};
// This must stay above kGoodsUsers, which copies it during static initialisation in the same file.
// `order` is a reserved word: it can be compared as a quoted string, but needs back-quotes where
// it names a table in a statement.
const QStringList kLineTables = {"pr", "purchaseorder", "pur_in", "rkd", "ckd", "xsd", "order",
                                 "quotation", "dhd", "outreq", "productionorder", "scpgd"};
// Tables whose rows keep a goods item from being deleted and follow a renamed goods code.
const QStringList kGoodsUsers = kLineTables + QStringList{"qckc", "kcmx"};
// A table belongs here when it must carry a modi_time column that the server maintains itself;
// CachedTablesCarryTheirChangeTime checks the exact definition.
const QStringList kCachedTables = {"kfm", "hw", "customer", "gfdw", "bm", "person", "wz",
                                   "xsfs", "rkfs", "ckfs", "dhfs", "prodtype", "prtype", "taxrate",
                                   "purchasetype", "thfs", "currency", "fyfs", "zffs", "dw",
                                   "wz_catg", "gfdw_catg", "cust_catg"};
// Tables named only by the field-length page: created so that its batches run through, but not
// part of "tablelist".
const QStringList kAlterOnlyTables = {"sup_wz", "deridez", "other_account_supplier",
                                      "other_account_customer", "other_contact_ourcompany"};

// Adds the quotes only and escapes nothing, so the argument must not contain a quote itself. Here
// it wraps the database name.
QString sq(const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

// Each test runs once per language, with the parameter naming the script's language. The tests
// insert fixed keys such as R1, A1 and C1 and count rows, so they depend on SetUp giving each of
// them its own newly created database.
class CreationScript : public ::testing::TestWithParam<const char*> {
protected:
    // GoogleTest builds a new fixture object for each test and parameter, so the script runs again
    // for every one of them and no rows carry over.
    void SetUp() override { db = std::make_unique<TestDatabase>(TestDatabase::Source::CreationScript, GetParam()); }
    // Returns the name already quoted, ready to be appended after "TABLE_SCHEMA=". Without that
    // filter information_schema would also report the tables of other databases on the server.
    QString schema() const { return sq(db->name()); }
    // The condition is appended after "and", so one that contains "or" needs its own parentheses,
    // or its second half would escape the schema filter and match columns of other databases.
    QList<QStringList> columns(const QString& where) const {
        // Callers read the result by position: 0 table, 1 column, 2 full type, 3 nullable as YES
        // or NO, 4 default, 5 extra. Append new fields at the end, or those indexes shift.
        return db->rows("select TABLE_NAME,COLUMN_NAME,COLUMN_TYPE,IS_NULLABLE,COLUMN_DEFAULT,EXTRA "
                        "from information_schema.COLUMNS where TABLE_SCHEMA=" + schema() + " and " + where);
    }
    // Set in SetUp and owned by the fixture, so it is destroyed with the fixture after each test.
    std::unique_ptr<TestDatabase> db;
};

TEST_P(CreationScript, CreatesEveryTableOfTheTableList) {
    QSet<QString> present;
    // Lower-casing makes the comparison independent of how the server stores the case of table
    // names.
    for (const QStringList& r : db->rows("show tables")) present.insert(r.first().toLower());
    for (const QString& t : tableList()) EXPECT_TRUE(present.contains(t)) << t.toStdString();
    // Checked in both directions: the table has to exist for the ALTER statements, yet stay out of
    // the list, because a table in the list becomes a condition for recognising a database.
    for (const QString& t : kAlterOnlyTables) {
        EXPECT_TRUE(present.contains(t)) << t.toStdString();
        EXPECT_FALSE(tableList().contains(t)) << t.toStdString();
    }
    // Month tables come from account opening, never from the script.
    for (const QString& t : present) EXPECT_FALSE(t.startsWith(QLatin1Char('2'))) << t.toStdString();
}

// A replicating server (a Galera cluster) refuses a keyless table or applies its deletes row by
// row against a full scan.
TEST_P(CreationScript, EveryTableHasAPrimaryKey) {
    // The inner query looks for a primary key constraint of the same table, and "not exists" keeps
    // the tables that have none. The BASE TABLE condition leaves out views, which cannot have a
    // key.
    const auto keyless = db->rows("select t.TABLE_NAME from information_schema.TABLES t where t.TABLE_SCHEMA=" +
                                  schema() + " and t.TABLE_TYPE='BASE TABLE' and not exists (select 1 from "
                                  "information_schema.TABLE_CONSTRAINTS c where c.TABLE_SCHEMA=t.TABLE_SCHEMA "
                                  "and c.TABLE_NAME=t.TABLE_NAME and c.CONSTRAINT_TYPE='PRIMARY KEY')");
    // Each row found is one failure with the table's name, so a single run reports every offender
    // instead of stopping at the first.
    for (const QStringList& r : keyless) ADD_FAILURE() << r[0].toStdString();
}

TEST_P(CreationScript, EveryTableIsInnoDbUtf8mb4) {
    const auto rows = db->rows("select TABLE_NAME,ENGINE,TABLE_COLLATION from information_schema.TABLES "
                               "where TABLE_SCHEMA=" + schema());
    // Without this an empty result would skip the loop and let the test pass with nothing checked.
    ASSERT_FALSE(rows.isEmpty());
    for (const QStringList& r : rows) {
        EXPECT_EQ(r[1], "InnoDB") << r[0].toStdString();
        EXPECT_EQ(r[2], "utf8mb4_general_ci") << r[0].toStdString();
    }
    // A column can carry a collation of its own that differs from its table's default, so the
    // table check above is not enough. Columns without text have a null character set and drop
    // out.
    const auto textCols = columns("CHARACTER_SET_NAME is not null and (COLLATION_NAME<>'utf8mb4_general_ci')");
    for (const QStringList& r : textCols) ADD_FAILURE() << r[0].toStdString() << "." << r[1].toStdString();
}

// Quantities, prices and amounts are fixed decimals with a default, so the amount-column upgrade
// finds nothing to convert in a fresh database.
TEST_P(CreationScript, NumbersAreDecimalsWithADefault) {
    // The outer parentheses keep both alternatives inside the schema filter that columns() puts in
    // front.
    const auto bad = columns("(DATA_TYPE in ('double','float') or (DATA_TYPE='decimal' and COLUMN_DEFAULT is null))");
    for (const QStringList& r : bad) ADD_FAILURE() << r[0].toStdString() << "." << r[1].toStdString();
    // The query above finds only wrong columns and would also pass if this one were missing or an
    // integer, so one quantity column is checked positively.
    EXPECT_EQ(db->scalar("select DATA_TYPE from information_schema.COLUMNS where TABLE_SCHEMA=" + schema() +
                         " and TABLE_NAME='xsdhz' and COLUMN_NAME='TotalQuantity'"),
              QString("decimal"));
}

TEST_P(CreationScript, EveryTextColumnIsNullableOrHasADefault) {
    // In strict mode the server refuses an insert that leaves out a NOT NULL column without a
    // default. Inserts that name just a few columns, like those in the tests below, depend on this
    // rule. The column `k` of settings is exempt.
    const auto bad = columns("DATA_TYPE in ('char','varchar') and IS_NULLABLE='NO' and COLUMN_DEFAULT is null "
                             "and not (TABLE_NAME='settings' and COLUMN_NAME='k')");
    for (const QStringList& r : bad) ADD_FAILURE() << r[0].toStdString() << "." << r[1].toStdString();
}

// `type` is compared as text with the server's COLUMN_TYPE, so it includes the length and is
// written in lower case without spaces, as in "varchar(13)".
struct Width {
    const char* table;
    const char* column;
    const char* type;
};

// The default widths of a fresh database, as the field-length page reads and enlarges them.
const Width kWidths[] = {
    {"rkdhz", "VoucherNO", "varchar(12)"},      {"wz", "PartNumber", "varchar(13)"},
    {"wz", "Name", "varchar(50)"},              {"wz", "Specification", "varchar(50)"},
    {"wz", "description1", "varchar(50)"},      {"kfm", "WarehouseCode", "char(2)"},
    {"hw", "PositionCode", "char(3)"},          {"wz", "Memo", "varchar(50)"},
    {"bm", "DepartmentNO", "varchar(2)"},       {"person", "WorkingNO", "varchar(4)"},
    {"gfdw", "SupplierNo", "varchar(6)"},       {"gfdw", "CropName", "varchar(100)"},
    {"customer", "CustomerNO", "varchar(6)"},   {"orderhz", "ContractNO", "varchar(12)"},
    {"rkd", "LotNo", "varchar(20)"},            {"zffs", "WayOfPayment", "varchar(20)"},
    {"wz_catg", "C_CATG_NAME", "varchar(20)"},  {"gfdw", "Address", "varchar(255)"},
    {"hw", "WarehouseCode", "char(2)"},         {"dhd", "SourceWarehouse", "char(2)"},
    {"dhd", "TargetPosition", "char(3)"},       {"kcmx", "InVoucherNO", "varchar(12)"},
    {"batchtrace", "OutVoucherNO", "varchar(12)"}, {"pdate", "VoucherNO_Profit", "varchar(12)"},
    {"bom", "PartNumberList", "varchar(13)"},   {"scpgd", "PartNumber", "varchar(13)"},
    {"user", "PassWord", "varchar(255)"},
    {"batchreturn", "ReturnVoucherNO", "varchar(12)"}, {"batchreturn", "OutVoucherNO", "varchar(12)"},
};

TEST_P(CreationScript, ColumnsHaveTheirDefaultWidths) {
    for (const Width& w : kWidths) {
        // COLUMN_TYPE holds the length as well, while DATA_TYPE would give just "varchar".
        const auto type = db->scalar("select COLUMN_TYPE from information_schema.COLUMNS where TABLE_SCHEMA=" +
                                     schema() + " and TABLE_NAME='" + w.table + "' and COLUMN_NAME='" + w.column + "'");
        // A column that does not exist yields no value and shows up as "missing" against the
        // expected type, so a renamed column fails here too instead of being passed over.
        EXPECT_EQ(type.value_or("missing"), QString(w.type)) << w.table << "." << w.column;
    }
    // Every code column of its kind has the same width in every table.
    struct Kind { const char* column; const char* type; };
    // This search finds only deviations and would pass for a column that no table has. The entries
    // of kWidths cover that, since each of these eight names also appears there with a table.
    const Kind kinds[] = {{"VoucherNO", "varchar(12)"}, {"PartNumber", "varchar(13)"},
                          {"WarehouseCode", "char(2)"}, {"PositionCode", "char(3)"},
                          {"DepartmentNO", "varchar(2)"}, {"WorkingNO", "varchar(4)"},
                          {"SupplierNo", "varchar(6)"}, {"CustomerNO", "varchar(6)"}};
    for (const Kind& k : kinds) {
        // The two-argument form of arg() fills both markers in one pass. For PartNumber the
        // condition becomes COLUMN_NAME='PartNumber' and COLUMN_TYPE<>'varchar(13)', so each
        // returned row is a column of the wrong width.
        const auto rows = columns(QStringLiteral("COLUMN_NAME='%1' and COLUMN_TYPE<>'%2'").arg(k.column, k.type));
        for (const QStringList& r : rows)
            ADD_FAILURE() << r[0].toStdString() << "." << r[1].toStdString() << " is " << r[2].toStdString();
    }
}

// Every statement of the field-length page runs on a fresh database at the default widths.
TEST_P(CreationScript, FieldLengthStatementsRunAtTheDefaultWidths) {
    // The statements are collected first and run in one loop at the end, so each gets the same
    // treatment and its own failure message.
    QStringList sql;
    // Adds one statement per name, with the name put in place of %1. The pattern decides about
    // back-quotes: where it has none, a reserved word must bring its own.
    auto each = [&](const QStringList& tables, const QString& pattern) {
        for (const QString& t : tables) sql << pattern.arg(t);
    };
    // `order` is quoted inside the list because this pattern uses a bare %1. MODIFY replaces the
    // whole column definition, so nullability and default have to be repeated in each statement or
    // they are lost.
    each({"prhz", "pr", "purchaseorderhz", "purchaseorder", "quotationhz", "quotation", "pur_inhz", "pur_in",
          "ckdhz", "ckd", "rkdhz", "rkd", "orderhz", "outreqhz", "outreq", "scpgdhz", "scpgd", "`order`", "xsdhz",
          "xsd", "dhdhz", "dhd", "productionorderhz", "productionorder", "attachments_voucher"},
         "alter table %1 modify VoucherNO varchar(12) NOT NULL default ''");
    sql << "alter table batchtrace modify OutVoucherNO varchar(12) NOT NULL default ''"
        << "alter table kcmx modify InVoucherNO varchar(12) default ''"
        << "alter table xsd modify SO_VoucherNo varchar(12) default ''"
        << "alter table pur_in modify PO_VoucherNo varchar(12) default ''"
        << "alter table rkd modify MO_VoucherNo varchar(12) default ''";
    each({"rkdhz", "ckdhz", "dhdhz", "purchaseorderhz", "pur_inhz", "xsdhz", "orderhz"},
         "alter table %1 modify OffsetedVoucherNO varchar(12) default ''");
    each({"ckd", "dhd", "xsd"}, "alter table %1 modify F_VoucherNO varchar(12) default ''");
    sql << "alter table pdate modify VoucherNO_Profit varchar(12) default ''"
        << "alter table pdate modify VoucherNO_Loss varchar(12) default ''"
        << "alter table ckd modify MOVoucherNO varchar(12) default NULL"
        << "alter table ckd modify OR_VoucherNo varchar(12) default NULL"
        << "alter table xsdhz modify QuotationNo varchar(12) default NULL"
        << "alter table scpgd modify MO_VoucherNo varchar(12) default ''";
    // Here the pattern itself quotes %1, so order is listed without back-quotes; adding them would
    // double the quotes and break the statement.
    each({"wz", "bom", "cus_wz", "quotation", "pr", "purchaseorder", "outreq", "pur_in", "ckd", "xsd", "order",
          "dhd", "deridez", "kcmx", "qckc", "rkd", "attachments", "uomtrans", "productionorder", "promotion_wz",
          "xsfs_wz"},
         "alter table `%1` modify PartNumber varchar(13) NOT NULL default ''");
    sql << "alter table wz modify ParentPartNumber varchar(13) default NULL"
        << "alter table bom modify PartNumberList varchar(13) NOT NULL default ''"
        << "alter table scpgd modify PartNumber varchar(13) default NULL"
        << "alter table wz modify Name varchar(50) default NULL"
        << "alter table wz modify Specification varchar(50) default NULL";
    // In this call %1 stands for a column of wz, not for a table.
    each({"description1", "description2", "description3"}, "alter table wz modify %1 varchar(50) default NULL");
    // dhd is not in this list because its rows hold two warehouses, SourceWarehouse and
    // TargetWarehouse, which get their own statements below.
    each({"kfm", "hw", "pur_in", "xsd", "ckd", "deridez", "kcmx", "qckc", "rkd"},
         "alter table %1 modify WarehouseCode char(2) NOT NULL default ''");
    sql << "alter table dhd modify SourceWarehouse char(2) NOT NULL default ''"
        << "alter table dhd modify TargetWarehouse char(2) NOT NULL default ''";
    // The same tables as for WarehouseCode, except kfm, whose position column is named
    // DefalutPositionCode. That spelling is the column's real name in the schema and must be kept
    // in the statement below.
    each({"hw", "pur_in", "xsd", "ckd", "deridez", "kcmx", "qckc", "rkd"},
         "alter table %1 modify PositionCode char(3) NOT NULL default ''");
    sql << "alter table dhd modify SourcePosition char(3) NOT NULL default ''"
        << "alter table dhd modify TargetPosition char(3) NOT NULL default ''"
        << "alter table kfm modify DefalutPositionCode char(3) default ''";
    each({"gfdw", "order", "xsd", "ckd", "rkd", "pur_in", "quotation", "outreq", "outreqhz", "purchaseorder", "dhd",
          "purchaseorderhz", "pur_inhz", "quotationhz", "rkdhz", "ckdhz", "dhdhz", "xsdhz", "orderhz", "wz", "cus_wz",
          "sup_wz", "person", "productionorder", "productionorderhz", "customer"},
         "alter table `%1` modify Memo varchar(50) default ''");
    each({"pur_inhz", "rkdhz", "ckdhz", "xsdhz"}, "alter table %1 modify InvoiceMemo varchar(50) default NULL");
    // These statements give no default, so after them DepartmentNO is NOT NULL without one and an
    // insert in strict mode has to supply it.
    each({"bm", "br", "person"}, "alter table %1 modify DepartmentNO varchar(2) NOT NULL");
    // The two PODepartment statements name neither nullability nor default, which leaves the
    // columns nullable with a null default, the same outcome as the others that spell out "default
    // NULL".
    sql << "alter table bm modify DepartmentPNO varchar(2) default NULL"
        << "alter table wz modify ProdDept varchar(2) default NULL"
        << "alter table pur_inhz modify PODepartment varchar(2)"
        << "alter table purchaseorderhz modify PODepartment varchar(2)"
        << "alter table productionorderhz modify PRODDept varchar(2) default NULL"
        << "alter table outreqhz modify OutReqDept varchar(2) default NULL"
        << "alter table scpgdhz modify PRODDept varchar(2) default NULL"
        << "alter table outreqhz modify `OutReqEE` varchar(4) default NULL"
        << "alter table scpgd modify `ProdEE` varchar(4) not NULL"
        << "alter table prhz modify `Applicant` varchar(4) default NULL"
        << "alter table person modify `WorkingNO` varchar(4) NOT NULL default ''"
        << "alter table ckdhz modify `DrawerNO` varchar(4) default NULL"
        << "alter table dhdhz modify `TransferistNO` varchar(4) default NULL";
    each({"orderhz", "pur_inhz", "purchaseorderhz"}, "alter table %1 modify `REPS` varchar(4) default NULL");
    sql << "alter table rkdhz modify `StockerNO` varchar(4) default NULL"
        << "alter table xsdhz modify `Saler` varchar(4) default NULL"
        << "alter table kfm modify `InCharge` varchar(4) default NULL";
    // In these tables the supplier number is required; the call after it handles the tables where
    // it may be null. A table moved from one list to the other changes its nullability, not just
    // its width.
    each({"gfdw", "sup_wz", "other_contact_supplier", "other_account_supplier", "attachments_supplier"},
         "alter table %1 modify SupplierNo varchar(6) NOT NULL");
    each({"wz", "rkdhz", "pur_inhz", "purchaseorderhz", "pr"}, "alter table %1 modify SupplierNo varchar(6) default NULL");
    sql << "alter table gfdw modify CropName varchar(100) default NULL"
        << "alter table customer modify CropName varchar(100) default NULL";
    // Split in the same way as the supplier number: required in these tables, nullable in the
    // document headers of the next call.
    each({"customer", "cus_wz", "other_contact_customer", "other_account_customer", "attachments_customer"},
         "alter table %1 modify CustomerNO varchar(6) NOT NULL");
    each({"ckdhz", "orderhz", "xsdhz", "quotationhz"}, "alter table %1 modify CustomerNO varchar(6) default NULL");
    // Some defaults here are written as \"\", which the server reads as an empty string only while
    // the ANSI_QUOTES mode is off; with it on, double quotes enclose identifiers.
    sql << "alter table orderhz modify ContractNo varchar(12) default NULL"
        << "alter table purchaseorderhz modify ContractNo varchar(12) default NULL"
        << "alter table kcmx modify LotNo varchar(20) default NULL"
        << "alter table pur_in modify LotNo varchar(20) default NULL"
        << "alter table qckc modify LotNo varchar(20) default \"\""
        << "alter table rkd modify LotNo varchar(20) default NULL"
        << "alter table zffs modify WayOfPayment varchar(20) default NULL"
        << "alter table orderhz modify PayType varchar(20) default NULL"
        << "alter table quotationhz modify PayType varchar(20) default \"\""
        << "alter table purchaseorderhz modify PayType varchar(20) default NULL";
    each({"wz_catg", "gfdw_catg", "cust_catg"}, "alter table %1 modify C_CATG_NAME varchar(20) default NULL");
    each({"ourcompany", "other_contact_ourcompany", "gfdw", "other_contact_supplier", "customer",
          "other_contact_customer", "kfm", "hw"},
         "alter table %1 modify Address varchar(255) default NULL");
    each({"ckdhz", "orderhz", "purchaseorderhz", "xsdhz"}, "alter table %1 modify ArrivalsAddr varchar(255) default NULL");

    for (const QString& s : sql) {
        try {
            // The server can refuse to modify a column that a foreign key uses, such as PartNumber
            // or WarehouseCode. The setting belongs to the session, so it is sent in the same
            // call, ahead of the statement.
            db->exec("SET FOREIGN_KEY_CHECKS=0; " + s);
        } catch (const std::exception& e) {
            // Caught per statement, so one failure does not hide the later ones and the message
            // shows the exact SQL. The test checks that the statements run, not the definitions
            // they leave.
            ADD_FAILURE() << s.toStdString() << ": " << e.what();
        }
    }
}

TEST_P(CreationScript, DocumentNumbersAreUnique) {
    // Returns one string per unique index, the primary key included, holding its columns in index
    // order and lower case, such as "voucherno,no". The order counts: an index on (NO, VoucherNO)
    // would give "no,voucherno" and not match.
    auto uniqueColumns = [&](const QString& table) {
        QSet<QString> keys;
        const auto rows = db->rows("select INDEX_NAME,group_concat(COLUMN_NAME order by SEQ_IN_INDEX) "
                                   "from information_schema.STATISTICS where TABLE_SCHEMA=" + schema() +
                                   " and TABLE_NAME='" + table + "' and NON_UNIQUE=0 group by INDEX_NAME");
        for (const QStringList& r : rows) keys.insert(r[1].toLower());
        return keys;
    };
    // The match is on the complete column list. An index on VoucherNO plus another column would
    // not pass, since it would let the same number in twice.
    for (const QString& t : kHeaderTables) EXPECT_TRUE(uniqueColumns(t).contains("voucherno")) << t.toStdString();
    // A line number has to be unique only within its document, so the same NO may occur again
    // under another VoucherNO.
    for (const QString& t : kLineTables) EXPECT_TRUE(uniqueColumns(t).contains("voucherno,no")) << t.toStdString();
    db->exec("insert into rkdhz (VoucherNO) values ('R1')");
    // Confirms the rule by behaviour as well as by catalogue: the second R1 must be refused and
    // reach the caller as a runtime_error.
    EXPECT_THROW(db->exec("insert into rkdhz (VoucherNO) values ('R1')"), std::runtime_error);
}

// `columns` must match the string the test builds: every column of the index, in index order,
// lower case, separated by commas without spaces.
struct IndexCase {
    const char* table;
    const char* columns;
};

// dhd and bom appear twice because each needs two separate indexes. One index over both column
// groups would not serve a search that starts with the second group.
const IndexCase kIndexes[] = {
    {"rkd", "partnumber,warehousecode,positioncode"},    {"ckd", "partnumber,warehousecode,positioncode"},
    {"pur_in", "partnumber,warehousecode,positioncode"}, {"xsd", "partnumber,warehousecode,positioncode"},
    {"dhd", "partnumber,sourcewarehouse,sourceposition"}, {"dhd", "partnumber,targetwarehouse,targetposition"},
    {"kcmx", "partnumber,warehousecode,positioncode,stockingdate"},
    {"batchtrace", "outvoucherno,vouchername,no"},        {"attachments_voucher", "tablename,voucherno"},
    {"bom", "partnumber,no"},                            {"bom", "partnumberlist"},
};

TEST_P(CreationScript, LookupsHaveTheirIndexes) {
    // Unlike uniqueColumns this has no NON_UNIQUE filter, so primary and unique keys count as
    // lookup indexes too.
    auto indexes = [&](const QString& table) {
        QSet<QString> set;
        for (const QStringList& r : db->rows("select group_concat(COLUMN_NAME order by SEQ_IN_INDEX) from "
                                             "information_schema.STATISTICS where TABLE_SCHEMA=" + schema() +
                                             " and TABLE_NAME='" + table + "' group by INDEX_NAME"))
            set.insert(r[0].toLower());
        return set;
    };
    for (const IndexCase& c : kIndexes) EXPECT_TRUE(indexes(c.table).contains(c.columns)) << c.table << " " << c.columns;
    // The whole list is compared, so an index that merely starts with PartNumber does not satisfy
    // this; rkd needs a single-column index besides its three-column one.
    for (const QString& t : kLineTables) EXPECT_TRUE(indexes(t).contains("partnumber")) << t.toStdString();
    for (const QString& t : kHeaderTables) EXPECT_TRUE(indexes(t).contains("operatdate")) << t.toStdString();
    // The postings' batch read names this index.
    EXPECT_EQ(db->scalar("select lower(group_concat(COLUMN_NAME order by SEQ_IN_INDEX)) from information_schema.STATISTICS "
                         "where TABLE_SCHEMA=" + schema() + " and TABLE_NAME='kcmx' and INDEX_NAME='Stock'")
                  .value_or("missing"),
              "partnumber,warehousecode,positioncode,stockingdate");
}

TEST_P(CreationScript, GoodsReferencesCascadeRenamesAndRestrictDeletes) {
    for (const QString& t : kGoodsUsers) {
        // The second column of the result is the CREATE statement. value() returns an empty item
        // where operator[] would go out of range, so an empty result fails the check below instead
        // of crashing.
        const auto create = db->rows("show create table `" + t + "`").value(0).value(1);
        EXPECT_TRUE(create.contains("FOREIGN KEY (`PartNumber`) REFERENCES `wz` (`PartNumber`)")) << t.toStdString();
        const auto rule = db->rows("select UPDATE_RULE,DELETE_RULE from information_schema.REFERENTIAL_CONSTRAINTS "
                                   "where CONSTRAINT_SCHEMA=" + schema() + " and TABLE_NAME='" + t +
                                   "' and REFERENCED_TABLE_NAME='wz'");
        // Guards the indexing of rule[0] and also demands exactly one foreign key to wz. An ASSERT
        // leaves the whole test, so the later tables and the delete and rename checks are then
        // skipped.
        ASSERT_EQ(rule.size(), 1) << t.toStdString();
        EXPECT_EQ(rule[0][0], "CASCADE") << t.toStdString();
        EXPECT_EQ(rule[0][1], "RESTRICT") << t.toStdString();
    }
    // The parent rows go in first: the rkd row refers to goods item A1, and its insert would be
    // refused if wz did not hold A1 yet.
    db->exec("insert into wz (PartNumber) values ('A1'); insert into kfm (WarehouseCode) values ('01');"
             "insert into hw (WarehouseCode,PositionCode) values ('01','001');"
             "insert into rkd (VoucherNO,NO,PartNumber,WarehouseCode,PositionCode) values ('R1',1,'A1','01','001')");
    try {
        db->exec("delete from wz where PartNumber='A1'");
        // Reached only when the delete succeeds, because a refused delete jumps to the handler.
        ADD_FAILURE() << "a goods item in use was deleted";
    } catch (const std::runtime_error& e) {
        // The error translator recognises this text.
        EXPECT_NE(std::string(e.what()).find("FOREIGN KEY (`PartNumber`) REFERENCES `wz`"), std::string::npos) << e.what();
    }
    // The rename touches wz alone. The rkd row of R1 reads B2 afterwards because ON UPDATE CASCADE
    // carries the new code along.
    db->exec("update wz set PartNumber='B2' where PartNumber='A1'");
    EXPECT_EQ(db->scalar("select PartNumber from rkd where VoucherNO='R1'"), QString("B2"));
}

// The month table statement of account opening runs against the fresh database: its foreign
// keys find `wz` and `hw` with matching column types.
TEST_P(CreationScript, AcceptsAMonthTable) {
    // The width is read from the schema instead of being written out, so the month table follows
    // wz: at the default width the value is 13 and the column becomes varchar(13).
    const QString w1 = *db->scalar("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where TABLE_SCHEMA=" +
                                   schema() + " and TABLE_NAME='wz' and COLUMN_NAME='PartNumber'");
    QString sql = "CREATE TABLE `202405` (`PartNumber` varchar(" + w1 + ") NOT NULL default \"\",`UnitPrice` decimal(38,8) default 0.00,";
    // These columns share one definition, so the loop adds them with a trailing comma each, which
    // the fixed text after the loop continues. "TranferQuantity" is spelled that way in the table
    // and has to stay so.
    for (const char* c : {"FirstQuantity", "FirstAmount", "InStockingQuantity", "InStockingAmount", "OutStockingQuantity",
                          "OutStockingAmount", "SaleQuantity", "SaleAmount", "TranferQuantity", "TransferAmount",
                          "FinalQuantity", "FinalAmount", "ProfitAndLossQuantity", "ProfitAndLossAmount", "BillQuantity",
                          "BillAmount", "ActualQuantity", "ActualAmount"})
        sql += QStringLiteral("`%1` decimal(38,8) default 0.00,").arg(c);
    // The three-column primary key allows one row per goods item, warehouse and position. The
    // constraint names contain the month because InnoDB wants foreign key names unique within a
    // database, and a second month table would otherwise collide. The reference to hw needs an
    // index there that starts with the same two columns in the same order.
    sql += "`WarehouseCode` char(2) NOT NULL default \"\",`PositionCode` char(3) NOT NULL default \"\", "
           "`memo` varchar(255) default \"\",PRIMARY KEY  (`PartNumber`,`WarehouseCode`,`PositionCode`), "
           "KEY `PartNumber` (`PartNumber`), "
           "CONSTRAINT `deridez_202405_ibfk_1` FOREIGN KEY (`PartNumber`) REFERENCES `wz` (`PartNumber`) ON UPDATE CASCADE, "
           "CONSTRAINT `deridez_202405_ibfk_2` FOREIGN KEY (`WarehouseCode`, `PositionCode`) REFERENCES `hw` "
           "(`WarehouseCode`, `PositionCode`) ON UPDATE CASCADE ) ENGINE=InnoDB ROW_FORMAT=COMPRESSED DEFAULT CHARSET=utf8mb4";
    db->exec(sql);
    // Parents come before the month row, and the update of hw comes last so that it has a row to
    // cascade to. The table name consists of digits alone, which the server accepts as an
    // identifier only in back-quotes.
    db->exec("insert into wz (PartNumber) values ('A1'); insert into kfm (WarehouseCode) values ('01');"
             "insert into hw (WarehouseCode,PositionCode) values ('01','001');"
             "insert into `202405` (PartNumber,WarehouseCode,PositionCode,FinalQuantity) values ('A1','01','001',5);"
             "update hw set PositionCode='002'");
    // The month row was inserted with position 001, so reading 002 shows that the change in hw
    // came through the two-column foreign key.
    EXPECT_EQ(db->scalar("select PositionCode from `202405`"), QString("002"));
}

TEST_P(CreationScript, CachedTablesCarryTheirChangeTime) {
    for (const QString& t : kCachedTables) {
        const auto r = columns("TABLE_NAME='" + t + "' and COLUMN_NAME='modi_time'");
        // A missing column gives an empty list, and stopping here keeps r[0] below from reading
        // past its end.
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r[0][2], "timestamp") << t.toStdString();
        EXPECT_EQ(r[0][3], "NO") << t.toStdString();
        // The form with parentheses is how MariaDB reports this default; MySQL writes
        // CURRENT_TIMESTAMP without them. Lower-casing evens out the case but not the parentheses.
        EXPECT_EQ(r[0][4].toLower(), "current_timestamp()") << t.toStdString();
        // With this clause the server moves modi_time itself when an update changes a row, so the
        // updating statements do not have to name the column.
        EXPECT_EQ(r[0][5].toLower(), "on update current_timestamp()") << t.toStdString();
    }
}

TEST_P(CreationScript, HeadersCarryPostingAndPrintStamps) {
    for (const QString& t : kHeaderTables) {
        // "offset" needs no back-quotes here because it is compared as a string value and not used
        // as an identifier.
        for (const char* c : {"KAName", "KeepingAccountDate", "printdate", "offset", "OperatDate", "Operator", "Memo"}) {
            const auto r = columns("TABLE_NAME='" + t + "' and COLUMN_NAME='" + c + "'");
            ASSERT_EQ(r.size(), 1) << t.toStdString() << "." << c;
            // The names are wrapped in QByteArray because == between two const char* would compare
            // addresses. Both columns must accept null, since null is what marks a header as not
            // posted or not printed.
            if (QByteArray(c) == "KeepingAccountDate" || QByteArray(c) == "printdate") {
                EXPECT_EQ(r[0][3], "YES") << t.toStdString() << "." << c;
            }
        }
    }
    // A fresh header is unposted and unprinted.
    db->exec("insert into ckdhz (VoucherNO) values ('C1')");
    // The row was inserted just above, so an absent value here means a null column and not an
    // empty table.
    EXPECT_EQ(db->scalar("select KeepingAccountDate from ckdhz"), std::nullopt);
    EXPECT_EQ(db->scalar("select printdate from ckdhz"), std::nullopt);
    EXPECT_EQ(db->scalar("select `offset` from ckdhz"), QString("0"));
    // OFFSET is a reserved word of the server: statements name the column in back-quotes.
    EXPECT_THROW(db->exec("update ckdhz set offset=1 where voucherno=\"C1\""), std::runtime_error);
    db->exec("update ckdhz set `offset`=1,memo=\"closed\" where voucherno=\"C1\"");
    EXPECT_EQ(db->scalar("select `offset` from ckdhz"), QString("1"));
}

TEST_P(CreationScript, SettingsStayEmpty) {
    EXPECT_EQ(db->scalar("select count(*) from settings"), QString("0"));
}

TEST_P(CreationScript, AdministratorHoldsEveryGrantAndNoRestriction) {
    // Flags that must be 0 for the administrator. The names are in lower case because the loop
    // lower-cases each column name first. A new restriction column has to be added here, or the
    // loop takes it for a grant and expects 1.
    const QSet<QString> restricting = {"hideencryptgoods", "hideprice", "hidesellingprice", "noreportdesign",
                                       "cannotprint", "noeditafterprint", "noduplicateprint", "noimporting",
                                       "noexporting", "printafterka", "no-profit", "nolesslowerlimt", "no-inv",
                                       "editself", "viewselfsupplier", "viewselfcustomer", "nooffset", "nodelvoucher",
                                       "noeditsaleprice", "noeditcostprice", "noeditdr", "hidewage",
                                       "hideprohibited", "logmanage", "login"};
    // Columns of user that are not flags and are skipped. A new column of that kind belongs here,
    // or it is expected to hold 1 and raises the count of rights.
    const QSet<QString> notRights = {"id", "username", "password", "polimit", "logindatetime", "version"};
    // Sorting by ORDINAL_POSITION gives the order in which "select *" returns the columns, so
    // names[i] and row[i] describe the same one.
    const auto names = db->rows("select COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA=" + schema() +
                                " and TABLE_NAME='user' order by ORDINAL_POSITION");
    ASSERT_EQ(db->scalar("select count(*) from user"), QString("1"));
    const auto row = db->rows("select * from user").value(0);
    // Both lists are indexed with the same i below, so a difference in length has to stop the test
    // first.
    ASSERT_EQ(row.size(), names.size());
    int rights = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString n = names[i][0].toLower();
        if (notRights.contains(n)) continue;
        // Counts the columns that are neither restrictions nor in notRights, that is, the ones
        // expected to hold 1.
        if (!restricting.contains(n)) ++rights;
        EXPECT_EQ(row[i], restricting.contains(n) ? "0" : "1") << n.toStdString();
    }
    // The expected count is 104. It catches a grant column that was dropped from or added to the
    // table, which the loop alone would not notice; adding one means changing this number.
    EXPECT_EQ(rights, 126 - 22);
    EXPECT_EQ(db->scalar("select UserName from user"), QString("Administrator"));
    EXPECT_EQ(db->scalar("select PassWord from user"), QString(""));
    // Finds the row although the case differs, because utf8mb4_general_ci ignores case in
    // comparisons.
    EXPECT_EQ(db->scalar("select count(*) from user where username=\"ADMINISTRATOR\""), QString("1"));
    // A unique key compares with the column's collation, so 'administrator' counts as a duplicate
    // of 'Administrator' and two users cannot differ by case alone.
    EXPECT_THROW(db->exec("insert into user (UserName) values ('administrator')"), std::runtime_error);
    // Without back-quotes the hyphen would be read as a minus sign. A sum of 0 shows that both
    // flags are off.
    EXPECT_EQ(db->scalar("select `No-INV`+`No-Profit` from user"), QString("0"));
}

TEST_P(CreationScript, OwnCompanyRowExists) {
    EXPECT_EQ(db->scalar("select count(*) from ourcompany"), QString("1"));
    // The std::string makes this a comparison of text; two plain const char* would be compared by
    // address.
    EXPECT_EQ(db->scalar("select CropName from ourcompany"),
              QString(GetParam() == std::string("ENGLISH") ? "My Company" : "我的公司"));
}

// Every category tree starts with its root, id 1 with the path "/1/", named in the script's
// language: the category windows add the first categories below it.
TEST_P(CreationScript, EveryCategoryTreeHasItsRoot) {
    // Any parameter other than ENGLISH selects the Chinese names, so a further language needs its
    // own case here and in the company name check above.
    const bool english = GetParam() == std::string("ENGLISH");
    const struct {
        const char* table;
        const char* name;
    } roots[] = {{"wz_catg", english ? "All goods" : "所有物品"},
                 {"cust_catg", english ? "All customers" : "所有客户"},
                 {"gfdw_catg", english ? "All suppliers" : "所有供应商"}};
    for (const auto& r : roots) {
        const QString table = QString::fromLatin1(r.table);
        // One string checks the whole row. With a count of 1, each min() is simply that row's
        // value, giving "1|1|null|All goods|/1/" for wz_catg in English. The ifnull is needed
        // because concat_ws leaves out null arguments, and the missing parent would silently
        // vanish from the text.
        EXPECT_EQ(db->scalar("select concat_ws('|',count(*),min(I_CATG_ID),ifnull(min(I_CATG_PID),'null'),"
                             "min(C_CATG_NAME),min(C_CATG_PATH)) from " + table),
                  "1|1|null|" + QString::fromUtf8(r.name) + "|/1/")
            << r.table;
        // A category added under the root takes the next id.
        db->exec("insert into " + table + " (I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (1,'x','')");
        // The insert gives no id, so a 2 shows that the server numbers the rows itself and
        // continues after the root's id 1.
        EXPECT_EQ(db->scalar("select max(I_CATG_ID) from " + table), QString("2")) << r.table;
    }
}

// The language becomes the suffix of each test's name. GoogleTest accepts only letters, digits and
// underscores there, so a language name with a hyphen or a space would have to be converted first.
INSTANTIATE_TEST_SUITE_P(Languages, CreationScript, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace creation_script_test
