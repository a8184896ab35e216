// An account set whose goods' specification column still has its old name `Model` gets it
// renamed when the program connects, with its values, type and default kept.

#include "tests/support/SignedInFixture.h"

namespace connect_time_rename_test {

namespace {

using namespace shelltest;

class ConnectTimeRename : public SignedIn {
protected:
    QList<QStringList> SpecificationColumn() {
        return db.rows("select COLUMN_NAME,COLUMN_TYPE,IS_NULLABLE,ifnull(COLUMN_DEFAULT,'-'),COLLATION_NAME from "
                       "information_schema.COLUMNS where TABLE_SCHEMA='" + db.name() +
                       "' and TABLE_NAME='wz' and COLUMN_NAME in ('Model','Specification')");
    }
    void RestartProgram() {
        EndProgram(start);
        StartSignedIn(start);
    }
};

TEST_F(ConnectTimeRename, AnOldAccountSetGetsTheSpecificationColumnWithItsValues) {
    const QList<QStringList> fresh = SpecificationColumn();
    ASSERT_EQ(fresh.size(), 1);
    start.reset();
    db.exec("alter table wz rename column Specification to Model;"
            "insert into wz (PartNumber,Name,Model) values ('G1','Bolt','M8'),('G2','Nut',NULL)");
    RestartProgram();
    EXPECT_EQ(SpecificationColumn(), fresh);
    EXPECT_EQ(db.rows("select PartNumber,ifnull(Specification,'null') from wz order by PartNumber"),
              (QList<QStringList>{{"G1", "M8"}, {"G2", "null"}}));
    // The goods reader of the running program reads the renamed column.
    EXPECT_EQ(start->DataModule->GetFieldValue("wz", "Specification", "PartNumber='G1'").toString(), "M8");

    // The next start finds the column named already and changes nothing.
    RestartProgram();
    EXPECT_EQ(SpecificationColumn(), fresh);
    EXPECT_EQ(db.scalar("select Specification from wz where PartNumber='G1'"), "M8");
}

} // namespace

} // namespace connect_time_rename_test
