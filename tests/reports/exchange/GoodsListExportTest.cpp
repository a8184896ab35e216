// The goods list of a signed-in program exported as the operator does it: the list from the
// basic-data menu ("wzwf"), its export button ("导出"), the save dialog answered with a name,
// the progress window, and what lands on disk.

#include "tests/support/SignedInFixture.h"

#include "datamodule/RecUSER.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "masterdata/TBOMTreeWidget.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "reports/exchange/ExportGridsToFile.h"
#include "reports/exchange/TFrmExportToExcelProc.h"
#include "tests/platform/export/ExportTestSupport.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"
#include "tests/reports/exchange/XlsxReader.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <map>

namespace goods_list_export_test {

using namespace tarvik::exchange::test;
using tarvik::exporting::test::BiffRecords;
using tarvik::exporting::test::ReadAll;
using tarvik::exporting::test::Word;

namespace {

class GoodsListExport : public shelltest::SignedIn {
protected:
    void SetUp() override {
        // The program's start-up installs the export entry before any list is opened.
        exchange = DataExchange();
        InstallGridExport();
        shelltest::SignedIn::SetUp();
        desktop = ExportOpenFile();
        ExportOpenFile() = [this](const QString& AFile) {
            opened << AFile;
            return true;
        };
    }
    void TearDown() override {
        ExportOpenFile() = desktop;
        shelltest::SignedIn::TearDown();
        DataExchange() = exchange;
    }
    TFrmwz* OpenFromMenu() { return shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf"); }
    // Exports through the list's button, answering the save dialog with `AName` (cancelling
    // it when empty); returns the name the dialog proposed.
    QString Export(TFrmwz& AList, const QString& AName) {
        QString proposed;
        bool asked = false;
        shelltest::WhenModal<QFileDialog>([&](QFileDialog* d) {
            asked = true;
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = edit->text();
            filters = d->nameFilters();
            suffix = d->defaultSuffix();
            if (AName.isEmpty()) return d->reject();
            edit->setText(AName);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(AList.BtnSaveAs, Qt::LeftButton);
        EXPECT_TRUE(asked);
        return proposed;
    }
    std::function<bool(const QString&)> desktop;
    TDataExchange exchange;
    QTemporaryDir out;
    QStringList opened, filters;
    QString suffix;
};

// In the English interface the goods' Chinese names and units reach the .xls file as they are,
// each character kept.
class GoodsListExportInEnglish : public GoodsListExport {
protected:
    QString Language() const override { return QStringLiteral("ENGLISH"); }
};

TEST_F(GoodsListExportInEnglish, XlsKeepsChineseNamesAndUnits) {
    ASSERT_FALSE(GetLanguageName().startsWith(QLatin1String("CHINESE")));
    db.exec("insert into wz (PartNumber,Name,Unit) values ('G1','螺丝钉 M6','个'),('G2','Café ก','箱')");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    const QString xls = out.filePath("goods.xls");
    Export(*w, xls);
    ASSERT_EQ(opened, QStringList{xls});
    QStringList texts;
    for (const auto& [at, cell] : tarvik::exporting::test::BiffCells(BiffRecords(ReadAll(xls))))
        if (at.first > 0 && cell.id == tarvik::exporting::test::kBiffLabel) texts << cell.text;
    for (const QString& t : {QStringLiteral("螺丝钉 M6"), QStringLiteral("个"), QStringLiteral("Café ก"), QStringLiteral("箱")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    for (const QString& t : texts) EXPECT_FALSE(t.contains(QLatin1Char('?'))) << t.toStdString();
}

// Under "HidePrice" the list shows "*****" for the cost prices and the profit rate: every form
// of the file holds that text in their place (five cells a row), never the prices.
TEST_F(GoodsListExport, EveryFormKeepsTheMaskedPricesMasked) {
    db.exec("insert into wz (PartNumber,Name,UnitPrice,SellingPrice,FCPrice,ProfitRate) values "
            "('G1','Bolt',12.34,20,11.5,0.3),('G2','Nut',56.78,70,50.25,0.2),('G3','Washer',90.12,99,80.75,0.1)");
    CurrentUser.HidePrice = 1;
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BtnSaveAs->text(), GetLangString(QStringLiteral("ListSaveAs")));
    EXPECT_EQ(w->Action_SaveAs->text(), w->BtnSaveAs->text());
    const QString xls = out.filePath("goods.xls"), xlsx = out.filePath("goods.xlsx"), csv = out.filePath("goods.csv"),
                  txt = out.filePath("goods.TXT");
    for (const QString& f : {xls, xlsx, csv, txt}) Export(*w, f);
    EXPECT_EQ(suffix, "xls");
    EXPECT_EQ(filters.value(1), "Excel 2007 File (*.xlsx)");
    EXPECT_EQ(opened, QStringList({xls, xlsx}));
    const QStringList prices{"12.34", "56.78", "90.12", "11.5", "50.25", "80.75"};
    // .xls: five "*****" labels a row; no price as a number.
    std::map<int, int> maskedPerRow;
    for (const auto& [at, cell] : tarvik::exporting::test::BiffCells(BiffRecords(ReadAll(xls)))) {
        if (cell.id == tarvik::exporting::test::kBiffLabel && cell.text == "*****") ++maskedPerRow[at.first];
        if (cell.id != tarvik::exporting::test::kBiffLabel) {
            EXPECT_FALSE(prices.contains(QString::number(cell.number))) << cell.number;
        }
    }
    EXPECT_EQ(maskedPerRow, (std::map<int, int>{{1, 5}, {2, 5}, {3, 5}}));
    // .xlsx: the same as strings.
    const auto cells = ReadXlsx(xlsx).Cells(1);
    std::map<int, int> maskedXlsx;
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) {
        if (c.value().Value == "*****") {
            EXPECT_EQ(c.value().Type, "inlineStr");
            ++maskedXlsx[c.key().mid(c.key().indexOf(QRegularExpression("[0-9]"))).toInt()];
        }
        EXPECT_FALSE(prices.contains(c.value().Value)) << c.key().toStdString();
    }
    EXPECT_EQ(maskedXlsx, (std::map<int, int>{{2, 5}, {3, 5}, {4, 5}}));
    // .csv and .TXT: the same text through a strict reader.
    for (const QString& f : {csv, txt}) {
        std::vector<QStringList> rows;
        QString why;
        ASSERT_TRUE(ReadStrictCsv(ReadAll(f).mid(3), rows, why)) << why.toStdString();
        ASSERT_EQ(rows.size(), 4u);
        for (size_t r = 1; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].count("*****"), 5) << f.toStdString();
            for (const QString& p : prices) EXPECT_FALSE(rows[r].contains(p));
        }
    }
}

// The proposed name is the window's caption with dashes for what a file name cannot hold, cut
// to 220 characters; without the export right nothing is asked or written.
TEST_F(GoodsListExport, TheProposedNameAndTheExportRight) {
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    w->setWindowTitle(QStringLiteral("Goods: a/b"));
    EXPECT_EQ(Export(*w, QString()), "Goods- a-b");
    w->setWindowTitle(QString(300, QLatin1Char('x')));
    EXPECT_EQ(Export(*w, QString()), QString(220, QLatin1Char('x')));
    CurrentUser.NoExporting = 1;
    QString message;
    shelltest::WhenModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    QTest::mouseClick(w->BtnSaveAs, Qt::LeftButton);
    EXPECT_EQ(message, GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// Cancel in the progress window during a long text export keeps the lines written so far.
TEST_F(GoodsListExport, CancelDuringA100000RowTextExportLeavesAPartialFile) {
    db.exec("insert into wz (PartNumber,Name,UnitPrice) select concat('P',lpad(seq,7,'0')),concat('Goods ',seq),seq "
            "from seq_1_to_100000");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DataSource1()->RecordCount(), 100000);
    auto* poll = new QTimer(w);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto* d = qobject_cast<TFrmExportToExcelProc*>(QApplication::activeModalWidget());
        if (!d || d->ProgressBar1->value() <= 1000) return;
        QTest::mouseClick(d->btnClose, Qt::LeftButton);
        poll->stop();
    });
    poll->start();
    const QString csv = out.filePath("long.csv");
    Export(*w, csv);
    const QByteArray bytes = ReadAll(csv);
    const qsizetype lines = bytes.count("\r\n");
    EXPECT_GT(lines, 1000);
    EXPECT_LT(lines, 100001);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(opened.isEmpty());
}

// The goods dialog's bill-of-materials preview is exported by its "导出" button through the
// same entry: the workbook holds a row per node of the tree as it is shown.
TEST_F(GoodsListExport, TheBillPreviewTreeIsWrittenToAWorkbook) {
    db.exec("insert into wz (PartNumber,Name) values ('A','Assembly'),('K3','Three'),('K5','Five'),('K7','Seven')");
    db.exec("insert into bom (NO,PartNumber,PartNumberList,Quantity) values (1,'A','K3',2),(2,'A','K5',1),"
            "(1,'K5','K7',4)");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    tarvik::data::TDataSet* ds = w->DataSource1();
    ASSERT_TRUE(ds->Locate("PartNumber", {"A"}));
    QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {},
                      w->DBGrid1->visualRect(w->DBGrid1->model()->index(ds->RecNo() - 1, 1)).center());
    const QString xlsx = out.filePath("bill.xlsx");
    QStringList nodes;
    bool shown = false, done = false;
    shelltest::WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        QTabBar* bar = d->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(d->PageControl1->indexOf(d->TabSheetBOMPreview)).center());
        QTest::mouseClick(d->btnExpandALL, Qt::LeftButton);
        for (QTreeWidgetItemIterator it(d->TreeViewBOMPreview); *it; ++it) nodes << (*it)->text(0);
        shown = d->btnExportBOMPreview->isVisible();
        EXPECT_EQ(d->btnExportBOMPreview->text(), ReadLangString("FrmWzInput", "btnExportBOMPreview.Caption", "?"));
        shelltest::WhenModal<QFileDialog>([&](QFileDialog* f) {
            auto* edit = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(xlsx);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(d->btnExportBOMPreview, Qt::LeftButton);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        done = true;
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(shelltest::WaitFor([&] { return done && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(shown);
    ASSERT_EQ(nodes.size(), 4) << nodes.join('|').toStdString();
    EXPECT_EQ(opened, QStringList{xlsx});
    QStringList cellTexts;
    const auto cells = ReadXlsx(xlsx).Cells(1);
    for (auto c = cells.cbegin(); c != cells.cend(); ++c) cellTexts << c.value().Value;
    for (const QString& node : nodes) EXPECT_TRUE(cellTexts.contains(node)) << node.toStdString() << "\n"
                                                                           << cellTexts.join('|').toStdString();
}

} // namespace

} // namespace goods_list_export_test
