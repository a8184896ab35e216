// The import wizard filling a document's line grid: a new stock-in opened from the menu, its
// Import command, three sheet rows mapped to part number, quantity and price.

#include "tests/documents/inventory/StockInFixture.h"

#include "foundation/controls/TImpColumn.h"
#include "reports/exchange/TFrmImportFromExcel.h"
#include "tests/reports/exchange/ImportSheets.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using shelltest::WhenModal;
using stockintest::StockIn;
using tarvik::exchange::test::WriteSheet;

std::optional<QString> C(const QString& AText) { return AText; }

TEST_F(StockIn, ImportFillsTheLinesOfANewStockInThroughTheGridsCursor) {
    QTemporaryDir files;
    const QString file = files.filePath("lines.csv");
    WriteSheet(file, {"Part", "Qty", "Price", "Title"},
               {{C("A"), C("2"), C("3.5"), C("IMPORTED")},
                {C("B"), C("4"), C("1000.25"), C("IMPORTED")},
                {C("A"), C("1"), C("7"), C("IMPORTED")}});
    InstallImport();
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const int readOnly = 2;  // the goods name, filled from the part number
    ASSERT_TRUE(g->Columns()->Items(readOnly)->ReadOnly());
    bool closed = false;
    WhenModal<TFrmImportFromExcel>([&](TFrmImportFromExcel* w) {
        EXPECT_FALSE(w->FrameImport_FieldMap1->Panel2->isVisibleTo(w));
        WhenModal<QFileDialog>(
            [&](QFileDialog* d) {
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                edit->setText(file);
                QTest::keyClick(edit, Qt::Key_Return);
            },
            QStringLiteral("OpenDialog1"));
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        ASSERT_EQ(w->NowStep, 1);
        TImpStringgrid* map = w->FrameImport_FieldMap1->ImpStringgrid1;
        // One map row per line-grid column after the fixed one; read-only columns marked.
        ASSERT_EQ(map->RowCount() - 1, g->ColCount() - g->FixedCols());
        EXPECT_EQ(map->Cells(0, readOnly - g->FixedCols() + 1), QString("*%1").arg(readOnly - g->FixedCols() + 1));
        const auto mapTo = [&](int ACol, const QString& AField) {
            map->SetCells(2, ACol - g->FixedCols() + 1, AField);
        };
        mapTo(1, "Part");
        mapTo(13, "Qty");
        mapTo(15, "Price");
        mapTo(readOnly, "Title");
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        closed = !w->isVisible();
        if (w->isVisible()) w->reject();
    });
    Click(f->btnImport);
    EXPECT_TRUE(closed);
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    for (int r = 1; r <= 3; ++r) EXPECT_NE(g->Cells(readOnly, r), "IMPORTED") << r;
    EXPECT_EQ(g->Cells(1, 1), "A");
    EXPECT_EQ(g->Cells(1, 2), "B");
    EXPECT_EQ(g->Cells(1, 3), "A");
    EXPECT_EQ(g->Cells(2, 1), "Bolt");
    EXPECT_EQ(g->Cells(2, 2), "Nut");
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    QString refusal;
    const auto answer = AnswerBox(&refusal);
    Click(f->ToolBtnSave);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select PartNumber, cast(Quantity as double), cast(UnitPrice as double) from rkd order by NO"),
              QList<QStringList>({{"A", "2", "3.5"}, {"B", "4", "1000.25"}, {"A", "1", "7"}}));
    DataExchange() = TDataExchange();
}

} // namespace
