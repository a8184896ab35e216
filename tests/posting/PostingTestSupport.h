/*
 * Gives the posting tests a database, a temporary program folder, a fixed clock and helpers for
 * table rows. SetUp fills the base tables and then opens one TWorkstation; documents are saved and
 * read back through db, while postings go through the workstation's own connection and context.
 * The clock and the program folder are process-wide, so SetUp sets both afresh for each test.
 */
#pragma once
// A fresh account set with one warehouse, positions of every costing method, goods and the
// May 2024 period open, a connection per workstation and an operator with every posting right.

#include "foundation/common/BusinessDateTime.h"
#include "tests/support/ServerConnection.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "posting/MonthTable.h"
#include "posting/Posting.h"
#include "posting/PostingText.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace postingtest {

inline tarvik::mysql::TMyConnectionParams ParamsFor(const QString& database) {
    return tarvik::test::connectionParams(database);
}

// The quotes in the user name put a character that needs escaping into whatever is built from it;
// rights not set here keep RecUSER's defaults.
inline RecUSER PostingOperator() {
    RecUSER u;
    u.ID = 1;
    u.UserName = QStringLiteral("Ann \"A\"");
    u.KeepingAccountsOfInBill = u.KeepingAccountsOfPIBill = u.KeepingAccountsOfPOBill = 1;
    u.KeepingAccountsOfSOBill = u.KeepingAccountsOfOutReqBill = u.KeepingAccountsOfPRODBill = 1;
    u.KeepingAccountsOfJobAssignBill = u.KeepingAccountsOfQuotation = u.KeepingAccountsOfPRBill = 1;
    u.KeepingAccountsOfOutBill = u.KeepingAccountsOfSBill = u.KeepingAccountsOfTransferBill = 1;
    return u;
}

// One workstation: its own connection and posting context.
struct TWorkstation {
    // Ctx is built from Conn and User, so they are declared first and outlive it.
    tarvik::mysql::TMyConnection Conn;
    RecUSER User = PostingOperator();
    std::unique_ptr<TPostingContext> Ctx;
    explicit TWorkstation(const QString& database) {
        Conn.Open(ParamsFor(database));
        Ctx = std::make_unique<TPostingContext>(TPostingContext{Conn, User, {}, nullptr});
    }
    // A new TPosting per call, so changes made to the context beforehand apply to the next
    // posting.
    TPosting Posting() { return TPosting(*Ctx); }
};

// Positions: P3 moving average, P0 FIFO, P2 monthly average, P4 planned price.
class PostingTest : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir;
    std::unique_ptr<TWorkstation> ws;

    void SetUp() override {
        dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
        // The folder must be set and cached texts dropped before the lookup below, which could
        // otherwise answer with what an earlier test loaded.
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        GetLangString("MTInformation");  // loaded before any thread looks up a text
        BusinessDateTime = QDateTime(QDate(2024, 5, 15), QTime(10, 0));
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('A','Main'),('B','Other');"
                "insert into hw (WarehouseCode,PositionCode,PriceMode) values ('A','P0',0),('A','P2',2),"
                "('A','P3',3),('A','P4',4),('B','P3',3);"
                "insert into wz (PartNumber,Name,UnitPrice,SellingPrice,TaxRate,PickMode,LowerLimit) values "
                "('G1','Bolt',1,0,0.13,0,0),('G2','Nut',1,20,0,1,0),('G3','Gear',1,11.3,0.13,0,100);"
                "insert into pdate (System_Year,System_Month) values (2024,5);");
        ws = std::make_unique<TWorkstation>(db.name());
        // The month table's name must agree with the period row in pdate, year 2024 and month 5.
        posting::CreateMonthTable(ws->Conn, "202405", 255);
    }
    void TearDown() override {
        // The workstation goes while the database still exists, and the program path is reset
        // before dir is destroyed.
        ws.reset();
        SetExePath(QString());
    }

    struct Line {
        QString Part, Wh, Pos;
        double Qty, Price;
        // Spliced in as SQL after a comma, so text values bring their own quotes, as in
        // LotNO='L3'.
        QString Extra = {};  // further "column=value" pairs for the line
    };
    // A saved stock-in with the given lines, numbered from 1.
    void AddRkd(const QString& no, const std::vector<Line>& lines, const QString& offseted = {}) {
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OffsetedVoucherNO) values ('%1','2024-05-15','%2')").arg(no, offseted));
        int n = 1;
        // Chained arg calls fill the lowest marker left, so their order must follow the marker
        // numbers. A double is written with six significant digits: 12345.67 would be saved as
        // 12345.7.
        for (const auto& l : lines)
            db.exec(QString("insert into rkd set VoucherNO='%1',NO=%2,PartNumber='%3',WarehouseCode='%4',PositionCode='%5',Quantity=%6,UnitPrice=%7,Amount=%8%9")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos).arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price)
                        .arg(l.Extra.isEmpty() ? QString() : "," + l.Extra));
    }
    // A saved purchase receipt: price is the tax-exclusive unit cost.
    void AddPurIn(const QString& no, const std::vector<Line>& lines, const QString& offseted = {}) {
        // ActualAmount adds a fixed 13% whatever TaxRate the goods have: 10 at 2 gives NoTaxAmount
        // 20 and ActualAmount 22.6.
        db.exec(QString("insert into pur_inhz (VoucherNO,WarehouseInDate,OffsetedVoucherNO) values ('%1','2024-05-15','%2')").arg(no, offseted));
        int n = 1;
        for (const auto& l : lines)
            db.exec(QString("insert into pur_in set VoucherNO='%1',NO=%2,PartNumber='%3',WarehouseCode='%4',PositionCode='%5',Quantity=%6,NoTaxCostPrice=%7,NoTaxAmount=%8,ActualAmount=%9%10")
                        .arg(no).arg(n++).arg(l.Part, l.Wh, l.Pos).arg(l.Qty).arg(l.Price).arg(l.Qty * l.Price)
                        .arg(l.Qty * l.Price * 1.13)
                        .arg(l.Extra.isEmpty() ? QString() : "," + l.Extra));
    }
    // The unit price follows from the amount, 25 for 10 giving 2.5, and is 0 for an empty balance,
    // which avoids dividing by zero. Columns not named here stay at their defaults.
    void SetBalance(const QString& part, const QString& wh, const QString& pos, double qty, double amount) {
        db.exec(QString("insert into `202405` (PartNumber,WarehouseCode,PositionCode,UnitPrice,FinalQuantity,FinalAmount) values ('%1','%2','%3',%4,%5,%6)")
                    .arg(part, wh, pos).arg(qty == 0 ? 0 : amount / qty).arg(qty).arg(amount));
    }
    // UnitPrice|FinalQuantity|FinalAmount|InStockingQuantity|InStockingAmount, 2 decimals.
    QString Row(const QString& part, const QString& wh, const QString& pos) {
        // concat_ws skips nulls, so a null column shortens the text instead of showing; a missing
        // row reads none.
        return db.scalar(QString("select concat_ws('|',round(UnitPrice,2),round(FinalQuantity,2),round(FinalAmount,2),"
                                 "round(InStockingQuantity,2),round(InStockingAmount,2)) from `202405` where "
                                 "PartNumber='%1' and WarehouseCode='%2' and PositionCode='%3'").arg(part, wh, pos))
            .value_or("none");
    }
    QString Value(const QString& sql) { return db.scalar(sql).value_or("NULL"); }
    // Returns the result unasserted, so that a test can also expect a refusal and read err.
    bool PostRkd(const QString& no, QString& err) { return ws->Posting().KeepingAccount_RKD(no, err); }
    bool PostPurIn(const QString& no, QString& err) { return ws->Posting().KeepingAccount_CGRKD(no, err); }
};

}  // namespace postingtest
