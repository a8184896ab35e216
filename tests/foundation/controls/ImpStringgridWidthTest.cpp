// The automatic column widths of the line grid: every column grows to the widest text written
// into it, with two blanks, in the column's own font, at most to 400 pixels; masked columns
// measure their asterisks, hidden columns do not grow. The same whether the cells are written
// one by one with the view told of each, or row by row as a document's lines are shown (model
// quiet, one paint afterwards), and again when the widths come from texts measured before.

#include "foundation/controls/TImpStringgrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace imp_stringgrid_width_test {

namespace {

constexpr int kCap = 400;

struct TWidthCase {
    const char* Name;
    std::function<void(TImpStringgrid&, int)> Prepare;  // the column's font, mask or hiding
    QStringList Texts;
};

void ScaleFont(TImpStringgrid& g, int c, double factor, bool bold = false, bool italic = false) {
    TGridFont f = g.Columns()->Items(c)->Font();
    f.Font.setPointSizeF(f.Font.pointSizeF() * factor);
    f.Font.setBold(bold);
    f.Font.setItalic(italic);
    g.Columns()->Items(c)->SetFont(f);
}

const QString kBolt = QStringLiteral("Hexagon bolt M8x40");

// Six fonts over the columns: more than the grid remembers the widths of at a time.
const std::vector<TWidthCase>& Cases() {
    static const std::vector<TWidthCase> cases = {
        {"plain", [](TImpStringgrid&, int) {}, {"1", kBolt, "12.50", "", "0.00"}},
        {"wide CJK", [](TImpStringgrid&, int) {},
         {QStringLiteral("六角螺栓"), QStringLiteral("不锈钢六角螺栓 M8×40 镀锌"), QStringLiteral("螺")}},
        {"masked", [](TImpStringgrid& g, int c) { g.HideMoneyColumn({c}); }, {"123456.78", "1.00", ""}},
        {"hidden", [](TImpStringgrid& g, int c) { g.SetColWidths(c, -1); }, {kBolt, QString(300, QLatin1Char('W'))}},
        {"the cap", [](TImpStringgrid&, int) {}, {QString(300, QLatin1Char('W')), "x"}},
        {"larger font", [](TImpStringgrid& g, int c) { ScaleFont(g, c, 2); }, {kBolt, "1"}},
        {"bold font", [](TImpStringgrid& g, int c) { ScaleFont(g, c, 1, true); }, {kBolt, "12.50"}},
        {"italic font", [](TImpStringgrid& g, int c) { ScaleFont(g, c, 1, false, true); }, {kBolt, "0.00"}},
        {"three times", [](TImpStringgrid& g, int c) { ScaleFont(g, c, 3); }, {"12.50", QStringLiteral("六角")}},
        {"larger bold CJK", [](TImpStringgrid& g, int c) { ScaleFont(g, c, 1.5, true); },
         {QStringLiteral("不锈钢六角螺栓"), kBolt}},
        {"texts alike at the start", [](TImpStringgrid&, int) {},
         {"ABCDEFGH", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOQ", "ABCDEFG"}},
    };
    return cases;
}

// A grid with a fixed number column and one column per case, automatic widths on.
std::unique_ptr<TImpStringgrid> MakeGrid(QWidget& AParent, int ARows) {
    auto g = std::make_unique<TImpStringgrid>(&AParent);
    g->SetColCount(static_cast<int>(Cases().size()) + 1);
    g->SetRowCount(ARows + 1);
    for (std::size_t i = 0; i < Cases().size(); ++i) Cases()[i].Prepare(*g, static_cast<int>(i) + 1);
    g->SetAutoColumnWidth(true);
    return g;
}

// The width the rule gives a column that had AStart: the widest of the texts as shown, with two
// blanks, in the column's font, at most the cap; never narrower than before; hidden stays hidden.
int Expected(const TImpStringgrid& g, int c, int AStart, const QStringList& ATexts) {
    if (AStart < 0) return -1;
    const TImpColumn* col = g.Columns()->Items(c);
    const QFontMetrics fm(col->Font().Font);
    int widest = 0;
    for (const QString& t : ATexts) {
        const QString shown = col->Masked() && !t.isEmpty() ? QString(t.size(), QLatin1Char('*')) : t;
        widest = std::max(widest, fm.horizontalAdvance(shown + QStringLiteral("  ")));
    }
    return AStart >= kCap ? AStart : std::max(AStart, std::min(widest, kCap));
}

std::vector<int> AllWidths(const TImpStringgrid& g) {
    std::vector<int> w;
    for (int c = 0; c < g.ColCount(); ++c) w.push_back(g.ColWidths(c));
    return w;
}

int RowsOf(const TWidthCase& k) { return static_cast<int>(k.Texts.size()); }

class Widths : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(900, 300);
        new QVBoxLayout(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    // Every case's column against the rule, from the widths ABefore the writes.
    void ExpectRule(const TImpStringgrid& g, const std::vector<int>& ABefore) {
        for (std::size_t i = 0; i < Cases().size(); ++i) {
            const int c = static_cast<int>(i) + 1;
            EXPECT_EQ(g.ColWidths(c), Expected(g, c, ABefore[static_cast<std::size_t>(c)], Cases()[i].Texts))
                << Cases()[i].Name;
        }
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(Widths, RowByRowQuietWritesGiveTheWidthsOfCellByCellWrites) {
    int rows = 0;
    for (const TWidthCase& k : Cases()) rows = std::max(rows, RowsOf(k));
    auto byCell = MakeGrid(*window, rows);
    auto byRow = MakeGrid(*window, rows);
    const std::vector<int> before = AllWidths(*byCell);
    ASSERT_EQ(before, AllWidths(*byRow));
    EXPECT_EQ(before[4], -1);

    // Column after column, the view told of every cell.
    for (std::size_t i = 0; i < Cases().size(); ++i)
        for (int r = 0; r < RowsOf(Cases()[i]); ++r)
            byCell->SetCells(static_cast<int>(i) + 1, r + 1, Cases()[i].Texts[r]);
    // Row after row with the model quiet, as a stored document's lines are shown.
    {
        const QSignalBlocker quiet(byRow->model());
        for (int r = 0; r < rows; ++r)
            for (std::size_t i = 0; i < Cases().size(); ++i)
                if (r < RowsOf(Cases()[i])) byRow->SetCells(static_cast<int>(i) + 1, r + 1, Cases()[i].Texts[r]);
    }
    ExpectRule(*byCell, before);
    EXPECT_EQ(AllWidths(*byRow), AllWidths(*byCell));
    EXPECT_EQ(byCell->ColWidths(5), kCap);
    EXPECT_GT(byCell->ColWidths(6), byCell->ColWidths(1));  // the same text in a font twice the size
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < byCell->ColCount(); ++c) EXPECT_EQ(byRow->Cells(c, r), byCell->Cells(c, r));

    // Narrowed and written again: the widths the grid remembers give the same columns.
    for (int c = 1; c < byRow->ColCount(); ++c)
        if (byRow->ColWidths(c) >= 0) byRow->SetColWidths(c, 1);
    const std::vector<int> narrowed = AllWidths(*byRow);
    {
        const QSignalBlocker quiet(byRow->model());
        for (int r = 0; r < rows; ++r)
            for (std::size_t i = 0; i < Cases().size(); ++i)
                if (r < RowsOf(Cases()[i])) byRow->SetCells(static_cast<int>(i) + 1, r + 1, Cases()[i].Texts[r]);
    }
    ExpectRule(*byRow, narrowed);

    // A column shown again keeps the width it is given: texts written while it was hidden do not count.
    byRow->SetColWidths(4, 30);
    EXPECT_EQ(byRow->ColWidths(4), 30);
    byRow->SetCells(4, 1, "x");
    EXPECT_EQ(byRow->ColWidths(4), Expected(*byRow, 4, 30, {"x"}));
}

}  // namespace

} // namespace imp_stringgrid_width_test
