// Printing a stored stock-in from the editor's tool bar: the template found through the report
// menu, the values it reads (head partners, lines, page subtotals, goods, masks, the stock-in's
// own fields), the guards before a print and the print date stamped after it. Prints go to a
// PDF file, read back with pdftotext.

#include "StockInFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/TFrmRepSetup.h"
#include "documents/framework/VoucherPrinting.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/MoneyToCNCapital.h"
#include "foundation/language/Language.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"

#include <QDir>
#include <QFileDialog>
#include <QTreeWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace stockintest {
namespace inventory_stock_in_print_test {
namespace {

QByteArray Template(const QString& head, const QString& line, const QString& footer, const QString& summary,
                    double pageHeight = 297, const QString& dataSet = QStringLiteral("frxUserDataSet1")) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvikReport version=\"1\">\n"
               "<Page width=\"210\" height=\"%1\" topMargin=\"5\" bottomMargin=\"5\"/>\n"
               "<Band type=\"ReportTitle\" height=\"8\"><Text width=\"190\" height=\"6\">%2</Text></Band>\n"
               "<Band type=\"MasterData\" name=\"MasterData1\" height=\"7\" dataSet=\"%6\">"
               "<Text width=\"190\" height=\"6\">%3</Text></Band>\n"
               "<Band type=\"ReportSummary\" height=\"8\"><Text width=\"190\" height=\"6\">%5</Text></Band>\n"
               "<Band type=\"PageFooter\" height=\"8\"><Text width=\"190\" height=\"6\">%4</Text></Band>\n"
               "</TarvikReport>\n")
        .arg(pageHeight)
        .arg(head.toHtmlEscaped(), line.toHtmlEscaped(), footer.toHtmlEscaped(), summary.toHtmlEscaped(), dataSet)
        .toUtf8();
}

class StockInPrint : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        PreparePrint();
    }
    void PreparePrint() {
        db.exec("insert into gfdw (SupplierNO,CropName,Street) values ('S001','ACME','Dock Road 7')");
        db.exec("update wz set BOMCostPrice=1.25 where PartNumber='A'");
        DM->LoadSupplier(true);
        DM->LoadWz(true);
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) {
            ++prints;
            r.ExportToPdf(pdf);
        };
        bReprint = false;
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        StockIn::TearDown();
    }
    // Stock-in IN1 of supplier S001: A 2 at 2.50, B 3 at 4.00; posted when asked.
    void StoreIN1(bool posted) {
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator,"
                        "SupplierNO,KAName,KeepingAccountDate) values ('IN1','2024-06-01 08:00:00',"
                        "'2024-06-01 08:00:00',5,17,'Administrator','S001',%1,%2)")
                    .arg(posted ? "'Administrator'" : "NULL", posted ? "'2024-06-02 08:00:00'" : "NULL"));
        db.exec("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) values "
                "('IN1',1,'A',2.5,2,5,'W1','P1'),('IN1',2,'B',4,3,12,'W1','P1')");
    }
    void WriteStd(const QByteArray& text) {
        QDir().mkpath(ReportLanguageDir());
        QFile f(StdReportFileName(QStringLiteral("FrmIN")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString Printed() {
        const QString text = PdfText(pdf);
        QFile::remove(pdf);
        return text;
    }
    QString PrintDate() { return db.scalar("select printdate from rkdhz where VoucherNO='IN1'").value_or("<NULL>"); }
    // The stock-in opened from its menu, its print date set and then made unreadable (the column
    // renamed on the server); the start of the refusal's text, empty when the key is missing.
    QString OpenWithAnUnreadablePrintDate(TFrmIN*& f) {
        f = OpenFromMenu();
        if (!f) return QString();
        db.exec("update rkdhz set printdate='2024-07-01 09:30:00'");
        db.exec("alter table rkdhz change printdate printdate_kept datetime");
        return GetLangString("CheckReadFailed").section("%s", 0, 0);
    }
    // The item of the design button's drop-down menu with that name (object name or caption).
    static QAction* ReportMenuItem(TFrmIN* f, const QString& name) {
        for (QAction* a : f->PopupMenuReport->actions())
            if (a->objectName() == name || a->text() == name) return a;
        return nullptr;
    }
    // Clicks an item of the menu that drops from the design button's arrow, as an operator does.
    static void ClickInTheDesignMenu(TFrmIN* f, QAction* item) {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activePopupWidget() != f->PopupMenuReport) return;
            poll.stop();
            QTest::mouseClick(f->PopupMenuReport, Qt::LeftButton, {}, f->PopupMenuReport->actionGeometry(item).center());
        });
        poll.start();
        QToolButton* design = f->ToolBtnReportDesign;
        QTest::mouseClick(design, Qt::LeftButton, {}, QPoint(design->width() - 3, design->height() / 2));
    }

    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
    int prints = 0;
};

TEST_F(StockInPrint, TheTemplateReadsHeadLinesGoodsAndTotals) {
    StoreIN1(true);
    WriteStd(Template("SUP=[SupplierNo] ST=[S_Street] INV=[InvoiceDate]|",
                      "L=[<frxUserDataSet1.\"PartNumber\">] Q=[<frxUserDataSet1.\"Quantity\">] "
                      "P=[<frxUserDataSet1.\"UnitPrice\">] BOM=[Item_BOMCostPrice]",
                      "SUB=[SubTotalQty]", "T=[TotalQuantity] W=[RMBDX] G=[Goods_QTY_List]"));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnPrint);
    EXPECT_EQ(prints, 1);
    const QString text = Printed();
    EXPECT_TRUE(text.contains("SUP=S001 - ACME")) << text.toStdString();
    EXPECT_TRUE(text.contains("ST=Dock Road 7")) << text.toStdString();
    EXPECT_TRUE(text.contains("INV=|")) << "an empty invoice date prints empty\n" << text.toStdString();
    EXPECT_TRUE(text.contains("L=A Q=2.00 P=2.50 BOM=1.25")) << text.toStdString();
    EXPECT_TRUE(text.contains("L=B Q=3.00 P=4.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("T=5.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("SUB=5")) << text.toStdString();
    EXPECT_TRUE(text.contains("W=" + AmountInInterfaceWords(17))) << text.toStdString();
    // Each line's name, "×" and its quantity as the grid shows it.
    EXPECT_TRUE(text.contains(QString::fromUtf8("G=Bolt×2.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Nut×3.00"))) << text.toStdString();
    EXPECT_EQ(PrintDate().left(4), QDate::currentDate().toString("yyyy")) << "a completed print stamps the date";
}

TEST_F(StockInPrint, UnderHidePricePricesPrintTheMaskAndQuantitiesTheirValue) {
    StoreIN1(true);
    CurrentUser.HidePrice = 1;
    WriteStd(Template("H", "Q=[<frxUserDataSet1.\"Quantity\">] P=[<frxUserDataSet1.\"UnitPrice\">] "
                           "BOM=[Item_BOMCostPrice]", "F", "W=[RMBDX]"));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnPrint);
    CurrentUser.HidePrice = 0;
    const QString text = Printed();
    EXPECT_TRUE(text.contains("Q=2.00 P=*** BOM=***")) << text.toStdString();
    EXPECT_TRUE(text.contains("W=***")) << text.toStdString();
}

// The per-unit records behind label templates: one record per unit of each line, the goods'
// prices masked by the operator's rights as on every other path.
TEST_F(StockInPrint, PerUnitRecordsGiveALabelPerUnitAndMaskThePrices) {
    StoreIN1(true);
    db.exec("update wz set SellingPrice=9 where PartNumber in ('A','B')");
    DM->LoadWz(true);
    WriteStd(Template("H", "U=[<frxUserDataSetByQTY.\"PartNumber\">] P=[<frxUserDataSetByQTY.\"UnitPrice\">] "
                           "S=[<frxUserDataSetByQTY.\"SellingPrice\">]|", "", "", 297,
                      QStringLiteral("frxUserDataSetByQTY")));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    struct Case {
        int hidePrice, hideSellingPrice;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << "HidePrice " << c.hidePrice << " HideSellingPrice " << c.hideSellingPrice);
        CurrentUser.HidePrice = c.hidePrice;
        CurrentUser.HideSellingPrice = c.hideSellingPrice;
        Click(f->ToolBtnPrint);
        CurrentUser.HidePrice = CurrentUser.HideSellingPrice = 0;
        const QString text = Printed();
        QStringList labels;
        for (const QRegularExpressionMatch& m : QRegularExpression("U=(\\w*) P=(\\S*) S=(\\S*)\\|").globalMatch(text))
            labels << m.captured(1);
        EXPECT_EQ(labels, (QStringList{"A", "A", "B", "B", "B"})) << text.toStdString();
        EXPECT_EQ(text.count("P=***"), c.hidePrice ? 5 : 0) << text.toStdString();
        EXPECT_EQ(text.count("S=***"), c.hideSellingPrice ? 5 : 0) << text.toStdString();
        EXPECT_EQ(text.count("S=9"), c.hideSellingPrice ? 0 : 5) << text.toStdString();
    }
}

TEST_F(StockInPrint, PageSubtotalsOfAThreePageDocumentAddUpToItsTotal) {
    db.exec("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,Operator) values ('IN1','2024-06-01 08:00:00',"
            "'2024-06-01 08:00:00','Administrator')");
    QStringList rows;
    double total = 0;
    for (int i = 1; i <= 30; ++i) {
        rows << QString("('IN1',%1,'A',1,%1,%1,'W1','P1')").arg(i);
        total += i;
    }
    db.exec("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) values " +
            rows.join(','));
    // Room for 12 lines a page.
    WriteStd(Template("H", "Q=[<frxUserDataSet1.\"Quantity\">]", "SUB=[SubTotalQty]|", "", 8 + 10 + 8 + 12 * 7 + 2));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnPrint);
    const QString text = Printed();
    double sum = 0;
    int pages = 0;
    for (const QRegularExpressionMatch& m : QRegularExpression("SUB=([0-9.]+)\\|").globalMatch(text)) {
        sum += m.captured(1).toDouble();
        ++pages;
    }
    EXPECT_EQ(pages, 3) << text.toStdString();
    EXPECT_DOUBLE_EQ(sum, total) << text.toStdString();
}

TEST_F(StockInPrint, AlternativesAndNoChoiceOpenTheTemplateManagerAChosenOnePrints) {
    StoreIN1(true);
    WriteStd(Template("STANDARD", "x", "", ""));
    QDir().mkpath(ReportFilesDir("FrmIN"));
    {
        QFile f(ReportFilesDir("FrmIN") + "Wide.fr3");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Template("WIDE", "x", "", ""));
    }
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    int action = -2;
    WhenModal<TFrmRepSetup>([&action](TFrmRepSetup* setup) {
        action = setup->FAction;
        QTest::mouseClick(setup->BitBtn2, Qt::LeftButton);
    });
    Click(f->ToolBtnPrint);
    EXPECT_EQ(action, 0) << "the manager opens in print mode";
    EXPECT_EQ(prints, 0) << "and nothing prints by itself";
    QAction* wide = nullptr;
    for (QAction* a : f->PopupMenuReport->actions())
        if (a->text() == "Wide") wide = a;
    ASSERT_NE(wide, nullptr);
    wide->trigger();
    Click(f->ToolBtnPrint);
    EXPECT_TRUE(Printed().contains("WIDE"));
    // Remembered for the stock-in editor, where its template manager looks for it too.
    EXPECT_EQ(DefaultReportName("FrmIN"), "Wide");
}

// A change of language with the editor open: its template menu is then the new language's
// folder's, with the choice remembered there ticked, and a print reads that folder's template;
// the alternative ticked before the change does not follow into a folder that lacks it.
TEST_F(StockInPrint, AfterALanguageSwitchTheMenuAndThePrintFollowTheNewLanguage) {
    StoreIN1(true);
    const QString english = GetExePath() + "report/ENGLISH/";
    const auto write = [](const QString& file, const QByteArray& text) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    WriteStd(Template("CHINESE STANDARD", "x", "", ""));
    write(ReportFilesDir("FrmIN") + "Wide.fr3", Template("CHINESE WIDE", "L=[<frxUserDataSet1.\"PartNumber\">]", "", ""));
    write(english + "FrmIN.fr3", Template("ENGLISH STANDARD", "L=[<frxUserDataSet1.\"PartNumber\">]", "", ""));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const QString chineseStd = GetLangString("standartReport");
    const auto captions = [f] {
        QStringList texts;
        for (const QAction* a : f->PopupMenuReport->actions())
            if (!a->isSeparator()) texts << a->text() + (a->isChecked() ? "*" : "");
        return texts;
    };
    // The operator ticks "Wide" in the design button's drop-down menu.
    const auto tick = [f](const QString& name) {
        QAction* item = ReportMenuItem(f, name);
        ASSERT_NE(item, nullptr);
        ClickInTheDesignMenu(f, item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->isChecked() && !f->PopupMenuReport->isVisible(); }, 5000));
    };
    struct Case {
        const char* englishAlternative;  // an alternative in the English folder, remembered there; none when empty
        QStringList englishMenu;         // besides the standard item and the manager
        const char* printed;
    };
    const Case cases[] = {
        {"", {}, "ENGLISH STANDARD"},
        {"Narrow", {"Narrow*"}, "ENGLISH NARROW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        SwitchLanguage("CHINESE_SIMPLIFIED");
        tick("Wide");
        Click(f->ToolBtnPrint);
        EXPECT_TRUE(Printed().contains("CHINESE WIDE"));
        QDir(english + "FrmIN").removeRecursively();
        if (*c.englishAlternative)
            write(english + "FrmIN/" + c.englishAlternative + ".fr3", Template("ENGLISH NARROW", "x", "", ""));
        // The choice remembered in the English folder (none in the first case).
        IniWriteString(english + "report.ini", "default", "FrmIN", QString::fromLatin1(c.englishAlternative));
        MessageAnswerer boxes;
        SwitchLanguage("ENGLISH");
        const QString englishStd = GetLangString("standartReport");
        ASSERT_NE(englishStd, chineseStd);
        QStringList expected{englishStd};
        expected << c.englishMenu << GetLangString("SetReport");
        EXPECT_EQ(captions(), expected);
        Click(f->ToolBtnPrint);
        EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join('|').toStdString();
        const QString text = Printed();
        EXPECT_TRUE(text.contains(c.printed)) << text.toStdString();
        EXPECT_FALSE(text.contains("CHINESE")) << text.toStdString();
    }
}

// The template manager an operator opens from the design button's menu works with the
// editor's own print routine: its Print prints the document, its Preview shows it (exported to
// PDF from the preview here), a double click previews, and OK closes it.
TEST_F(StockInPrint, TheManagerOpenedFromTheMenuPrintsAndPreviewsTheDocument) {
    StoreIN1(true);
    WriteStd(Template("MANAGED", "L=[<frxUserDataSet1.\"PartNumber\">] Q=[<frxUserDataSet1.\"Quantity\">]", "", ""));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const QString previewed = out.filePath(QStringLiteral("preview.pdf"));
    int previews = 0;
    QString printedText;
    WhenModal<TFrmRepSetup>([&](TFrmRepSetup* setup) {
        QTreeWidgetItem* standard = setup->ListView1->topLevelItem(0);
        ASSERT_NE(standard, nullptr);
        QTest::mouseClick(setup->ListView1->viewport(), Qt::LeftButton, {},
                          setup->ListView1->visualItemRect(standard).center());
        QTest::mouseClick(setup->BtnPrint, Qt::LeftButton);
        printedText = Printed();
        WhenModal<tarvik::report::ReportPreview>([&](tarvik::report::ReportPreview* p) {
            ++previews;
            WhenModal<QFileDialog>([&](QFileDialog* d) {
                d->selectFile(previewed);
                QMetaObject::invokeMethod(d, "accept");
            });
            for (QToolButton* b : p->findChildren<QToolButton*>())
                if (b->objectName() == "btnExportPdf") QTest::mouseClick(b, Qt::LeftButton);
            p->reject();
        });
        QTest::mouseClick(setup->BtnPreview, Qt::LeftButton);
        WhenModal<tarvik::report::ReportPreview>([&](tarvik::report::ReportPreview* p) {
            ++previews;
            p->reject();
        });
        QTest::mouseDClick(setup->ListView1->viewport(), Qt::LeftButton, {},
                           setup->ListView1->visualItemRect(standard).center());
        QTest::mouseClick(setup->BitBtn1, Qt::LeftButton);
    });
    // The menu drops from the design button's arrow; its last item opens the manager.
    QAction* manager = ReportMenuItem(f, "SetReport");
    ASSERT_NE(manager, nullptr);
    ClickInTheDesignMenu(f, manager);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000));
    EXPECT_EQ(prints, 1) << "the manager's Print printed once";
    EXPECT_TRUE(printedText.contains("L=A Q=2.00")) << printedText.toStdString();
    EXPECT_TRUE(printedText.contains("L=B Q=3.00")) << printedText.toStdString();
    EXPECT_EQ(previews, 2) << "Preview and the double click each show the document";
    const QString shown = PdfText(previewed);
    EXPECT_TRUE(shown.contains("MANAGED")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("L=A Q=2.00") && shown.contains("L=B Q=3.00")) << shown.toStdString();
}

TEST_F(StockInPrint, PrintAfterPostingReprintAndDesignGuards) {
    StoreIN1(false);
    WriteStd(Template("GUARD", "x", "", ""));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    CurrentUser.PrintAfterKA = 1;
    // The preview opens for an unposted document; printing it is refused.
    bool previewed = false;
    WhenModal<tarvik::report::ReportPreview>([&](tarvik::report::ReportPreview* p) {
        previewed = true;
        // A print while the preview runs does nothing.
        Click(f->ToolBtnPrint);
        p->reject();
    });
    Click(f->ToolBtnPreview);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(prints, 0) << "a print while one runs is ignored";
    QString text;
    {
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnPrint);
    }
    EXPECT_EQ(text, GetLangString("printafterka"));
    EXPECT_EQ(PrintDate(), "<NULL>");
    EXPECT_FALSE(QFile::exists(pdf)) << "the refused print wrote nothing";

    db.exec("update rkdhz set KAName='Administrator',KeepingAccountDate='2024-06-02 08:00:00'");
    Click(f->ToolBtnPrint);
    const QString first = PrintDate();
    EXPECT_NE(first, "<NULL>") << "the first print of a posted document stamps it";
    EXPECT_TRUE(QFile::remove(pdf)) << "the first print was written";

    bReprint = true;
    text.clear();
    db.exec("update rkdhz set printdate='2024-07-01 09:30:00'");
    QMessageBox::StandardButton offered = QMessageBox::NoButton;
    {
        // The question's text and its default button, then No.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll.stop();
            text = box->text();
            if (box->defaultButton()) offered = box->standardButton(box->defaultButton());
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        poll.start();
        Click(f->ToolBtnPrint);
    }
    EXPECT_TRUE(text.startsWith(GetLangString("askprint").section("%s", 0, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains("2024-07-01")) << text.toStdString();
    EXPECT_EQ(offered, QMessageBox::No) << "No is the default";
    EXPECT_FALSE(QFile::exists(pdf)) << "No prints nothing";
    EXPECT_EQ(PrintDate(), "2024-07-01 09:30:00") << "No keeps the date";
    CurrentUser.NoDuplicatePrint = 1;
    text.clear();
    {
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnPrint);
    }
    CurrentUser.NoDuplicatePrint = 0;
    EXPECT_TRUE(text.startsWith(GetLangString("NoDuplicatePrint").section("%s", 0, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains("2024-07-01")) << text.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(PrintDate(), "2024-07-01 09:30:00");

    CurrentUser.NoReportDesign = 1;
    text.clear();
    {
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnReportDesign);
    }
    CurrentUser.NoReportDesign = 0;
    EXPECT_EQ(text, GetLangString("NoRightPlsContactAdmin"));
    CurrentUser.PrintAfterKA = 0;
    bReprint = false;
}

// Under "print after posting" a posting state that cannot be read prints nothing: the error
// is said, not taken for "not posted" nor for "posted".
TEST_F(StockInPrint, APostingStateThatCannotBeReadPrintsNothing) {
    StoreIN1(true);
    WriteStd(Template("GUARD", "x", "", ""));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    CurrentUser.PrintAfterKA = 1;
    QString text;
    db.exec("rename table rkdhz to rkdhz_kept");
    {
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnPrint);
    }
    db.exec("rename table rkdhz_kept to rkdhz");
    CurrentUser.PrintAfterKA = 0;
    EXPECT_TRUE(text.startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains(".rkdhz'")) << text.toStdString();
    EXPECT_EQ(prints, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(PrintDate(), "<NULL>");
}

TEST_F(StockInPrint, EditAfterAPrintIsRefusedUnderNoEditAfterPrint) {
    StoreIN1(false);
    WriteStd(Template("E", "x", "", ""));
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnPrint);
    ASSERT_NE(PrintDate(), "<NULL>");
    CurrentUser.NoEditAfterPrint = 1;
    QString text;
    {
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnEdit);
    }
    CurrentUser.NoEditAfterPrint = 0;
    EXPECT_TRUE(text.startsWith(GetLangString("NoEditAfterPrint").section('%', 0, 0))) << text.toStdString();
}

// The head's captions the editor shows name their fields: the operator, the entry date and the
// invoice's number and date print when a template names them by the caption on screen.
TEST_F(StockInPrint, TheHeadCaptionsOnScreenNameTheirFields) {
    StoreIN1(true);
    db.exec("update rkdhz set InvoiceNO='F-77',InvoiceDate='2024-06-03' where VoucherNO='IN1'");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const struct {
        const char* Label;
        const char* Shown;  // what the value prints as, at least
    } cases[] = {{"lbOperatorCaption", "Administrator"}, {"lbOpDateCaption", "2024-06-01"}, {"lbInvoiceNO", "F-77"},
                 {"lbInvoiceDate", "2024-06-03"}};
    QString head;
    int n = 0;
    for (const auto& c : cases) {
        const QLabel* label = f->findChild<QLabel*>(c.Label);
        ASSERT_NE(label, nullptr) << c.Label;
        ASSERT_FALSE(label->text().isEmpty()) << c.Label;
        head += QStringLiteral("%1=[<frxUserDataSet1.\"%2\">]|").arg(QString::number(++n), label->text());
    }
    WriteStd(Template(head, "x", "", ""));
    Click(f->ToolBtnPrint);
    const QString text = Printed();
    n = 0;
    for (const auto& c : cases) {
        const QRegularExpressionMatch m = QRegularExpression(QString::number(++n) + "=([^|]*)\\|").match(text);
        ASSERT_TRUE(m.hasMatch()) << c.Label << "\n" << text.toStdString();
        EXPECT_TRUE(m.captured(1).contains(QLatin1String(c.Shown))) << c.Label << "\n" << text.toStdString();
    }
}

// The print date cannot be read (its column renamed on the server): the edit does not go
// ahead under the restriction, and says why.
TEST_F(StockInPrint, APrintDateThatCannotBeReadRefusesTheEdit) {
    StoreIN1(false);
    WriteStd(Template("R", "x", "", ""));
    TFrmIN* f = nullptr;
    const QString refusal = OpenWithAnUnreadablePrintDate(f);
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(refusal.isEmpty());
    CurrentUser.NoEditAfterPrint = 1;
    QString text;
    {
        const auto box = AnswerBox(&text);
        Click(f->ToolBtnEdit);
    }
    CurrentUser.NoEditAfterPrint = 0;
    EXPECT_TRUE(text.startsWith(refusal)) << text.toStdString();
    EXPECT_FALSE(f->ToolBtnSave->isEnabled()) << "the editor stays out of editing";
    db.exec("alter table rkdhz change printdate_kept printdate datetime");
    EXPECT_EQ(PrintDate(), "2024-07-01 09:30:00");
}

// The print date cannot be read (its column renamed on the server) for an operator who may not
// print twice: every way to a print refuses and says why (the tool bar's Print, the preview's
// Print and PDF export, the template manager's Print, Preview and OK), and nothing is printed,
// written or stamped.
TEST_F(StockInPrint, APrintDateThatCannotBeReadPrintsNothingOnAnyPath) {
    StoreIN1(true);
    WriteStd(Template("NEVER", "x", "", ""));
    TFrmIN* f = nullptr;
    const QString refusal = OpenWithAnUnreadablePrintDate(f);
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(refusal.isEmpty());
    bReprint = true;
    CurrentUser.NoDuplicatePrint = 1;
    QStringList boxes;
    int dialogs = 0;
    const QString exported = out.filePath(QStringLiteral("exported.pdf"));
    // Every message box is kept and answered; a printer or export file dialog counts as a
    // print that went out (the export is written where the test looks).
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            boxes << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        } else if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
            ++dialogs;
            d->reject();
        } else if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
            ++dialogs;
            d->selectFile(exported);
            QMetaObject::invokeMethod(d, "accept");
        }
    });
    watch.start();
    // The preview's Print and its PDF export, from a preview however it was opened.
    const auto printFromPreview = [&] {
        WhenModal<tarvik::report::ReportPreview>([&](tarvik::report::ReportPreview* p) {
            for (QToolButton* b : p->findChildren<QToolButton*>())
                if (b->objectName() == "btnPrint") QTest::mouseClick(b, Qt::LeftButton);
            for (QToolButton* b : p->findChildren<QToolButton*>())
                if (b->objectName() == "btnExportPdf") QTest::mouseClick(b, Qt::LeftButton);
            p->reject();
        });
    };
    struct Way {
        const char* Name;
        int Refusals;
        std::function<void()> Run;
    };
    const Way ways[] = {
        {"tool bar Print", 1, [&] { Click(f->ToolBtnPrint); }},
        {"tool bar Preview", 2,
         [&] {
             printFromPreview();
             Click(f->ToolBtnPreview);
         }},
        {"template manager", 3,
         [&] {
             WhenModal<TFrmRepSetup>([&](TFrmRepSetup* setup) {
                 QTreeWidgetItem* standard = setup->ListView1->topLevelItem(0);
                 ASSERT_NE(standard, nullptr);
                 QTest::mouseClick(setup->ListView1->viewport(), Qt::LeftButton, {},
                                   setup->ListView1->visualItemRect(standard).center());
                 QTest::mouseClick(setup->BtnPrint, Qt::LeftButton);
                 printFromPreview();
                 QTest::mouseClick(setup->BtnPreview, Qt::LeftButton);
                 QTest::mouseClick(setup->BitBtn1, Qt::LeftButton);
             });
             // The menu drops from the design button's arrow; its last item opens the manager.
             QAction* manager = ReportMenuItem(f, "SetReport");
             ASSERT_NE(manager, nullptr);
             ClickInTheDesignMenu(f, manager);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        boxes.clear();
        way.Run();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000));
        EXPECT_EQ(boxes.size(), way.Refusals) << boxes.join('\n').toStdString();
        for (const QString& text : boxes) EXPECT_TRUE(text.startsWith(refusal)) << text.toStdString();
        EXPECT_EQ(prints, 0) << "the printer never got the report";
        EXPECT_EQ(dialogs, 0) << "no print went to the printer or a file";
        EXPECT_FALSE(QFile::exists(pdf)) << "no print was written";
        EXPECT_FALSE(QFile::exists(exported)) << "no export was written";
    }
    watch.stop();
    CurrentUser.NoDuplicatePrint = 0;
    bReprint = false;
    db.exec("alter table rkdhz change printdate_kept printdate datetime");
    EXPECT_EQ(PrintDate(), "2024-07-01 09:30:00") << "nothing stamped";
}

// The stock-in's own fields named by caption print as by name (English interface).
class StockInPrintEnglish : public StockInPrint {
protected:
    void SetUp() override {
        SetUpInLanguage("ENGLISH");
        PreparePrint();
    }
};

TEST_F(StockInPrintEnglish, AFieldNamedByItsCaptionPrintsAsByItsName) {
    StoreIN1(true);
    db.exec("update rkd set LotNO='LOT-9'");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    const QString caption = f->findChild<QLabel*>("lbPc")->text();
    ASSERT_EQ(caption, "Lot");
    WriteStd(Template("N=[lotNO] C=[Lot] S=[SupplierNo]", "x", "", ""));
    Click(f->ToolBtnPrint);
    const QString text = Printed();
    EXPECT_TRUE(text.contains("N=LOT-9 C=LOT-9 S=S001 - ACME")) << text.toStdString();
}

// The shipped stock-in template in each language prints the head, the lines, the page's
// subtotal, the totals and the amount in words.
class StockInShippedTemplate : public StockInPrint, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PreparePrint();
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
};

TEST_P(StockInShippedTemplate, PrintsHeadLinesTotalsAndWords) {
    StoreIN1(true);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmIN")));
    Click(f->ToolBtnPrint);
    const QString text = Printed();
    for (const QString& part : {QStringLiteral("IN1"), QStringLiteral("S001 - ACME"), QStringLiteral("Bolt"),
                                QStringLiteral("2.50"), QStringLiteral("12.00"), QStringLiteral("17.00")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // The amount in words is in the words of the interface language.
    const bool english = QString::fromLatin1(GetParam()) == QLatin1String("ENGLISH");
    const QString words = english ? QStringLiteral("Amount in words: SAY SEVENTEEN DOLLARS ONLY") : MoneyToCNCapital(17);
    EXPECT_TRUE(text.contains(words)) << words.toStdString() << "\n" << text.toStdString();
    if (english) {
        EXPECT_FALSE(text.contains(MoneyToCNCapital(17))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StockInShippedTemplate, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

// Each stock-in variant prints its shipped template: the lines with their own lots or places;
// under HidePrice prices, amounts and the amount in words print "***".
struct VariantPrintCase {
    bool WP, Batch;
    const char* Section;
    const char* Places[2];  // "W1/P1"
    const char* Lots[2];
    const char* Shown[3];   // texts each line's place or lot prints
};

class StockInVariantPrint : public StockInPrint, public ::testing::WithParamInterface<VariantPrintCase> {
protected:
    void SetUp() override {
        SetUpInLanguage("ENGLISH");
        PreparePrint();
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
    }
    void TearDown() override {
        CurrentUser.HidePrice = 0;
        bmultwpinvoucher = bmultbatch = false;
        StockInPrint::TearDown();
    }
};

TEST_P(StockInVariantPrint, LinesPrintTheirOwnLotOrPlaceAndHiddenPricesTheMask) {
    const VariantPrintCase& c = GetParam();
    db.exec("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator,SupplierNO) "
            "values ('IN7','2024-06-01 08:00:00','2024-06-01 08:00:00',5,17,'Administrator','S001')");
    const char* parts[] = {"A", "B"};
    const double qty[] = {2, 3}, price[] = {2.5, 4};
    for (int i = 0; i < 2; ++i) {
        const QStringList wp = QString(c.Places[i]).split('/');
        db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode,"
                        "LotNO,ProductionDate) values ('IN7',%1,'%2',%3,%4,%5,'%6','%7','%8','2024-05-0%1')")
                    .arg(i + 1)
                    .arg(parts[i])
                    .arg(price[i])
                    .arg(qty[i])
                    .arg(price[i] * qty[i])
                    .arg(wp[0], wp[1], c.Lots[i]));
    }
    bmultwpinvoucher = c.WP;
    bmultbatch = c.Batch;
    CurrentUser.HidePrice = 1;
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "IN7");
    ASSERT_TRUE(QFile::exists(StdReportFileName(c.Section)));
    Click(f->ToolBtnPrint);
    EXPECT_EQ(prints, 1);
    const QString text = Printed();
    for (const char* shown : c.Shown)
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    for (const QString& hidden : {QStringLiteral("2.50"), QStringLiteral("12.00"), QStringLiteral("17.00"),
                                  AmountInInterfaceWords(17)})
        EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("***")) << text.toStdString();
    EXPECT_TRUE(text.contains("3.00")) << "quantities print";
}

INSTANTIATE_TEST_SUITE_P(
    Variants, StockInVariantPrint,
    ::testing::Values(VariantPrintCase{false, true, "FrmIN_multbatch", {"W1/P1", "W1/P1"}, {"LA-1", "LB-2"},
                                       {"LA-1", "LB-2", "2024-05-02"}},
                      VariantPrintCase{true, false, "FrmMultIN", {"W1/P1", "W2/C1"}, {"L", "L"}, {"W1", "W2", "C1"}},
                      VariantPrintCase{true, true, "FrmMultIN_multbatch", {"W1/P1", "W2/C1"}, {"LA-1", "LB-2"},
                                       {"LB-2", "C1", "2024-05-02"}}),
    [](const auto& info) { return std::string(info.param.Section); });

} // namespace

} // namespace inventory_stock_in_print_test
} // namespace stockintest
