#pragma once
// A fresh account set with a two-level bill of materials and a production order, for the
// material list and the quota check.
//
//   X (assembly): 2 M, 1 S, 1 T          S (sub-assembly): 3 M, 1 N
//   M, N raw materials (M: scrap rate 10 %, quota-limited), T a tool (step 2)
//   production order MO1: one line of X, 10 outstanding

#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace materialtest {

class MaterialTest : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir;
    tarvik::mysql::TMyConnection Conn;

    void SetUp() override {
        dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Assembly');"
                "insert into wz (PartNumber,Name,Specification,description1,Unit,ScrapRate,SOQuotaLimit,step,ProdDept) values "
                "('X','Frame','F-1','',\"pcs\",0,0,3,'D1'),('S','Wheel','W-2','',\"pcs\",0,0,4,null),"
                "('M','Steel','ST','rolled',\"kg\",10,1,5,null),('N','Nut','M6','',\"pcs\",0,0,5,null),"
                "('T','Jig','J','',\"pcs\",0,0,2,null);"
                "insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'X','M',2),(2,'X','S',1),(3,'X','T',1),"
                "(1,'S','M',3),(2,'S','N',1);"
                "insert into productionorderhz (VoucherNO) values ('MO1');"
                "insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values ('MO1',1,'X',12,10);");
        Conn.Open(tarvik::test::connectionParams(db.name()));
    }
    void TearDown() override { SetExePath(QString()); }

    // A saved stock-out line issued to an order; `request` names the out request it was drawn from.
    void Issue(const QString& ckd, int no, const QString& part, double qty, const QString& mo, const QString& request = {}) {
        db.exec(QString("insert ignore into ckdhz (VoucherNO) values ('%1');"
                        "insert into ckd (VoucherNO,NO,PartNumber,Quantity,MOVoucherNO,OR_VoucherNo) values ('%1',%2,'%3',%4,'%5',%6)")
                    .arg(ckd).arg(no).arg(part).arg(qty).arg(mo, request.isEmpty() ? "null" : "'" + request + "'"));
    }
    void RequestLine(const QString& request, int no, const QString& part, double qty, const QString& mo) {
        db.exec(QString("insert ignore into outreqhz (VoucherNO) values ('%1');"
                        "insert into outreq (VoucherNO,NO,PartNumber,Quantity,MOVoucherNO) values ('%1',%2,'%3',%4,'%5')")
                    .arg(request).arg(no).arg(part).arg(qty).arg(mo));
    }
};

}  // namespace materialtest
