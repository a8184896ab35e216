// Texts that look like placeholders ("%5", "%2F", "%%") typed into a stored line's cell in the
// browse mode (a stock-in line's memo, a production order line's spare text): the one field of
// the one line holds exactly what was typed, and the grid shows it.

#include "ProductionFixture.h"

#include "tests/support/PercentTexts.h"

namespace stockintest {
namespace percent_texts_corrected_test {
namespace {

class PercentTextsCorrected : public Production {
protected:
    static void Show(TImpStringgrid* g, int col) {
        if (g->ColWidths(col) < 0) g->SetColWidths(col, 60);
    }
    QString Field(const QString& table, const QString& field, int line, const QString& no) {
        return Value(QString("select ifnull(%1,'NULL') from %2 where VoucherNO='%3' and NO=%4")
                         .arg(field, table, no, QString::number(line)));
    }
};

TEST_F(PercentTextsCorrected, AStockInLinesMemoHoldsWhatWasTyped) {
    StoreStockIn("IN1", "2024-06-10 09:00:00", {"A", "B"});
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    TImpStringgrid* g = f->sgVoucherDetail;
    const int col = f->Col(rkdcol::Memo);
    Show(g, col);
    const QString other = Field("rkd", "Memo", 2, "IN1");
    for (const QString& t : tarvik::test::PercentTexts()) {
        const QString memo = "m" + t;
        ASSERT_TRUE(DoubleClickAndAnswer(g, col, 1, &memo)) << t.toStdString();
        EXPECT_EQ(Field("rkd", "Memo", 1, "IN1"), memo);
        EXPECT_EQ(g->Cells(col, 1), memo);
        EXPECT_EQ(Field("rkd", "Memo", 2, "IN1"), other) << "the other line untouched";
    }
    f->Discard();
}

TEST_F(PercentTextsCorrected, AProductionOrderLinesSpareTextHoldsWhatWasTyped) {
    StoreOrder();
    TFrmPROD* f = OpenOrder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nowStatus, TEditStatus::desBrow);
    TImpStringgrid* g = f->sgVoucherDetail;
    Show(g, 32);
    for (const QString& t : tarvik::test::PercentTexts()) {
        ASSERT_TRUE(DoubleClickAndAnswer(g, 32, 1, &t)) << t.toStdString();
        EXPECT_EQ(Field("productionorder", "Reserved5", 1, "MO1"), t);
        EXPECT_EQ(g->Cells(32, 1), t);
        EXPECT_EQ(Field("productionorder", "Reserved5", 2, "MO1"), "NULL") << "the other line untouched";
    }
}

} // namespace

} // namespace percent_texts_corrected_test
} // namespace stockintest
