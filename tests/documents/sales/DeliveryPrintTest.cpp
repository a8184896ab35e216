// Printing sales deliveries from the editor's tool bar through the report menu, in each language,
// to a PDF read back with pdftotext: the head with the contact's parts, the points and the
// linked orders, every line with the lots it drew, the band of the lots with each lot's
// discount, amounts and tax, the totals in words; the masked amounts of an operator who may not
// see selling prices; the lots of the delivery on screen after another one was shown; and the
// names a delivery with a place per line reads from its own columns.

#include "DeliveryFixture.h"

#include "documents/framework/AmountWords.h"
#include "documents/framework/ReportFolder.h"
#include "documents/framework/VoucherPrinting.h"
#include "documents/trade/lines/TradeLineMember.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateFile.h"
#include "posting/Posting.h"
#include "posting/forms/WindowPostingContext.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WindowShot.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>

namespace salestest {
namespace delivery_print_test {
namespace {

const QString kContact = QStringLiteral("Li - 1 Main St - 139 - 010 - li@x.cn - 011");

class DeliveryPrint : public Delivery, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SetUpInLanguage(GetParam());
        PrepareDelivery();
        TBaseVoucherForm::PrintOutput() = [this](tarvik::report::Report& r, QWidget*) { r.ExportToPdf(pdf); };
        bReprint = false;
        ASSERT_TRUE(tarvik::test::copyTree(QCoreApplication::applicationDirPath() + "/report", GetExePath() + "report"));
        db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Sales')");
        db.exec("insert into person (WorkingNO,Name,DepartmentNO,block) values ('E1','Ann','D1',0)");
        db.exec("update customer set PointsOnHand=12345 where CustomerNO='C3'");
        // G2 is taken from its lots first in, first out.
        db.exec("update wz set PickMode=1 where PartNumber='G2'");
        DM->LoadWz(true);
        DM->LoadDept(true);
        DM->LoadEE(true);
        PostLots();
    }
    void TearDown() override {
        TBaseVoucherForm::PrintOutput() = [](tarvik::report::Report& r, QWidget* parent) { r.Print(parent); };
        bmultwpinvoucher = false;
        Delivery::TearDown();
    }
    // The lots L1 of 3 and L2 of 2 of G2 at W1/P1, through a posted stock-in.
    void PostLots() {
        db.exec("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,Operator) values "
                "('IN1','2024-06-01 08:00:00','2024-06-01 08:00:00','Administrator')");
        db.exec("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode,LotNO) "
                "values ('IN1',1,'G2',50,3,150,'W1','P1','L1'),('IN1',2,'G2',50,2,100,'W1','P1','L2')");
        TWindowPostingContext context(DM->Connection(), nullptr);
        QString error;
        ASSERT_TRUE(TPosting(context.Context()).KeepingAccount_RKD("IN1", error)) << error.toStdString();
    }
    // A stored delivery of C3 by E1 to the contact line from W1/P1; each line a part, quantity,
    // price with tax, price without tax, tax rate, discount rate, discount amount and source order.
    struct TLine {
        const char* Part;
        double Qty, Price, NoTaxPrice, Rate, DR, DA;
        const char* SO;
    };
    void Store(const QString& no, const std::vector<TLine>& lines) {
        double qty = 0, da = 0, noTax = 0, tax = 0, total = 0;
        QStringList rows;
        int n = 0;
        for (const TLine& l : lines) {
            const double na = l.NoTaxPrice * l.Qty - l.DA / (1 + l.Rate), aa = l.NoTaxPrice * l.Qty * (1 + l.Rate) - l.DA;
            qty += l.Qty;
            da += l.DA;
            noTax += na;
            tax += aa - na;
            total += aa;
            ++n;
            rows << QString("('%1',%2,'%3',%4,%5,%6,%7,%8,%9,%10,%11,%12,'W1','P1','%13',%14)")
                        .arg(no)
                        .arg(n)
                        .arg(l.Part)
                        .arg(l.Rate)
                        .arg(l.Qty)
                        .arg(l.Price)
                        .arg(l.NoTaxPrice)
                        .arg(l.DR)
                        .arg(l.DA)
                        .arg(na)
                        .arg(aa - na)
                        .arg(aa)
                        .arg(l.SO)
                        .arg(n);
        }
        db.exec(QString("insert into xsdhz (VoucherNO,CustomerNo,Saler,ArrivalsAddr,SaleDate,OperatDate,TotalQuantity,"
                        "TotalDA,NoTaxTotalAmount,TotalTax,TotalAmount,Operator) values ('%1','C3','E1','%2',"
                        "'2024-06-14 10:30:00','2024-06-14 10:30:00',%3,%4,%5,%6,%7,'Administrator')")
                    .arg(no, kContact)
                    .arg(qty)
                    .arg(da)
                    .arg(noTax)
                    .arg(tax)
                    .arg(total));
        db.exec("insert into xsd (VoucherNO,NO,PartNumber,TaxRate,Quantity,SalePrice,NoTaxSalePrice,DR,DA,NoTaxAmount,"
                "Tax,ActualAmount,WarehouseCode,PositionCode,SO_VoucherNo,SO_NO) values " +
                rows.join(','));
    }
    // XS1: G2, 5 at 113 (100 without tax), 95 % paid; before it XS0, G1 1.
    void StoreXS1() {
        Store("XS0", {{"G1", 1, 125, 125, 0, 100, 0, ""}});
        Store("XS1", {{"G2", 5, 113, 100, 0.13, 95, 28.25, ""}});
    }
    void Open(const QString& no) {
        d = OpenDelivery();
        ASSERT_NE(d, nullptr);
        g = d->sgVoucherDetail;
        ASSERT_EQ(d->EdtDjbh->text(), no);
    }
    QString Print() {
        const auto boxes = AnswerBoxes({});
        Click(d->ToolBtnPrint);
        for (const TShownBox& b : boxes->Shown) ADD_FAILURE() << b.Text.toStdString();
        // Kept to be looked at when screenshots are asked for.
        if (!tarvik::test::WindowShotFolder().isEmpty())
            QFile::copy(pdf, QDir(tarvik::test::WindowShotFolder())
                                 .filePath(QStringLiteral("FrmSale_multtaxrate_%1.pdf").arg(QLatin1String(GetParam()))));
        const QString text = PdfText(pdf);
        QFile::remove(pdf);
        return text;
    }
    // The value a template reads for the name at the line data set's row.
    QString Report(const char* AName, int ARow = 1) {
        d->PrintState().fRow = ARow;
        QVariant v;
        d->frxReport1GetValue(QLatin1String(AName), v);
        return v.toString();
    }
    // The line of the lots band with that lot (the first line with "Lot"/"批次" and it).
    static QString LotLine(const QString& text, const QString& lot) {
        for (const QString& line : text.split('\n'))
            if (line.contains(QRegularExpression("\\s" + lot + "\\s")) && !line.contains(lot + ","))
                return line.simplified();
        return QString();
    }
    // Replaces the shipped template by one printing the names given, one per line as "name=value".
    void UseTemplate(const QStringList& AExpressions) {
        QString texts;
        int top = 0;
        for (const QString& e : AExpressions) {
            texts += QString("<Text top=\"%1\" width=\"190\" height=\"6\">%2</Text>").arg(top).arg(e.toHtmlEscaped());
            top += 6;
        }
        QFile file(StdReportFileName(QStringLiteral("FrmSale_multtaxrate")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvikReport version=\"1\"><Page/>"
                           "<Band type=\"ReportTitle\" height=\"%1\">%2</Band></TarvikReport>\n")
                       .arg(top + 2)
                       .arg(texts)
                       .toUtf8());
    }

    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("print.pdf"));
};

TEST_P(DeliveryPrint, EachLotPrintsItsShareOfTheLine) {
    StoreXS1();
    Open("XS1");
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmSale_multtaxrate")));
    EXPECT_EQ(Report("Batchs"), "") << "nothing drawn before posting";
    const QString unposted = Print();
    EXPECT_FALSE(unposted.contains("L1")) << unposted.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(\sG2\s[^\n]*\s5\.00\s+28\.25\s+475\.00\s+61\.75\s+536\.75\n)").match(unposted).hasMatch())
        << "the line without lots is one lot record: " << unposted.toStdString();

    PostDelivery();
    ASSERT_EQ(Value("select count(*) from batchtrace where OutVoucherNO='XS1' and VoucherName='Sale'"), "2");
    ASSERT_EQ(d->fAllBaths.size(), 2u);
    const QString batchs = Report("Batchs");
    EXPECT_EQ(batchs.count('\r'), 2) << batchs.toStdString();
    EXPECT_TRUE(batchs.startsWith("L1,3.00pcs,")) << batchs.toStdString();
    EXPECT_TRUE(batchs.endsWith('\r'));
    EXPECT_TRUE(batchs.section('\r', 1).startsWith("L2,2.00pcs,")) << batchs.toStdString();

    for (const bool percentOff : {false, true}) {
        if (percentOff) {
            // The same discount as the percentage taken off.
            bdrat = true;
            d->Records.xsckd.XSDS[0].DR = 5;
        }
        const QString text = Print();
        for (const QString& part :
             {QStringLiteral("XS1"), QStringLiteral("C3 - Shop"), QStringLiteral("Ann"),
              QStringLiteral("Sales"), QStringLiteral("W1 - Main"), QStringLiteral("P1 - Shelf"), QStringLiteral("2024-06-14 10:30"),
              QStringLiteral("12,345"), QStringLiteral("li@x.cn"), QStringLiteral("1 Main St"), QStringLiteral("L1,3.00"),
              QStringLiteral("L2,2.00"), QStringLiteral("536.75"), QStringLiteral("28.25"), AmountInInterfaceWords(536.75),
              AmountInInterfaceWords(475)})
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(LotLine(text, "L1").section(' ', -5), "3.00 16.95 285.00 37.05 322.05") << text.toStdString();
        EXPECT_EQ(LotLine(text, "L2").section(' ', -5), "2.00 11.30 190.00 24.70 214.70") << text.toStdString();
        EXPECT_TRUE(QRegularExpression(R"(:\s*0\n)").match(text).hasMatch()) << "the delivery's points";
    }
}

// A delivery with a place per line prints through its own shipped template: each line with the
// lots it drew, and the lots band with a line per lot and its share of the amounts.
TEST_P(DeliveryPrint, APerLinePlaceDeliveryPrintsEveryLotItsLineDrew) {
    bmultwpinvoucher = true;
    StoreXS1();
    Open("XS1");
    EXPECT_STREQ(d->metaObject()->className(), "TFrmMultSale_multtaxrate");
    ASSERT_TRUE(QFile::exists(StdReportFileName("FrmMultSale_multtaxrate")));
    PostDelivery();
    ASSERT_EQ(d->fAllBaths.size(), 2u);
    const QString text = Print();
    for (const char* part : {"XS1", "L1,3.00", "L2,2.00", "536.75"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    EXPECT_EQ(LotLine(text, "L1").section(' ', -5), "3.00 16.95 285.00 37.05 322.05") << text.toStdString();
    EXPECT_EQ(LotLine(text, "L2").section(' ', -5), "2.00 11.30 190.00 24.70 214.70") << text.toStdString();
}

TEST_P(DeliveryPrint, TheSellingPriceRightAloneMasksTheLotAmountsAndTheWords) {
    StoreXS1();
    CurrentUser.HideSellingPrice = 1;
    Open("XS1");
    PostDelivery();
    const QString text = Print();
    EXPECT_EQ(LotLine(text, "L1").section(' ', -5), "3.00 *** *** *** ***") << text.toStdString();
    EXPECT_EQ(LotLine(text, "L2").section(' ', -5), "2.00 *** *** *** ***") << text.toStdString();
    EXPECT_FALSE(text.contains(AmountInInterfaceWords(536.75))) << text.toStdString();
    EXPECT_FALSE(text.contains("322.05"));
    EXPECT_TRUE(text.contains("L1,3.00")) << "quantities print";
}

TEST_P(DeliveryPrint, TheContactOrdersAndWordsByNameAndCaption) {
    // XS2: G1 2 at 125; XS3: three lines of G1 from SO2, SO1 and SO2, 2 in all at 125.
    Store("XS2", {{"G1", 2, 125, 125, 0, 100, 0, ""}});
    Store("XS3", {{"G1", 1, 125, 125, 0, 100, 0, "SO2"}, {"G1", 0.5, 125, 125, 0, 100, 0, "SO1"},
                  {"G1", 0.5, 125, 125, 0, 100, 0, "SO2"}});
    Open("XS3");
    const QString address = d->findChild<QLabel*>("lbArrivalsAddr")->text();
    ASSERT_FALSE(address.isEmpty());
    UseTemplate({"OrderNo=[OrderNo]", "RMBDX=[RMBDX]", "Contact=[A_Contact]", "Address=[A_Address]",
                 "Mobile=[A_Mobile]", "Tel=[A_Tel]", "EMail=[A_EMail]",
                 "Caption=[<frxUserDataSet1.\"" + address + "\">]"});
    const auto printed = [this] {
        QMap<QString, QString> values;
        for (const QString& line : Print().split('\n'))
            if (line.contains('=')) values[line.section('=', 0, 0).trimmed()] = line.section('=', 1).trimmed();
        return values;
    };
    QMap<QString, QString> v = printed();
    EXPECT_EQ(v["OrderNo"], "SO2,SO1");
    const bool english = QString::fromLatin1(GetParam()) == QLatin1String("ENGLISH");
    EXPECT_TRUE(english ? v["RMBDX"] == QLatin1String("SAY TWO HUNDRED AND FIFTY DOLLARS ONLY")
                        : v["RMBDX"].endsWith(GetLangString("zheng")))
        << v["RMBDX"].toStdString();
    EXPECT_EQ(v["RMBDX"], AmountInInterfaceWords(250));
    const std::pair<const char*, const char*> parts[] = {
        {"Contact", "Li"}, {"Address", "1 Main St"}, {"Mobile", "139"}, {"Tel", "010"}, {"EMail", "li@x.cn"},
        {"Caption", "Li - 1 Main St - 139 - 010 - li@x.cn - 011"}};
    for (const auto& [name, text] : parts) EXPECT_EQ(v[name], text) << name;

    // A typed address is the contact as a whole.
    Click(d->ToolBtnPrior);
    ASSERT_EQ(d->EdtDjbh->text(), "XS2");
    Click(d->ToolBtnEdit);
    d->EdtDhdz->lineEdit()->selectAll();
    QTest::keyClicks(d->EdtDhdz->lineEdit(), "Harbour Road 9");
    EXPECT_EQ(SaveAnswering({}), QStringList());
    v = printed();
    EXPECT_EQ(v["OrderNo"], "");
    EXPECT_EQ(v["Contact"], "Harbour Road 9");
    EXPECT_EQ(v["Address"], "");
    EXPECT_EQ(v["Caption"], "Harbour Road 9");

    // The reversal's total is negative.
    PostDelivery();
    EXPECT_EQ(Reverse({}), QStringList());
    ASSERT_NE(d->EdtDjbh->text(), "XS2");
    v = printed();
    EXPECT_TRUE(v["RMBDX"].startsWith(english ? QStringLiteral("SAY MINUS ") : GetLangString("fu")))
        << v["RMBDX"].toStdString();
    EXPECT_EQ(v["RMBDX"], AmountInInterfaceWords(-250));
}

// After a posted delivery with lots was shown, a saved copy of it, its reversal and a new
// delivery saved next each print their own line: one lot record without a lot.
TEST_P(DeliveryPrint, TheDeliveryOnScreenPrintsItsOwnLots) {
    StoreXS1();
    Open("XS1");
    PostDelivery();
    ASSERT_EQ(d->fAllBaths.size(), 2u);
    const auto onlyOwnLine = [this](const char* APart, const QString& AQty) {
        const QString text = Print();
        EXPECT_FALSE(text.contains(QRegularExpression("\\sL[12]\\s"))) << text.toStdString();
        ASSERT_EQ(d->fAllBaths.size(), 1u);
        EXPECT_EQ(d->fAllBaths[0].LotNO, "");
        EXPECT_EQ(d->fAllBaths[0].Idx, 1);
        EXPECT_EQ(TBaseVoucherForm::FormatQty(d->fAllBaths[0].Quantity), AQty);
        EXPECT_TRUE(QRegularExpression(QString(R"(\s%1\s[^\n]*\s%2\s)").arg(APart, QRegularExpression::escape(AQty)))
                        .match(text)
                        .hasMatch())
            << text.toStdString();
    };

    // A copy of XS1, saved: its line has drawn no lot yet.
    Click(d->ToolBtnCopy);
    ASSERT_EQ(d->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(SaveAnswering({QMessageBox::No}), QStringList());
    ASSERT_EQ(d->nowStatus, TEditStatus::desBrow);
    ASSERT_NE(d->EdtDjbh->text(), "XS1");
    onlyOwnLine("G2", "5.00");

    // The reversal of XS1, shown again.
    Click(d->ToolBtnTop);
    for (int i = 0; i < 5 && d->EdtDjbh->text() != "XS1"; ++i) Click(d->ToolBtnNext);
    ASSERT_EQ(d->EdtDjbh->text(), "XS1");
    EXPECT_EQ(Reverse({}), QStringList());
    ASSERT_NE(d->EdtDjbh->text(), "XS1");
    onlyOwnLine("G2", "-5.00");

    // A new delivery of G1 2, saved: not yet posted, its line prints without a lot.
    NewDelivery();
    EnterPart(1, "G1");
    Retype(g, xsdcol::Quantity, 1, "2");
    EXPECT_EQ(SaveAnswering({QMessageBox::No}), QStringList());
    ASSERT_EQ(d->nowStatus, TEditStatus::desBrow);
    onlyOwnLine("G1", "2.00");
}

// The three figures of each page footer ("本页小计"): quantity, amount without tax, amount.
std::vector<std::array<double, 3>> PageSubtotals(const QString& AText) {
    std::vector<std::array<double, 3>> pages;
    static const QRegularExpression figures(R"(:\s*(-?[\d,]+(?:\.\d+)?)\s*/\s*(-?[\d,]+(?:\.\d+)?)\s*/\s*(-?[\d,]+(?:\.\d+)?))");
    for (const QString& page : AText.split('\f', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = figures.match(page);
        if (!m.hasMatch()) continue;
        std::array<double, 3> f{};
        for (int i = 0; i < 3; ++i) f[static_cast<std::size_t>(i)] = QString(m.captured(i + 1)).remove(',').toDouble();
        pages.push_back(f);
    }
    return pages;
}

// A delivery entered in the editor and saved prints its own figures in the footer, not those
// of a document read before; goods whose lots are not traced have no line in the lot band.
TEST_P(DeliveryPrint, APageFooterAddsUpTheEnteredLinesAndUntracedGoodsHaveNoLotLine) {
    StoreXS1();
    Open("XS1");
    NewDelivery();
    EnterPart(1, "G1");
    Retype(g, xsdcol::Quantity, 1, "2");
    EnterPart(2, "G2");
    Retype(g, xsdcol::Quantity, 2, "3");
    EXPECT_EQ(SaveAnswering({QMessageBox::No}), QStringList());
    ASSERT_EQ(d->nowStatus, TEditStatus::desBrow);
    const double qty = d->sgTotal->GetFloatValue(xsdcol::Quantity, 0);
    const double noTax = d->sgTotal->GetFloatValue(xsdcol::NoTaxAmount, 0);
    const double amount = d->sgTotal->GetFloatValue(xsdcol::ActualAmount, 0);
    ASSERT_EQ(qty, 5);
    ASSERT_GT(amount, 0);

    const QString text = Print();
    const std::vector<std::array<double, 3>> pages = PageSubtotals(text);
    ASSERT_EQ(pages.size(), 1u) << text.toStdString();
    EXPECT_DOUBLE_EQ(pages[0][0], qty) << text.toStdString();
    EXPECT_NEAR(pages[0][1], noTax, 0.005) << text.toStdString();
    EXPECT_NEAR(pages[0][2], amount, 0.005) << text.toStdString();
    // The lot band: a line for G2 (its lots are traced, none drawn yet), none for G1.
    // Its lines begin with "行"/"Line", the line's number and the part number.
    QStringList lotLines;
    static const QRegularExpression lotLine(R"(^\s*(行|Line)\s*\d+\s+G\d)");
    for (const QString& line : text.split('\n'))
        if (lotLine.match(line).hasMatch()) lotLines << line.simplified();
    ASSERT_EQ(lotLines.size(), 1) << text.toStdString();
    EXPECT_TRUE(lotLines[0].contains(QRegularExpression(R"(^(行|Line) ?2 G2 )"))) << lotLines[0].toStdString();
}

// A delivery of forty lines runs over two pages: each page footer adds up the lines printed on
// that page, and the footers together give the document's total.
TEST_P(DeliveryPrint, EachPageFooterAddsUpTheLinesOfItsPage) {
    const std::vector<TLine> lines(40, TLine{"G1", 1, 125, 125, 0, 100, 0, ""});
    Store("XS7", lines);
    Open("XS7");
    ASSERT_EQ(g->RowCount(), 41);
    const QString text = Print();
    const QStringList pageTexts = text.split('\f', Qt::SkipEmptyParts);
    const std::vector<std::array<double, 3>> pages = PageSubtotals(text);
    ASSERT_EQ(pages.size(), 2u) << text.toStdString();
    double total = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The goods lines of the page: "G1" followed by its name.
        const int printed = static_cast<int>(pageTexts[static_cast<int>(i)].count(QRegularExpression("\\sG1\\s+Bolt\\s")));
        EXPECT_GT(printed, 0);
        EXPECT_DOUBLE_EQ(pages[i][0], printed) << "page " << i + 1 << "\n" << text.toStdString();
        EXPECT_DOUBLE_EQ(pages[i][1], printed * 125.0) << "page " << i + 1;
        EXPECT_DOUBLE_EQ(pages[i][2], printed * 125.0) << "page " << i + 1;
        total += pages[i][0];
    }
    EXPECT_DOUBLE_EQ(total, 40);
}

// The column titles of the shipped template's page header each fit their box, in both
// languages: a title wider than its box runs into its neighbour ("含税单价" and "折扣率%").
TEST_P(DeliveryPrint, TheShippedColumnTitlesFitTheirBoxes) {
    tarvik::report::ReportTemplate tpl;
    QString error;
    ASSERT_EQ(tarvik::report::LoadTemplate(StdReportFileName("FrmSale_multtaxrate"), tpl, error),
              tarvik::report::LoadResult::Loaded)
        << error.toStdString();
    int titles = 0;
    for (const tarvik::report::ReportBand& band : tpl.bands) {
        if (band.type != tarvik::report::BandType::PageHeader) continue;
        for (const tarvik::report::ReportObject& o : band.objects) {
            if (o.text.isEmpty()) continue;
            ++titles;
            constexpr double dpi = 720;
            const QFontMetricsF metrics(tarvik::report::ObjectFont(o, dpi));
            const double widthMm = metrics.horizontalAdvance(o.text) / dpi * 25.4;
            EXPECT_LE(widthMm, o.width) << o.text.toStdString();
        }
    }
    EXPECT_GE(titles, 12);
}

INSTANTIATE_TEST_SUITE_P(Languages, DeliveryPrint, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

// The delivery with a place per line reads its source orders and totals two columns further
// right and has no head warehouse or position.
TEST_F(Delivery, ThePerLinePlaceMemberReadsItsOwnColumns) {
    struct TCase {
        const char* Member;
        bool HeadPlace;
        int SO, NoTaxAmount, ActualAmount;
    };
    const TCase cases[] = {{"TFrmSale_multtaxrate", true, 26, 22, 24}, {"TFrmMultSale_multtaxrate", false, 28, 24, 26}};
    NewDelivery();
    g->SetRowCount(4);
    for (int r = 1; r <= 3; ++r) {
        g->SetCells(28, r, r == 2 ? "SO1" : "SO2");
        g->SetCells(26, r, "SO3");
    }
    d->sgTotal->SetCells(24, 0, "100.00");
    d->sgTotal->SetCells(26, 0, "300.00");
    for (const TCase& c : cases) {
        const TFrmSale_multtaxrate::TReportColumns columns =
            TFrmSale_multtaxrate::ReportColumns(*TradeLineMemberOf(QLatin1String(c.Member)));
        EXPECT_EQ(columns.HeadPlace, c.HeadPlace) << c.Member;
        EXPECT_EQ(columns.SO, c.SO) << c.Member;
        EXPECT_EQ(columns.NoTaxAmount, c.NoTaxAmount) << c.Member;
        EXPECT_EQ(columns.ActualAmount, c.ActualAmount) << c.Member;

        QStringList aliases;
        d->AddDeliveryReportFields(aliases, columns);
        EXPECT_EQ(aliases.filter(QRegularExpression("^(WarehouseCode|PositionCode)=")).size(), c.HeadPlace ? 2 : 0)
            << c.Member;
        const QString title = g->Columns()->Items(c.ActualAmount)->Title()->Caption();
        EXPECT_TRUE(aliases.contains("RMBDX=" + GetLangString("DXJE") + "/" + title)) << c.Member;

        QVariant orders, words, warehouse;
        EXPECT_TRUE(d->DeliveryReportValue("OrderNo", orders, columns));
        EXPECT_EQ(orders.toString(), c.HeadPlace ? "SO3" : "SO2,SO1") << c.Member;
        EXPECT_TRUE(d->DeliveryReportValue("RMBDX", words, columns));
        EXPECT_EQ(words.toString(), AmountInInterfaceWords(c.HeadPlace ? 100 : 300)) << c.Member;
        EXPECT_EQ(d->DeliveryReportValue("WarehouseCode", warehouse, columns), c.HeadPlace) << c.Member;
    }
}

} // namespace

} // namespace delivery_print_test
} // namespace salestest
