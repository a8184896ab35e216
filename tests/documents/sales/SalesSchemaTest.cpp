// The sales headers' contact columns and the delivery-term key, in new account sets and in
// older ones upgraded when the program connects; a full contact line saved and read back.

#include "QuotationFixture.h"

#include "documents/sales/SalesSchema.h"
#include "tests/support/TestDatabase.h"

#include <QFile>

namespace salestest {
namespace sales_schema_test {
namespace {

// The width comes back in characters, not bytes, and is read from the connected database only, so
// other account sets on the server do not matter.
QString WidthSql(const char* table, const char* column) {
    return QString("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where TABLE_SCHEMA=database() and "
                   "TABLE_NAME='%1' and COLUMN_NAME='%2'")
        .arg(table, column);
}

const char* const kColumns[][2] = {{"quotationhz", "QuotationContact"}, {"orderhz", "ArrivalsAddr"},
                                   {"xsdhz", "ArrivalsAddr"}};
// STATISTICS holds one row for each column of an index, so this one-column key counts 1 when
// present and 0 when missing.
const QString kKeySql = "select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                        "TABLE_NAME='quotationhz' and INDEX_NAME='DeliveryTerm'";

TEST_F(Quotation, BothCreationScriptsHaveTheWideContactsAndTheKey) {
    for (const char* lang : {"ENGLISH", "CHINESE_SIMPLIFIED"}) {
        QFile file(tarvik::test::resourcePath(QString("dbSQL/%1/stock.sql").arg(lang)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString sql = QString::fromUtf8(file.readAll());
        for (const auto& c : kColumns) {
            // Cuts out the one CREATE TABLE statement, up to its first semicolon, so that a column
            // of the same name in another table cannot satisfy the checks.
            const qsizetype at = sql.indexOf(QString("CREATE TABLE `%1` (").arg(c[0]));
            ASSERT_GE(at, 0) << c[0];
            const QString table = sql.mid(at, sql.indexOf(';', at) - at);
            EXPECT_TRUE(table.contains(QString("`%1` varchar(520) DEFAULT NULL").arg(c[1]))) << lang << c[0];
            if (QLatin1String(c[0]) == "quotationhz") {
                EXPECT_TRUE(table.contains("KEY `DeliveryTerm` (`DeliveryTerm`)")) << lang;
            }
        }
    }
    // The account set of this run was made by the script.
    for (const auto& c : kColumns) EXPECT_EQ(Value(WidthSql(c[0], c[1])), "520") << c[0];
    EXPECT_EQ(Value(kKeySql), "1");
    // The function returns how many changes it made.
    EXPECT_EQ(UpgradeSalesHeadColumns(DM->dmglobal), 0) << "a current set is left alone";
}

TEST_F(Quotation, AnOlderAccountSetIsUpgradedOnceAndAWiderColumnStays) {
    // Turns the fresh set into an older one: a narrow contact column without the key, a delivery
    // address of 255, and one of 600 that is already wider than the 520 wanted.
    db.exec("alter table quotationhz modify QuotationContact varchar(50) default NULL, drop key DeliveryTerm");
    db.exec("alter table orderhz modify ArrivalsAddr varchar(255) default NULL");
    db.exec("alter table xsdhz modify ArrivalsAddr varchar(600) default NULL");
    db.exec("insert into quotationhz (VoucherNO,QuotationContact) values ('OLD','Ann - 1 Main St')");
    // The three changes are the two widened columns and the key put back. The 600 wide column is
    // not counted, as shrinking it could cut stored text.
    EXPECT_EQ(UpgradeSalesHeadColumns(DM->dmglobal), 3);
    EXPECT_EQ(Value(WidthSql("quotationhz", "QuotationContact")), "520");
    EXPECT_EQ(Value(WidthSql("orderhz", "ArrivalsAddr")), "520");
    EXPECT_EQ(Value(WidthSql("xsdhz", "ArrivalsAddr")), "600") << "a wider column stays";
    EXPECT_EQ(Value(kKeySql), "1");
    EXPECT_EQ(Value("select QuotationContact from quotationhz where VoucherNO='OLD'"), "Ann - 1 Main St");
    EXPECT_EQ(UpgradeSalesHeadColumns(DM->dmglobal), 0) << "a second connect alters nothing";
}

TEST_F(Quotation, AContactOfFiveHundredTwentyCharactersSavesWhole) {
    // The largest contact line these parts can make: 50 + 255 + 4 x 50 = 505 characters and five
    // separators of three, together 520. This is exactly the width of the column.
    const QString contact = QString(50, 'c') + " - " + QString(255, 'a') + QString(" - %1 - %2 - %3 - %4")
                                                                               .arg(QString(50, 'm'), QString(50, 't'),
                                                                                    QString(50, 'e'), QString(50, 'f'));
    ASSERT_EQ(contact.size(), 520);
    // Has to come before NewQuotation, because choosing the customer there fills the contact line
    // from this record.
    db.exec(QString("update customer set Contact='%1',Address='%2',Contact_Tel='%3',Tel='%4',Email='%5',Fax='%6' "
                    "where CustomerNO='C1'")
                .arg(QString(50, 'c'), QString(255, 'a'), QString(50, 'm'), QString(50, 't'), QString(50, 'e'),
                     QString(50, 'f')));
    NewQuotation();
    const QString no = f->EdtDjbh->text();
    ASSERT_EQ(f->EdtQuotationContact->currentText(), contact);
    EnterPart(1, "G");
    // An empty list means that no box came up, so the save raised neither a question nor an error.
    EXPECT_EQ(Save(), QStringList());
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Value("select QuotationContact from quotationhz where VoucherNO='" + no + "'"), contact);
    // The editor is closed and opened again so that the last check sees the stored text and not
    // what was still in the window.
    f->Discard();
    f = OpenQuotation();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtQuotationContact->currentText(), contact);
}

} // namespace

} // namespace sales_schema_test
} // namespace salestest
