// The import wizard filling a document's line grid: a new stock-in opened from the menu, its
// Import command, three sheet rows mapped to part number, quantity and price.

#include "tests/documents/inventory/StockInFixture.h"

#include "foundation/common/LangFormat.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/language/Language.h"
#include "reports/exchange/TFrmImportFromExcel.h"
#include "tests/reports/exchange/ImportSheets.h"
#include "tests/support/FileDialogAnswer.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace import_into_grid_test {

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
        shelltest::WhenFileDialog(file, QStringLiteral("OpenDialog1"));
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

// A text longer than the stored column of its line cell refuses its whole record, naming the
// sheet's row, the column as the grid titles it and the width the live schema has at that
// import; the other records go in as they stand and are stored exactly. The same file
// imported after the memo column was widened goes in whole.
TEST_F(StockIn, ImportRefusesARecordWithATextLongerThanItsColumnByRowColumnAndWidth) {
    QTemporaryDir files;
    const QString file = files.filePath("lines.csv");
    const QString fits(50, QLatin1Char('m')), over(51, QLatin1Char('o')), longPart(14, QLatin1Char('P'));
    // Fifty characters beyond the basic plane fit a column of fifty as the server counts.
    QString wide;
    for (int i = 0; i < 50; ++i) wide += QString::fromUcs4(U"\U0001F4E6", 1);
    WriteSheet(file, {"Part", "Qty", "Price", "Note"},
               {{C("A"), C("2"), C("3.5"), C(fits)},
                {C("B"), C("4"), C("1"), C(over)},
                {C(longPart), C("1"), C("7"), std::nullopt},
                {C("B"), C("3"), C("2"), C(wide)}});
    InstallImport();
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    TImpStringgrid* g = f->sgVoucherDetail;
    const auto colOf = [g](const QString& AField) {
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->Columns()->Items(c)->FieldName() == AField) return c;
        return -1;
    };
    const int part = colOf("PartNumber"), qty = colOf("Quantity"), price = colOf("UnitPrice"), memo = colOf("Memo");
    ASSERT_GE(part, 0);
    ASSERT_GE(price, 0);
    ASSERT_GE(qty, 0);
    ASSERT_GE(memo, 0);
    const QString memoTitle = g->Columns()->Items(memo)->Title()->Caption();
    const QString partTitle = g->Columns()->Items(part)->Title()->Caption();
    // Runs the wizard from the editor's Import button; the report, empty when it closed at once.
    const auto importFile = [&](bool AReportShown) {
        QString report;
        WhenModal<TFrmImportFromExcel>([&](TFrmImportFromExcel* w) {
            shelltest::WhenFileDialog(file, QStringLiteral("OpenDialog1"));
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            ASSERT_EQ(w->NowStep, 1);
            TImpStringgrid* map = w->FrameImport_FieldMap1->ImpStringgrid1;
            for (int r = 1; r < map->RowCount(); ++r) map->SetCells(2, r, QString());
            const auto mapTo = [&](int ACol, const QString& AField) {
                map->SetCells(2, ACol - g->FixedCols() + 1, AField);
            };
            mapTo(part, "Part");
            mapTo(qty, "Qty");
            mapTo(price, "Price");
            mapTo(memo, "Note");
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            EXPECT_EQ(w->isVisible(), AReportShown);
            if (!w->isVisible()) return;
            EXPECT_EQ(w->NowStep, 2);
            report = w->FrameImport_Report1->MemoReport->toPlainText();
            QTest::mouseClick(w->btnFinished, Qt::LeftButton);
        });
        Click(f->btnImport);
        return report;
    };

    const QString report = importFile(true);
    EXPECT_EQ(report.split('\n'),
              QStringList({FormatLangText(GetLangString("lineerr"),
                                          {3, FormatLangText(GetLangString("ImpTextTooLong"), {memoTitle, 51, 50})}),
                           FormatLangText(GetLangString("lineerr"),
                                          {4, FormatLangText(GetLangString("ImpTextTooLong"), {partTitle, 14, 13})})}))
        << report.toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    ASSERT_GE(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(part, 1), "A");
    EXPECT_EQ(g->Cells(memo, 1), fits);
    EXPECT_EQ(g->Cells(part, 2), "B");
    EXPECT_EQ(g->Cells(memo, 2), wide);
    for (int r = 3; r < g->RowCount(); ++r) EXPECT_EQ(g->Cells(part, r), "") << r;
    f->edtKF->setText("W1 - Main");
    f->edtHw->setText("P1 - Shelf");
    QString refusal;
    const auto answer = AnswerBox(&refusal);
    Click(f->ToolBtnSave);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(db.rows("select PartNumber, cast(Quantity as double), Memo from rkd order by NO"),
              QList<QStringList>({{"A", "2", fits}, {"B", "3", wide}}));

    // Widened while the editor is open, the memo takes the text it refused; the part number
    // still refuses its record.
    db.exec("alter table rkd modify Memo varchar(60) DEFAULT ''");
    const QString again = importFile(true);
    EXPECT_EQ(again.split('\n'),
              QStringList({FormatLangText(GetLangString("lineerr"),
                                          {4, FormatLangText(GetLangString("ImpTextTooLong"), {partTitle, 14, 13})})}))
        << again.toStdString();
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(g->Cells(memo, 2), over);
    EXPECT_EQ(g->Cells(part, 3), "B");
    DataExchange() = TDataExchange();
}

} // namespace

} // namespace import_into_grid_test
