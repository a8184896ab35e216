#include "MaterialTestSupport.h"

#include "posting/PostingText.h"
#include "posting/ProductionQuota.h"

namespace production_quota_test {

using namespace materialtest;

namespace {

// MO1 needs 2 M per X for 5 X: 10 kg of M at a scrap rate of 10 %, so at most 11 may be issued.
class ProductionQuota : public MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        db.exec("update productionorder set RemainingQuantity=5");
    }
    bool Check(const std::vector<TQuotaLine>& lines, QString& err) { return CheckProductionQuota(Conn, 2, lines, err); }
    static TQuotaLine Line(int no, const QString& part, double qty, const QString& mo = "MO1") {
        return TQuotaLine{no, part, mo, qty, part == "M" ? 10.0 : 0.0, true};
    }
};

TEST_F(ProductionQuota, IssuesUpToTheNeedPlusScrapPassAndBeyondAreRefused) {
    struct Case {
        double before;  // issued by earlier stock-outs
        bool passes;
        const char* issued;
    };
    for (const Case c : {Case{9, true, "11.00000000"}, Case{10, false, "12.00000000"}}) {
        SCOPED_TRACE(c.before);
        db.exec("delete from ckd; delete from ckdhz");
        Issue("C0", 1, "M", c.before, "MO1");
        Issue("C1", 1, "N", 1, "");
        Issue("C1", 2, "M", 2, "MO1");  // this document's own line is saved and counts
        QString err;
        EXPECT_EQ(Check({Line(2, "M", 2)}, err), c.passes);
        EXPECT_EQ(err, c.passes ? QString() : FormatLang("overquota", {2, "M", "MO1", "10.00", 10.0, c.issued}));
    }
}

TEST_F(ProductionQuota, LinesOutsideTheRuleAreNotChecked) {
    Issue("C0", 1, "M", 30, "MO1");  // far beyond the quota already
    struct Case {
        const char* name;
        TQuotaLine line;
    };
    TQuotaLine unlimited = Line(1, "M", 2);
    unlimited.SOQuotaLimit = false;
    const Case cases[] = {
        {"material returned to the order", Line(1, "M", -2)},
        {"goods without the quota flag", unlimited},
        {"no production order", Line(1, "M", 2, "")},
        {"an order that cannot be read", Line(1, "M", 2, "MO404")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString err;
        EXPECT_TRUE(Check({c.line}, err));
        EXPECT_EQ(err, QString());
    }
}

TEST_F(ProductionQuota, GoodsTheOrderDoesNotNeedAreRefused) {
    QString err;
    // N sits below the collapsed sub-assembly S: not a material of the first level.
    EXPECT_FALSE(Check({Line(1, "M", 1), Line(3, "N", 1)}, err));
    EXPECT_EQ(err, FormatLang("notneedquota", {3, "MO1", "N"}));
}

TEST_F(ProductionQuota, OutRequestLinesOfTheOrderCountAsIssued) {
    RequestLine("R1", 1, "M", 10, "MO1");
    Issue("C1", 1, "M", 2, "MO1");
    QString err;
    EXPECT_FALSE(Check({Line(1, "M", 2)}, err));
    EXPECT_EQ(err, FormatLang("overquota", {1, "M", "MO1", "10.00", 10.0, "12.00000000"}));
}

}  // namespace

} // namespace production_quota_test
