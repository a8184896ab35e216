// Account sets created before the reports' keys get them when the program connects.

#include "reports/ReportIndexes.h"
#include "tests/masterdata/MasterDataFixture.h"

namespace report_indexes_test {

namespace {

class ReportKeys : public mdtest::MasterDataTest {
protected:
    // Counts the indexes that begin with the column, as SEQ_IN_INDEX is 1 for an index's first
    // column. "1" means the key is there, "0" that it is missing and "2" that it was added twice.
    QString Leading(const QString& table, const QString& column) {
        return Scalar(QString("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                              "TABLE_NAME='%1' and COLUMN_NAME='%2' and SEQ_IN_INDEX=1")
                          .arg(table, column));
    }
};

TEST_F(ReportKeys, AnOlderAccountSetGetsTheReversalAndDateBasisKeysOnce) {
    // Table and column of each key. The index bears the name of its column, which the drop
    // statement below relies on.
    const std::vector<std::pair<QString, QString>> keys = {
        {"rkdhz", "OffsetedVoucherNO"}, {"ckdhz", "OffsetedVoucherNO"}, {"dhdhz", "OffsetedVoucherNO"},
        {"pur_inhz", "OffsetedVoucherNO"}, {"xsdhz", "OffsetedVoucherNO"}, {"rkd", "ProductionDate"},
        {"pur_in", "ProductionDate"}, {"purchaseorderhz", "ArrivalsDate"}, {"orderhz", "DeliveryDate"}, {"pr", "TimeLimit"},
        {"productionorder", "TimeLimit"}, {"outreq", "TimeLimit"}, {"scpgd", "StartDate"}, {"scpgd", "EndDate"},
        {"kcmx", "Quantity"}, {"rkd", "LotNO"}, {"pur_in", "LotNO"}, {"purchaseorder", "RemainingQuantity"},
        {"order", "RemainingQuantity"}, {"outreq", "RemainingQuantity"}, {"productionorder", "RemainingQuantity"}};
    for (const auto& [t, c] : keys) {
        // A new account set already has the key. Dropping it afterwards imitates an older set.
        EXPECT_EQ(Leading(t, c), "1") << t.toStdString();
        // The backticks are needed because order is a reserved word in SQL.
        db.exec("alter table `" + t + "` drop index `" + c + "`");
    }

    AddReportIndexes(dm->dmglobal);
    for (const auto& [t, c] : keys) EXPECT_EQ(Leading(t, c), "1") << t.toStdString();
    // A second workstation connecting finds them there.
    AddReportIndexes(dm->dmglobal);
    // Still 1 and not 2, so the repeated call did not add a second index.
    EXPECT_EQ(Leading("rkdhz", "OffsetedVoucherNO"), "1");

    // The open lines' keys hold the goods; one made by an earlier version without them is made
    // again.
    db.exec("alter table `outreq` drop index `RemainingQuantity`, add index `RemainingQuantity` (`RemainingQuantity`)");
    AddReportIndexes(dm->dmglobal);
    // The key on outreq was rebuilt from one column to two, while the other three got both columns
    // when the first call made them again. Quantity must lead and the part number follow, so the
    // columns are joined in index order.
    for (const char* t : {"purchaseorder", "order", "outreq", "productionorder"})
        EXPECT_EQ(Scalar(QString("select group_concat(COLUMN_NAME order by SEQ_IN_INDEX) from information_schema.STATISTICS where "
                                 "TABLE_SCHEMA=database() and TABLE_NAME='%1' and INDEX_NAME='RemainingQuantity'")
                             .arg(t)),
                  "RemainingQuantity,PartNumber")
            << t;
}

} // namespace

} // namespace report_indexes_test
