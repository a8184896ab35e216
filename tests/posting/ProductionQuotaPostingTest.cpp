// A stock-out issuing material to a production order, end to end: the order needs 2 kg of
// steel (M, scrap rate 10 %, quota-limited) for each of its 5 outstanding frames, so at most
// 10 kg + 10 % = 11 kg may be issued to it.

#include "OutboundTestSupport.h"

namespace production_quota_posting_test {

using namespace postingtest;

namespace {

class ProductionQuotaPosting : public OutboundTest {
protected:
    void SetUp() override {
        OutboundTest::SetUp();
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Assembly');"
                "insert into wz (PartNumber,Name,Unit,ScrapRate,SOQuotaLimit,step,ProdDept) values "
                "('X','Frame','pcs',0,0,3,'D1'),('M','Steel','kg',10,1,5,null);"
                "insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'X','M',2);"
                "insert into productionorderhz (VoucherNO) values ('MO1');"
                "insert into productionorder (VoucherNO,NO,PartNumber,Quantity,RemainingQuantity) values ('MO1',1,'X',5,5);");
        SetBalance("M", "A", "P3", 100, 100);
    }
};

TEST_F(ProductionQuotaPosting, IssueBeyondTheOrdersQuotaIsRefusedAndReturnsAreNot) {
    struct Case {
        const char* name;
        double before;    // already issued to the order by an earlier stock-out
        double quantity;  // this stock-out's line
        const char* issued;  // the order's issued total in the refusal; empty: posted
    };
    const Case cases[] = {
        {"2 more after 9 make 11, within 10 + 10 %", 9, 2, ""},
        {"2 more after 10 make 12, beyond it", 10, 2, "12.00000000"},
        {"material returned after 30", 30, -2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("delete from ckd; delete from ckdhz; update `202405` set FinalQuantity=100,FinalAmount=100,OutStockingQuantity=0,OutStockingAmount=0");
        AddCkd("C0", {{"M", "A", "P3", c.before, 1, "MOVoucherNO='MO1'"}});
        AddCkd("C1", {{"M", "A", "P3", c.quantity, 1, "MOVoucherNO='MO1'"}});
        QString err;
        const bool refused = *c.issued != 0;
        EXPECT_EQ(PostCkd("C1", err), !refused);
        EXPECT_EQ(err, refused ? FormatLang("overquota", {1, "M", "MO1", "10.00", 10.0, c.issued}) : QString());
        EXPECT_EQ(Value("select KeepingAccountDate is not null from ckdhz where VoucherNO='C1'"), refused ? "0" : "1");
        EXPECT_EQ(Value("select round(FinalQuantity,2) from `202405` where PartNumber='M'"),
                  refused ? "100.00" : QString::number(100 - c.quantity, 'f', 2));
    }
}

}  // namespace

} // namespace production_quota_posting_test
