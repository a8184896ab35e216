// The base editor's line driver: lines written by code go through the editor's own cell
// handler as typed ones do, so a driven line equals the same line typed, cell for cell, in each
// editor that draws or generates lines.

#include "ProductionFixture.h"

namespace stockintest {
namespace line_driver_test {
namespace {

// Checks that lines entered through DriveNewLine end up the same as lines typed by simulated
// input, by comparing the whole detail grid as text. The tests run once for each editor named in
// the instantiation at the end, and OpenNewOf turns that name into a new document. One test
// compares typed with driven lines, the other checks which row a driven line takes.
struct TDriverCase {
    const char* Name;
};

class LineDriver : public Production, public ::testing::WithParamInterface<TDriverCase> {
protected:
    TFrmPROD* NewOrderFor() { return NewOrder(); }
    TFrmScpgd* NewJobFor() { return NewJob(); }

public:
    // Any name other than "ProductionOrder" opens a job assignment, so a further editor needs its
    // own branch here as well as a value in the instantiation.
    TBaseVoucherForm* OpenNewOf(const char* AName) {
        if (QLatin1String(AName) == QLatin1String("ProductionOrder")) return NewOrderFor();
        return NewJobFor();
    }
    static QList<QStringList> Rows(TImpStringgrid* g) {
        QList<QStringList> rows;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->ColCount(); ++c) cells << g->Cells(c, r);
            rows << cells;
        }
        return rows;
    }
};

TEST_P(LineDriver, ADrivenLineEqualsTheSameLineTyped) {
    TBaseVoucherForm* typed = OpenNewOf(GetParam().Name);
    ASSERT_NE(typed, nullptr);
    TImpStringgrid* tg = typed->sgVoucherDetail;
    TypePart(tg, 1, "X");
    Retype(tg, rkdcol::Quantity, 1, "4");
    Retype(tg, rkdcol::UnitPrice, 1, "2");
    TypePart(tg, 2, "Y");
    Retype(tg, rkdcol::Quantity, 2, "3");
    // Leaves the last typed cell so that its entry is committed before the grid is read.
    ClickCell(tg, rkdcol::PartNumber, 1);
    const QList<QStringList> expected = Rows(tg);
    typed->Discard();

    TBaseVoucherForm* driven = OpenNewOf(GetParam().Name);
    ASSERT_NE(driven, nullptr);
    TImpStringgrid* dg = driven->sgVoucherDetail;
    // The cells are given in the order they were typed above, goods first.
    const int first = driven->DriveNewLine({{rkdcol::PartNumber, "X"}, {rkdcol::Quantity, "4"}, {rkdcol::UnitPrice, "2"}});
    EXPECT_EQ(first, 1) << "the empty last row of a new document";
    const int second = driven->DriveNewLine({{rkdcol::PartNumber, "Y"}, {rkdcol::Quantity, "3"}});
    EXPECT_EQ(second, 2) << "the empty row the goods entry appended";
    EXPECT_EQ(Rows(dg), expected) << "committed without a further cursor move";
    ClickCell(dg, rkdcol::PartNumber, 1);
    EXPECT_EQ(Rows(dg), expected);
    // 4 of X and 3 of Y.
    EXPECT_EQ(driven->sgTotal->Cells(rkdcol::Quantity, 0), "7.00");
    driven->Discard();
}

TEST_P(LineDriver, ANewLineGoesIntoAnAppendedRowWhenTheLastRowHoldsALine) {
    TBaseVoucherForm* f = OpenNewOf(GetParam().Name);
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    f->DriveNewLine({{rkdcol::PartNumber, "X"}});
    // The heading row, the line of X and the empty row appended after it.
    ASSERT_EQ(g->RowCount(), 3);
    g->SetRowCount(2);  // the trailing empty row removed, as a line deletion may leave it
    EXPECT_EQ(f->DriveNewLine({{rkdcol::PartNumber, "Y"}, {rkdcol::Quantity, "2"}}), 2);
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 1), "X") << "the line in the last row stays";
    EXPECT_EQ(g->Cells(rkdcol::PartNumber, 2), "Y");
    // No price was passed: 2.50 for 2 pieces means the goods entry filled in 1.25 itself.
    EXPECT_EQ(g->Cells(rkdcol::Amount, 2), "2.50");
    f->Discard();
}

// The name also becomes part of the test's name, where googletest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Editors, LineDriver,
                         ::testing::Values(TDriverCase{"ProductionOrder"}, TDriverCase{"JobAssignment"}),
                         [](const ::testing::TestParamInfo<TDriverCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace line_driver_test
} // namespace stockintest
