// Account sets created before the reports' keys get them when the program connects.

#include "reports/ReportIndexes.h"
#include "tests/masterdata/MasterDataFixture.h"

namespace {

class ReportKeys : public mdtest::MasterDataTest {
protected:
    QString Leading(const QString& table, const QString& column) {
        return Scalar(QString("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                              "TABLE_NAME='%1' and COLUMN_NAME='%2' and SEQ_IN_INDEX=1")
                          .arg(table, column));
    }
};

TEST_F(ReportKeys, AnOlderAccountSetGetsTheReversalAndProductionDateKeysOnce) {
    const QStringList tables = {"rkdhz", "ckdhz", "dhdhz", "pur_inhz", "xsdhz"};
    for (const QString& t : tables) {
        EXPECT_EQ(Leading(t, "OffsetedVoucherNO"), "1") << t.toStdString();
        db.exec("alter table " + t + " drop index OffsetedVoucherNO");
    }
    EXPECT_EQ(Leading("rkd", "ProductionDate"), "1");
    db.exec("alter table rkd drop index ProductionDate");

    AddReportIndexes(dm->dmglobal);
    for (const QString& t : tables) EXPECT_EQ(Leading(t, "OffsetedVoucherNO"), "1") << t.toStdString();
    EXPECT_EQ(Leading("rkd", "ProductionDate"), "1");
    // A second workstation connecting finds them there.
    AddReportIndexes(dm->dmglobal);
    EXPECT_EQ(Leading("rkdhz", "OffsetedVoucherNO"), "1");
}

} // namespace
