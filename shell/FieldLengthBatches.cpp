/*
 * Widens text columns across the tables that hold copies of the same code or text. A row of kRows
 * ties one input to a reference column, a maximum and a list of columns; WidenTargets turns that
 * list into real tables, and StatementsFor turns the targets into ALTER statements. RunWidenBatch
 * checks the new length first, then either runs the statements one by one or drops the foreign
 * keys involved, runs a script and makes the keys again.
 */
#include "shell/FieldLengthBatches.h"

#include "datamodule/DMErrors.h"
#include "foundation/common/ScriptWidths.h"
#include "foundation/common/WriteLog.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyScript.h"
#include "shell/AccountSets.h"

#include <QHash>
#include <QSet>
#include <exception>
#include <vector>
#include <algorithm>

namespace {

// Null rules and defaults as the tables were created.
constexpr const char* kNotNullEmpty = " NOT NULL default ''";
// These tails close a MODIFY clause, which replaces the whole column definition: a NOT NULL or
// default left out here would be lost in the alteration.
constexpr const char* kEmpty = " default ''";
constexpr const char* kNull = " default NULL";
constexpr const char* kNotNull = " NOT NULL";
// No clause leaves the column nullable with NULL as its default, which is what kNull spells out.
constexpr const char* kNoRule = "";
constexpr const char* kQuotedEmpty = " default \"\"";
constexpr const char* kV = "varchar";
constexpr const char* kC = "char";
// A null table name marks a column present in each month table; WidenTargets replaces it with the
// tables found in the database.
constexpr const char* kMonth = nullptr;

// Document numbers stand under several column names, such as OffsetedVoucherNO and MOVoucherNO. A
// new column that stores such a number belongs here too, or it stays short when the numbers grow.
// The table name order is a reserved word in SQL, which the quoting in StatementsFor takes care
// of.
const TWidenColumn kVoucher[] = {
    {"prhz", "VoucherNO", kV, kNotNullEmpty}, {"pr", "VoucherNO", kV, kNotNullEmpty},
    {"purchaseorderhz", "VoucherNO", kV, kNotNullEmpty}, {"purchaseorder", "VoucherNO", kV, kNotNullEmpty},
    {"quotationhz", "VoucherNO", kV, kNotNullEmpty}, {"quotation", "VoucherNO", kV, kNotNullEmpty},
    {"pur_inhz", "VoucherNO", kV, kNotNullEmpty}, {"pur_in", "VoucherNO", kV, kNotNullEmpty},
    {"ckdhz", "VoucherNO", kV, kNotNullEmpty}, {"ckd", "VoucherNO", kV, kNotNullEmpty},
    {"rkdhz", "VoucherNO", kV, kNotNullEmpty}, {"rkd", "VoucherNO", kV, kNotNullEmpty},
    {"orderhz", "VoucherNO", kV, kNotNullEmpty}, {"outreqhz", "VoucherNO", kV, kNotNullEmpty},
    {"outreq", "VoucherNO", kV, kNotNullEmpty}, {"scpgdhz", "VoucherNO", kV, kNotNullEmpty},
    {"scpgd", "VoucherNO", kV, kNotNullEmpty}, {"order", "VoucherNO", kV, kNotNullEmpty},
    {"xsdhz", "VoucherNO", kV, kNotNullEmpty}, {"xsd", "VoucherNO", kV, kNotNullEmpty},
    {"dhdhz", "VoucherNO", kV, kNotNullEmpty}, {"dhd", "VoucherNO", kV, kNotNullEmpty},
    {"productionorderhz", "VoucherNO", kV, kNotNullEmpty}, {"productionorder", "VoucherNO", kV, kNotNullEmpty},
    {"attachments_voucher", "VoucherNO", kV, kNotNullEmpty},
    {"batchtrace", "OutVoucherNO", kV, kNotNullEmpty}, {"kcmx", "InVoucherNO", kV, kEmpty},
    {"xsd", "SO_VoucherNo", kV, kEmpty}, {"pur_in", "PO_VoucherNo", kV, kEmpty}, {"rkd", "MO_VoucherNo", kV, kEmpty},
    {"rkdhz", "OffsetedVoucherNO", kV, kEmpty}, {"ckdhz", "OffsetedVoucherNO", kV, kEmpty},
    {"dhdhz", "OffsetedVoucherNO", kV, kEmpty}, {"purchaseorderhz", "OffsetedVoucherNO", kV, kEmpty},
    {"pur_inhz", "OffsetedVoucherNO", kV, kEmpty}, {"xsdhz", "OffsetedVoucherNO", kV, kEmpty},
    {"orderhz", "OffsetedVoucherNO", kV, kEmpty},
    {"ckd", "F_VoucherNO", kV, kEmpty}, {"dhd", "F_VoucherNO", kV, kEmpty}, {"xsd", "F_VoucherNO", kV, kEmpty},
    {"pdate", "VoucherNO_Profit", kV, kEmpty}, {"pdate", "VoucherNO_Loss", kV, kEmpty},
    {"ckd", "MOVoucherNO", kV, kNull}, {"ckd", "OR_VoucherNo", kV, kNull}, {"xsdhz", "QuotationNo", kV, kNull},
    {"scpgd", "MO_VoucherNo", kV, kEmpty},
    // The production order a costed material line, a job's receipt, an out-request line or a
    // child order comes from.
    {"mobomcost", "VoucherNO", kV, kNotNullEmpty}, {"rkd", "JA_VoucherNO", kV, kNull},
    {"outreq", "MOVoucherNO", kV, kNull}, {"productionorderhz", "PVoucherNO", kV, kNull},
    // A reversal records the batches it gave back under both documents' numbers.
    {"batchreturn", "ReturnVoucherNO", kV, kNotNullEmpty}, {"batchreturn", "OutVoucherNO", kV, kNotNullEmpty},
};

// ParentPartNumber and PartNumberList grow together with PartNumber. A table may appear more than
// once, as wz does, and then gets one statement per column.
const TWidenColumn kPartNumber[] = {
    {"wz", "PartNumber", kV, kNotNullEmpty}, {"bom", "PartNumber", kV, kNotNullEmpty},
    {"cus_wz", "PartNumber", kV, kNotNullEmpty}, {"quotation", "PartNumber", kV, kNotNullEmpty},
    {"pr", "PartNumber", kV, kNotNullEmpty}, {"purchaseorder", "PartNumber", kV, kNotNullEmpty},
    {"outreq", "PartNumber", kV, kNotNullEmpty}, {"pur_in", "PartNumber", kV, kNotNullEmpty},
    {"ckd", "PartNumber", kV, kNotNullEmpty}, {"xsd", "PartNumber", kV, kNotNullEmpty},
    {"order", "PartNumber", kV, kNotNullEmpty}, {"dhd", "PartNumber", kV, kNotNullEmpty},
    {"deridez", "PartNumber", kV, kNotNullEmpty}, {"kcmx", "PartNumber", kV, kNotNullEmpty},
    {"qckc", "PartNumber", kV, kNotNullEmpty}, {"rkd", "PartNumber", kV, kNotNullEmpty},
    {"attachments", "PartNumber", kV, kNotNullEmpty}, {"uomtrans", "PartNumber", kV, kNotNullEmpty},
    {"productionorder", "PartNumber", kV, kNotNullEmpty}, {"promotion_wz", "PartNumber", kV, kNotNullEmpty},
    {"xsfs_wz", "PartNumber", kV, kNotNullEmpty}, {kMonth, "PartNumber", kV, kNotNullEmpty},
    {"wz", "ParentPartNumber", kV, kNull}, {"bom", "PartNumberList", kV, kNotNullEmpty},
    {"scpgd", "PartNumber", kV, kNull},
    // The costed bill of materials of a production order: the product and each material.
    {"mobomcost", "PartNumber", kV, kNotNullEmpty}, {"mobomcost", "PartNumberList", kV, kNotNullEmpty},
};

const TWidenColumn kName[] = {{"wz", "Name", kV, kNull}};
const TWidenColumn kSpecification[] = {{"wz", "Specification", kV, kNull}};
const TWidenColumn kDescription[] = {
    {"wz", "description1", kV, kNull}, {"wz", "description2", kV, kNull}, {"wz", "description3", kV, kNull}};

// These columns are char, so the type is given per entry: writing varchar would change the type
// along with the width. With 12 month tables the 13 entries give 24 targets.
const TWidenColumn kWarehouse[] = {
    {"kfm", "WarehouseCode", kC, kNotNullEmpty}, {"hw", "WarehouseCode", kC, kNotNullEmpty},
    {"pur_in", "WarehouseCode", kC, kNotNullEmpty}, {"xsd", "WarehouseCode", kC, kNotNullEmpty},
    {"ckd", "WarehouseCode", kC, kNotNullEmpty}, {"deridez", "WarehouseCode", kC, kNotNullEmpty},
    {"kcmx", "WarehouseCode", kC, kNotNullEmpty}, {"qckc", "WarehouseCode", kC, kNotNullEmpty},
    {"rkd", "WarehouseCode", kC, kNotNullEmpty}, {kMonth, "WarehouseCode", kC, kNotNullEmpty},
    {"dhd", "SourceWarehouse", kC, kNotNullEmpty}, {"dhd", "TargetWarehouse", kC, kNotNullEmpty},
    // An operator's warehouse rights.
    {"wr", "WarehouseCode", kC, kNotNullEmpty},
};

// The spelling DefalutPositionCode goes into the statement as it stands, so it has to match the
// database column.
const TWidenColumn kPosition[] = {
    {"hw", "PositionCode", kC, kNotNullEmpty}, {"pur_in", "PositionCode", kC, kNotNullEmpty},
    {"xsd", "PositionCode", kC, kNotNullEmpty}, {"ckd", "PositionCode", kC, kNotNullEmpty},
    {"deridez", "PositionCode", kC, kNotNullEmpty}, {"kcmx", "PositionCode", kC, kNotNullEmpty},
    {"qckc", "PositionCode", kC, kNotNullEmpty}, {"rkd", "PositionCode", kC, kNotNullEmpty},
    {kMonth, "PositionCode", kC, kNotNullEmpty},
    {"dhd", "SourcePosition", kC, kNotNullEmpty}, {"dhd", "TargetPosition", kC, kNotNullEmpty},
    {"kfm", "DefalutPositionCode", kC, kEmpty},
};

// The column rules differ within the list: Memo defaults to an empty string, InvoiceMemo to NULL,
// and each entry has to keep its own.
const TWidenColumn kMemo[] = {
    {"gfdw", "Memo", kV, kEmpty}, {"order", "Memo", kV, kEmpty}, {"xsd", "Memo", kV, kEmpty},
    {"ckd", "Memo", kV, kEmpty}, {"rkd", "Memo", kV, kEmpty}, {"pur_in", "Memo", kV, kEmpty},
    {"quotation", "Memo", kV, kEmpty}, {"outreq", "Memo", kV, kEmpty}, {"outreqhz", "Memo", kV, kEmpty},
    {"purchaseorder", "Memo", kV, kEmpty}, {"dhd", "Memo", kV, kEmpty}, {"purchaseorderhz", "Memo", kV, kEmpty},
    {"pur_inhz", "Memo", kV, kEmpty}, {"quotationhz", "Memo", kV, kEmpty}, {"rkdhz", "Memo", kV, kEmpty},
    {"ckdhz", "Memo", kV, kEmpty}, {"dhdhz", "Memo", kV, kEmpty}, {"xsdhz", "Memo", kV, kEmpty},
    {"orderhz", "Memo", kV, kEmpty}, {"wz", "Memo", kV, kEmpty}, {"cus_wz", "Memo", kV, kEmpty},
    {"sup_wz", "Memo", kV, kEmpty}, {"person", "Memo", kV, kEmpty}, {"productionorder", "Memo", kV, kEmpty},
    {"productionorderhz", "Memo", kV, kEmpty}, {"customer", "Memo", kV, kEmpty}, {kMonth, "Memo", kV, kEmpty},
    {"pur_inhz", "InvoiceMemo", kV, kNull}, {"rkdhz", "InvoiceMemo", kV, kNull},
    {"ckdhz", "InvoiceMemo", kV, kNull}, {"xsdhz", "InvoiceMemo", kV, kNull},
};

const TWidenColumn kDepartment[] = {
    {"bm", "DepartmentNO", kV, kNotNull}, {"br", "DepartmentNO", kV, kNotNull},
    {"person", "DepartmentNO", kV, kNotNull}, {"bm", "DepartmentPNO", kV, kNull}, {"wz", "ProdDept", kV, kNull},
    {"pur_inhz", "PODepartment", kV, kNoRule}, {"purchaseorderhz", "PODepartment", kV, kNoRule},
    {"productionorderhz", "PRODDept", kV, kNull}, {"outreqhz", "OutReqDept", kV, kNull},
    {"scpgdhz", "PRODDept", kV, kNull},
};

const TWidenColumn kStaff[] = {
    {"outreqhz", "OutReqEE", kV, kNull}, {"scpgd", "ProdEE", kV, " not NULL"}, {"prhz", "Applicant", kV, kNull},
    {"person", "WorkingNO", kV, kNotNullEmpty}, {"ckdhz", "DrawerNO", kV, kNull},
    {"dhdhz", "TransferistNO", kV, kNull}, {"orderhz", "REPS", kV, kNull}, {"pur_inhz", "REPS", kV, kNull},
    {"purchaseorderhz", "REPS", kV, kNull}, {"rkdhz", "StockerNO", kV, kNull}, {"xsdhz", "Saler", kV, kNull},
    {"kfm", "InCharge", kV, kNull},
    {"attachments_person", "WorkingNO", kV, kNotNullEmpty}, {"pr", "InCharge", kV, kNull},
    {"quotationhz", "OfferNO", kV, kNull},
};

const TWidenColumn kSupplier[] = {
    {"gfdw", "SupplierNo", kV, kNotNull}, {"sup_wz", "SupplierNo", kV, kNotNull},
    {"wz", "SupplierNo", kV, kNull}, {"rkdhz", "SupplierNo", kV, kNull}, {"pur_inhz", "SupplierNo", kV, kNull},
    {"purchaseorderhz", "SupplierNo", kV, kNull}, {"other_contact_supplier", "SupplierNo", kV, kNotNull},
    {"other_account_supplier", "SupplierNo", kV, kNotNull}, {"attachments_supplier", "SupplierNo", kV, kNotNull},
    {"pr", "SupplierNo", kV, kNull},
};

const TWidenColumn kCorpName[] = {{"gfdw", "CropName", kV, kNull}, {"customer", "CropName", kV, kNull}};

const TWidenColumn kCustomer[] = {
    {"customer", "CustomerNO", kV, kNotNull}, {"cus_wz", "CustomerNO", kV, kNotNull},
    {"ckdhz", "CustomerNO", kV, kNull}, {"orderhz", "CustomerNO", kV, kNull}, {"xsdhz", "CustomerNO", kV, kNull},
    {"quotationhz", "CustomerNO", kV, kNull}, {"other_contact_customer", "CustomerNO", kV, kNotNull},
    {"other_account_customer", "CustomerNO", kV, kNotNull}, {"attachments_customer", "CustomerNO", kV, kNotNull},
    {"outreqhz", "CustomerNO", kV, kNull},
};

const TWidenColumn kContract[] = {{"orderhz", "ContractNo", kV, kNull}, {"purchaseorderhz", "ContractNo", kV, kNull}};

// The default of qckc is an empty string where the other three have NULL, so the tails are not
// interchangeable.
const TWidenColumn kLot[] = {{"kcmx", "LotNo", kV, kNull}, {"pur_in", "LotNo", kV, kNull},
                             {"qckc", "LotNo", kV, kQuotedEmpty}, {"rkd", "LotNo", kV, kNull}};

const TWidenColumn kPayType[] = {{"zffs", "WayOfPayment", kV, kNull}, {"orderhz", "PayType", kV, kNull},
                                 {"quotationhz", "PayType", kV, kQuotedEmpty},
                                 {"purchaseorderhz", "PayType", kV, kNull}};

const TWidenColumn kCategory[] = {{"wz_catg", "C_CATG_NAME", kV, kNull}, {"gfdw_catg", "C_CATG_NAME", kV, kNull},
                                  {"cust_catg", "C_CATG_NAME", kV, kNull}};

const TWidenColumn kAddress[] = {
    {"ourcompany", "Address", kV, kNull}, {"other_contact_ourcompany", "Address", kV, kNull},
    {"gfdw", "Address", kV, kNull}, {"other_contact_supplier", "Address", kV, kNull},
    {"customer", "Address", kV, kNull}, {"other_contact_customer", "Address", kV, kNull},
    {"kfm", "Address", kV, kNull}, {"hw", "Address", kV, kNull},
    {"ckdhz", "ArrivalsAddr", kV, kNull}, {"orderhz", "ArrivalsAddr", kV, kNull},
    {"purchaseorderhz", "ArrivalsAddr", kV, kNull}, {"xsdhz", "ArrivalsAddr", kV, kNull},
};

// The values follow the field order of TWidenRow. The flag before the column list is Direct: true
// sends the statements straight to the server without handling foreign keys, so a row may be
// marked so only if none of its columns takes part in one.
const TWidenRow kRows[] = {
    {"edtVoucherNOLen", "单据编号长度", "rkdhz", "VoucherNO", 12, 254, false, kVoucher},
    {"edtPartNumberLen", "物品代码长度", "wz", "PartNumber", 13, 254, false, kPartNumber},
    {"edtNameLen", "物品名称长度", "wz", "Name", 50, 254, true, kName},
    {"edtSpecificationLen", "物品规格长度", "wz", "Specification", 50, 254, true, kSpecification},
    {"edtDescriptionLen", "物品型号长度", "wz", "Description1", 50, 254, false, kDescription},
    {"edtWarehouseCodeLen", "库房代码长度", "kfm", "WarehouseCode", 2, 254, false, kWarehouse},
    {"edtPositionCodeLen", "货位代码长度", "hw", "PositionCode", 3, 254, false, kPosition},
    {"edtMemoLen", "备注长度", "wz", "Memo", 50, 1024, false, kMemo},
    {"edtDepNOLen", "部门编号长度", "bm", "DepartmentNO", 2, 254, false, kDepartment},
    {"edtWorkingNOLen", "员工编号长度", "person", "WorkingNO", 4, 254, false, kStaff},
    {"edtSupplierNOLen", "供应商编号长度", "gfdw", "SupplierNo", 6, 254, false, kSupplier},
    {"edtCorpNameLen", "供应商/客户 名称长度", "gfdw", "CropName", 100, 254, true, kCorpName},
    {"edtCustomerNOLen", "客户编号长度", "customer", "CustomerNO", 6, 254, false, kCustomer},
    {"edtContractNOLen", "合同号长度", "orderhz", "ContractNO", 12, 254, false, kContract},
    {"edtLotNOLen", "批号长度", "rkd", "LotNo", 20, 254, false, kLot},
    {"edtPayTypeLen", "付款方式长度", "zffs", "WayOfPayment", 20, 254, false, kPayType},
    {"edtCatgNameLen", "物品/地区 分类名长度", "wz_catg", "C_CATG_NAME", 20, 254, false, kCategory},
    {"edtAddrLen", "到货地址长度", "gfdw", "Address", 255, 1024, false, kAddress},
};

// Lower case lets the lists above match the catalogue even where the spelling differs, as in
// description1 and Description1. Both sides of a lookup must go through this function.
QString ColumnKey(const QString& ATable, const QString& AColumn) {
    return ATable.toLower() + QLatin1Char('.') + AColumn.toLower();
}

// The current width of every text column of the connection's database, read at once.
QHash<QString, int> CurrentWidths(tarvik::mysql::TMyConnection& AConnection) {
    tarvik::mysql::TMyQuery q(AConnection);
    // Limiting the query to database() keeps equally named tables of other databases on the server
    // out of the map. Columns without a character length, such as numbers, are left out.
    q.Open(QStringLiteral("select TABLE_NAME,COLUMN_NAME,CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS "
                          "where TABLE_SCHEMA=database() and CHARACTER_MAXIMUM_LENGTH is not null"));
    QHash<QString, int> widths;
    for (int r = 0; r < q.RecordCount(); ++r)
        widths.insert(ColumnKey(q.Value(r, 0).AsString(), q.Value(r, 1).AsString()), q.Value(r, 2).AsString().toInt());
    return widths;
}


} // namespace

std::span<const TWidenRow> WidenRows() { return kRows; }

// A column already wider than the limit stays acceptable: with Maximum 254 and a present width of
// 300 the result is 300, so 300 can be requested again but 301 cannot.
int WidenMaximum(const TWidenRow& ARow, int ACurrent) { return std::max(ARow.Maximum, ACurrent); }

const TWidenRow* FindWidenRow(const QString& ASpinName) {
    for (const TWidenRow& row : kRows)
        if (ASpinName == QLatin1String(row.SpinName)) return &row;
    return nullptr;
}

QStringList MonthStockTables(tarvik::mysql::TMyConnection& AConnection) {
    tarvik::mysql::TMyQuery q(AConnection);
    q.Open(QStringLiteral("show tables"));
    QStringList tables;
    for (int r = 0; r < q.RecordCount(); ++r) {
        QString name = q.Value(r, 0).AsString();
        name.remove(QLatin1Char('`'));
        // The first character alone decides, so names of tables outside the month stock must not
        // begin with 2.
        if (name.startsWith(QLatin1Char('2'))) tables << name;
    }
    return tables;
}

int DataManagerFieldLength(tarvik::mysql::TMyConnection& AConnection, const QString& ATable, const QString& AField) {
    // The callback only logs. A result without a value becomes 0, which lets RunWidenBatch accept
    // any N from 1 to Maximum; StatementsFor still compares N with the widths in the catalogue.
    return GetFieldLength(AConnection, ATable, AField,
                          [](const QString& table, const QString& field, const std::exception* error) {
                              WriteLog(QStringLiteral("TDM.GetFieldLength ") +
                                       (error ? ShowDbError(*error)
                                              : QStringLiteral("%1.%2: no width").arg(table, field)));
                          })
        .value_or(0);
}

namespace {

struct TWidenTarget {
    QString Table;
    // Points into the row's column list, so that list must outlive the target; the lists of this
    // file are static.
    const TWidenColumn* Column;
};

// Keeps the order of the row's list and puts the month tables where their kMonth entry stands. A
// list without such an entry, like kVoucher, causes no query.
std::vector<TWidenTarget> WidenTargets(tarvik::mysql::TMyConnection& AConnection, const TWidenRow& ARow) {
    std::vector<TWidenTarget> targets;
    QStringList months;
    // A flag of its own, because an empty month list is a valid answer and would otherwise be read
    // again at the next kMonth entry.
    bool monthsRead = false;
    for (const TWidenColumn& c : ARow.Columns) {
        if (c.Table) {
            targets.push_back({QLatin1String(c.Table), &c});
            continue;
        }
        if (!monthsRead) months = MonthStockTables(AConnection);
        monthsRead = true;
        for (const QString& month : months) targets.push_back({month, &c});
    }
    return targets;
}

QStringList StatementsFor(tarvik::mysql::TMyConnection& AConnection, const std::vector<TWidenTarget>& ATargets, int N) {
    const QHash<QString, int> widths = CurrentWidths(AConnection);
    QStringList statements;
    for (const TWidenTarget& t : ATargets) {
        const QString column = QLatin1String(t.Column->Column);
        // N is a lower bound, not the final width: with N 20 a column of 12 becomes 20 and one of
        // 30 stays 30. A column missing from the map counts as 0 and gets N.
        const int width = std::max(N, widths.value(ColumnKey(t.Table, column), 0));
        // One arg call inserts the strings in a single pass, so a percent sign inside a table name
        // is not taken for another placeholder. The closing semicolon separates the statements
        // once RunWidenBatch joins them into a script.
        statements << QStringLiteral("alter table %1 modify %2 %3(%4)%5;")
                          .arg(QuoteIdent(t.Table), QuoteIdent(column), QLatin1String(t.Column->Type),
                               QString::number(width), QLatin1String(t.Column->Tail));
    }
    return statements;
}

// A foreign key as the catalogue describes it, enough to make it again.
struct TForeignKey {
    // The order matters, as ForeignKeys fills the struct by position: update rule before delete
    // rule, both before the column lists.
    QString Table, Name, RefTable, UpdateRule, DeleteRule;
    // Parallel lists: entry i of Columns refers to entry i of RefColumns.
    QStringList Columns, RefColumns;

    QString DropStatement() const {
        return QStringLiteral("alter table %1 drop foreign key %2;").arg(QuoteIdent(Table), QuoteIdent(Name));
    }
    // Reuses the old constraint name, so the key can be found under the same KeyId afterwards.
    // There is no closing semicolon because RestoreKeys sends it as a single statement.
    QString AddStatement() const {
        const auto names = [](const QStringList& list) {
            QStringList quoted;
            for (const QString& n : list) quoted << QuoteIdent(n);
            return quoted.join(QLatin1Char(','));
        };
        QString sql = QStringLiteral("alter table %1 add constraint %2 foreign key (%3) references %4 (%5)")
                          .arg(QuoteIdent(Table), QuoteIdent(Name), names(Columns), QuoteIdent(RefTable), names(RefColumns));
        // The rules are the catalogue's own words; RESTRICT is what a key without a clause does.
        static const QStringList rules = {"CASCADE", "SET NULL", "NO ACTION", "SET DEFAULT"};
        if (rules.contains(DeleteRule)) sql += QStringLiteral(" on delete ") + DeleteRule;
        if (rules.contains(UpdateRule)) sql += QStringLiteral(" on update ") + UpdateRule;
        return sql;
    }
};

// The foreign keys of the database, in the order the catalogue lists them.
std::vector<TForeignKey> ForeignKeys(tarvik::mysql::TMyConnection& AConnection) {
    tarvik::mysql::TMyQuery q(AConnection);
    // The catalogue gives one row per key column. Ordering by table, name and position puts the
    // rows of a key next to each other and in key order, which the loop below depends on.
    q.Open(QStringLiteral(
        "select k.TABLE_NAME,k.CONSTRAINT_NAME,k.COLUMN_NAME,k.REFERENCED_TABLE_NAME,k.REFERENCED_COLUMN_NAME,"
        "r.UPDATE_RULE,r.DELETE_RULE from information_schema.KEY_COLUMN_USAGE k "
        "join information_schema.REFERENTIAL_CONSTRAINTS r on r.CONSTRAINT_SCHEMA=k.CONSTRAINT_SCHEMA "
        "and r.TABLE_NAME=k.TABLE_NAME and r.CONSTRAINT_NAME=k.CONSTRAINT_NAME "
        "where k.TABLE_SCHEMA=database() and k.REFERENCED_TABLE_NAME is not null "
        "order by k.TABLE_NAME,k.CONSTRAINT_NAME,k.ORDINAL_POSITION"));
    std::vector<TForeignKey> keys;
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString table = q.Value(r, 0).AsString(), name = q.Value(r, 1).AsString();
        // A new key starts when table or name differs from the row before. A key over two columns
        // comes as two rows: the first creates the entry, the second just adds to both lists.
        if (keys.empty() || keys.back().Table != table || keys.back().Name != name)
            keys.push_back({table, name, q.Value(r, 3).AsString(), q.Value(r, 5).AsString(), q.Value(r, 6).AsString(),
                            {}, {}});
        keys.back().Columns << q.Value(r, 2).AsString();
        keys.back().RefColumns << q.Value(r, 4).AsString();
    }
    return keys;
}

// The keys whose own or referenced columns the batch changes: the server refuses to change
// the type of a column a foreign key uses, so they are dropped for the batch and made again.
std::vector<TForeignKey> KeysOnTargets(tarvik::mysql::TMyConnection& AConnection,
                                       const std::vector<TWidenTarget>& ATargets) {
    QSet<QString> changed;
    for (const TWidenTarget& t : ATargets) changed.insert(ColumnKey(t.Table, QLatin1String(t.Column->Column)));
    std::vector<TForeignKey> keys;
    for (TForeignKey& k : ForeignKeys(AConnection)) {
        bool touched = false;
        // Both ends count: widening PartNumber of wz also picks a key of another table that refers
        // to it, even if that table is not in the batch. One matching column is enough, and the
        // key is then kept whole.
        for (qsizetype i = 0; i < k.Columns.size(); ++i)
            touched = touched || changed.contains(ColumnKey(k.Table, k.Columns[i])) ||
                      changed.contains(ColumnKey(k.RefTable, k.RefColumns[i]));
        if (touched) keys.push_back(std::move(k));
    }
    return keys;
}

// Saved keys and those read again are folded alike, so a difference in case cannot make a present
// key look missing.
QString KeyId(const QString& ATable, const QString& AName) { return ATable.toLower() + QLatin1Char('/') + AName.toLower(); }

// Makes again every key of the list that the database lacks now; the first failure is
// returned after all were tried (each one is logged).
std::exception_ptr RestoreKeys(tarvik::mysql::TMyConnection& AConnection, const std::vector<TForeignKey>& AKeys) {
    std::exception_ptr first;
    if (AKeys.empty()) return first;
    QSet<QString> present;
    try {
        // Reads the keys anew instead of assuming that the script dropped them all. If it stopped
        // at the second of three drops, only the first key is missing and only that one is added;
        // adding a present one would fail on its name.
        for (const TForeignKey& k : ForeignKeys(AConnection)) present.insert(KeyId(k.Table, k.Name));
    } catch (const std::exception&) {
        return std::current_exception();
    }
    for (const TForeignKey& k : AKeys) {
        if (present.contains(KeyId(k.Table, k.Name))) continue;
        try {
            AConnection.ExecSQL(k.AddStatement());
        } catch (const std::exception& e) {
            WriteLog(QStringLiteral("foreign key %1 of %2 could not be made again: %3").arg(k.Name, k.Table, ShowDbError(e)));
            // The loop goes on, so one key that cannot be made does not keep the others from
            // coming back.
            if (!first) first = std::current_exception();
        }
    }
    return first;
}

} // namespace

// Builds the statements without running them; the foreign key steps that RunWidenBatch adds are
// not among them.
QStringList WidenStatements(tarvik::mysql::TMyConnection& AConnection, const TWidenRow& ARow, int N) {
    return StatementsFor(AConnection, WidenTargets(AConnection, ARow), N);
}

// Nothing is altered until the length is accepted and both targets and statements are ready. In
// the script branch, errors from then on are held in failure and restore, and thrown only after
// the keys and the checks have been dealt with.
TWidenResult RunWidenBatch(tarvik::mysql::TMyConnection& AConnection, const TWidenRow& ARow, int N) {
    const int current = DataManagerFieldLength(AConnection, QLatin1String(ARow.RefTable), QLatin1String(ARow.RefColumn));
    // N equal to the present length passes, which brings copies that are still narrower up to it.
    // With a present length of 12, 11 is refused and 12 accepted.
    if (N < current || N < 1) return TWidenResult::Refused;
    if (N > WidenMaximum(ARow, current)) return TWidenResult::AboveMaximum;
    const std::vector<TWidenTarget> targets = WidenTargets(AConnection, ARow);
    const QStringList statements = StatementsFor(AConnection, targets, N);
    // An exception leaves the loop at once; columns altered before it keep their new width, and a
    // repeated run restates them at that width.
    if (ARow.Direct) {
        for (const QString& s : statements) AConnection.ExecSQL(s);
        return TWidenResult::Done;
    }
    // Read before the script, while the keys still exist; after the drops the catalogue no longer
    // knows their columns and rules.
    const std::vector<TForeignKey> keys = KeysOnTargets(AConnection, targets);
    // The checks are off in this session only: a lost one is reported, not replaced.
    const tarvik::mysql::TMySessionHold hold(AConnection);
    // The checks go off before the drops, and the drops come before the column changes that the
    // keys would block.
    QStringList script{QStringLiteral("SET FOREIGN_KEY_CHECKS=0;")};
    for (const TForeignKey& k : keys) script << k.DropStatement();
    script << statements;
    std::exception_ptr failure;
    try {
        tarvik::mysql::TMyScript runner(AConnection);
        runner.SQL = script.join(QLatin1Char('\n'));
        runner.Execute();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Altering a table commits at once, so what ran before a failure stays; the keys are made
    // again (string keys may differ in length) and the checks are on again for whatever the
    // connection runs next, also after a failure.
    std::exception_ptr restore = RestoreKeys(AConnection, keys);
    // Comes after RestoreKeys, so the keys are added while the checks are off and rows already
    // stored are not checked again.
    try {
        AConnection.ExecSQL(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
    } catch (const std::exception&) {
        if (!restore) restore = std::current_exception();
    }
    // The script's error takes precedence, being the first in time; errors of single keys are in
    // the log by then.
    if (failure) std::rethrow_exception(failure);
    if (restore) std::rethrow_exception(restore);
    return TWidenResult::Done;
}
