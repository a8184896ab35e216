// List printing of goods properties: the row's goods item supplies its spare texts, prices
// (masked by the operator's rights) and photograph, read from a fresh account set.

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "tests/support/StockIni.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "tests/documents/framework/PdfOutput.h"
#include "tests/documents/framework/TestListWindow.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace list_printing_goods_test {

using tarvik::data::TFieldType;

namespace {

// Draws a small blue picture and encodes it as PNG in memory, so the tests need no picture file.
// The callers write the bytes into their SQL as a hexadecimal literal.
QByteArray PngBytes() {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each test opens a list window over rows held in memory, prints it through a template written on
// the spot, and checks the text or the pictures of the resulting PDF. The rows carry just a key
// such as PartNumber; spare texts, prices and photographs have to come from the database.
class ListPrintingGoodsTest : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    // StockIni() runs here while the fixture is still being constructed and reads the database's
    // name, so db has to stay declared above dir.
    tarvik::test::TempProgramDir dir{StockIni()};
    std::unique_ptr<TDM> dm;
    tarvik::data::TClientDataSet rows;
    std::unique_ptr<TFrmTestList> window;

    QString StockIni() const { return tarvik::test::StockIniFor(db.name()); }

    void SetUp() override {
        dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=ENGLISH\n");
        // The spare texts' captions as an installation names them.
        QByteArray lang = dir.readFile(QStringLiteral("Lang/ENGLISH.ini"));
        // The two captions are put directly under the section's heading and so belong to it. This
        // has to happen before LoadLanguageStrings below, or the caption Material would be unknown
        // to the first test.
        lang.replace("[strings]", "[strings]\nlbReserved0.Caption=Colour\nlbReserved9.Caption=Material");
        dir.writeFile(QStringLiteral("Lang/ENGLISH.ini"), lang);
        SetExePath(dir.path());
        LoadLocalSettings();
        LoadLanguageStrings();
        CurrentUser = RecUSER();
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ASSERT_TRUE(dm->ConnectDB());
        // arg() replaces every %1, so the photograph and its checksum are made from the same
        // bytes.
        db.exec(QString("insert into wz (PartNumber,Name,Reserved0,Reserved9,UnitPrice,ProcessingPrice,BOMCostPrice,"
                        "SellingPrice,FCPrice,photograph,photograph_md5) values (\"P1\",\"Bolt\",\"Blue\",\"Steel\","
                        "7.5,2.25,4.5,9.25,1.5,0x%1,md5(0x%1))")
                    .arg(QString::fromLatin1(PngBytes().toHex())));
        // P2 leaves out the second spare text, three of the prices and the photograph, which
        // covers the empty values: they print as an empty text, as 0 and as no picture.
        db.exec("insert into wz (PartNumber,Name,Reserved0,UnitPrice,SellingPrice) values (\"P2\",\"Nut\",\"Red\",0.5,"
                "0.75)");
    }
    void TearDown() override {
        // The window holds a pointer to the fixture's rows and is destroyed before the data module
        // and the settings are taken away.
        window.reset();
        DM = nullptr;
        dm.reset();
        CurrentUser = RecUSER();
        SetExePath(QString());
    }

    // Fills the row set and shows a new window over it. The fixture keeps ownership of the window,
    // so the returned reference is good until the next call or TearDown. The columns have to be
    // defined before the data set is created, and that comes before the rows are loaded.
    TFrmTestList& Open(const std::vector<tarvik::data::TFieldDef>& fields, std::vector<std::vector<QVariant>>&& data) {
        rows.SetFieldDefs(fields);
        rows.CreateDataSet();
        rows.LoadRows(std::move(data));
        window = std::make_unique<TFrmTestList>();
        window->setObjectName(QStringLiteral("FrmTestList"));
        window->SetDataSource(&rows);
        window->show();
        // The click below goes to a button of this window, so the window has to be on the screen
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Without the totals row the list prints its rows only.
        if (window->sbtnTotal->isChecked()) QTest::mouseClick(window->sbtnTotal, Qt::LeftButton);
        return *window;
    }

    // Prints the window's rows through the template to a PDF and gives the file.
    QString Print(TFrmTestList& w, const QString& templateText) {
        dir.writeFile(QStringLiteral("report/ENGLISH/Goods.fr3"), templateText.toUtf8());
        // The running number gives each print a file of its own, as one test prints several times;
        // the template file is simply overwritten.
        const QString pdf = m_out.filePath(QStringLiteral("goods%1.pdf").arg(++m_printed));
        RunListReport(w, dir.file(QStringLiteral("report/ENGLISH/Goods.fr3")),
                      [&pdf](tarvik::report::Report& r) { EXPECT_TRUE(r.ExportToPdf(pdf)); });
        return pdf;
    }

    QTemporaryDir m_out;
    int m_printed = 0;
};

// Builds a template with one band for the user data set and, if asked for, a second band for the
// database data set. The band texts go in unescaped, so the caller has to pass valid XML.
QString Template(const QString& userBand, const QString& dbBand = {}) {
    QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvikReport version="1">
  <Band type="MasterData" height="25" dataSet="frxUserDataSet1">%1</Band>
)").arg(userBand);
    if (!dbBand.isEmpty())
        xml += QStringLiteral(R"(  <Band type="MasterData" height="7" dataSet="frxDBDataset1">%1</Band>
)").arg(dbBand);
    return xml + QStringLiteral("</TarvikReport>\n");
}

// A field reference as it is written inside the template's XML.
QString Field(const QString& dataSet, const QString& name) {
    // For PartNumber in frxUserDataSet1 the template receives
    // [&lt;frxUserDataSet1.\"PartNumber\"&gt;], which the XML reader turns into the bracketed
    // expression with real angle brackets.
    return QStringLiteral("[&lt;%1.\"%2\"&gt;]").arg(dataSet, name);
}
QString User(const QString& name) { return Field(QStringLiteral("frxUserDataSet1"), name); }
// A picture's content is the expression itself, without brackets.
QString UserPicture(const QString& name) { return QStringLiteral("&lt;frxUserDataSet1.\"%1\"&gt;").arg(name); }

// Runs of blanks are reduced to one before the comparison, because the spacing in text taken from
// a PDF depends on the layout. The lines keep their printed order, so the expected lists check the
// order of the rows too.
QStringList LinesStartingWith(const QString& text, const QString& prefix) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.simplified().startsWith(prefix)) lines << line.simplified();
    return lines;
}

} // namespace

TEST_F(ListPrintingGoodsTest, SpareTextsAndPricesFollowTheRowsGoodsItemAndTheOperatorsRights) {
    TFrmTestList& w = Open({{"PartNumber", TFieldType::String, 13}, {"Qty", TFieldType::Float, 0}},
                           {{QStringLiteral("P1"), 2.0}, {QStringLiteral("P2"), 5.0}});
    // Spare texts by name and by caption (goods properties, "/", the language file's caption);
    // prices through the user data set, spare texts also as plain variables beside frxDBDataset1.
    const QString material = GetLangString(QStringLiteral("ItemProperty")) + QStringLiteral("/Material");
    const QString text = QStringLiteral("<Text width=\"190\">Row %1 R0=%2 R9=%3 UP=%4 PP=%5 BC=%6 SP=%7 FC=%8</Text>")
                             .arg(User("PartNumber"), User("Item_Reserved0"), User(material), User("Item_UnitPrice"),
                                  User("Item_ProcessingPrice"), User("Item_BOMCostPrice"), User("Item_SellingPrice"),
                                  User("Item_FCPrice"));
    const QString dbText = QStringLiteral("<Text width=\"190\">DB %1 [Item_Reserved0]</Text>")
                               .arg(Field(QStringLiteral("frxDBDataset1"), QStringLiteral("PartNumber")));

    struct Case {
        quint8 hidePrice, hideSellingPrice;
        QStringList expected;
    };
    // HidePrice masks the unit, processing and BOM cost prices, and HideSellingPrice masks the
    // selling and FC prices. A masked price prints as *** even where the item has none: P2's
    // processing price is 0 in the first case and *** in the second.
    const Case cases[] = {
        {0, 0,
         {"Row P1 R0=Blue R9=Steel UP=7.5 PP=2.25 BC=4.5 SP=9.25 FC=1.5",
          "Row P2 R0=Red R9= UP=0.5 PP=0 BC=0 SP=0.75 FC=0"}},
        {1, 0,
         {"Row P1 R0=Blue R9=Steel UP=*** PP=*** BC=*** SP=9.25 FC=1.5",
          "Row P2 R0=Red R9= UP=*** PP=*** BC=*** SP=0.75 FC=0"}},
        {0, 1,
         {"Row P1 R0=Blue R9=Steel UP=7.5 PP=2.25 BC=4.5 SP=*** FC=***",
          "Row P2 R0=Red R9= UP=0.5 PP=0 BC=0 SP=*** FC=***"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("HidePrice %1 HideSellingPrice %2").arg(c.hidePrice).arg(c.hideSellingPrice).toStdString());
        // The rights change between prints while the same window stays open, so the prices have to
        // be masked by the rights in force at printing, not by those at opening.
        CurrentUser.HidePrice = c.hidePrice;
        CurrentUser.HideSellingPrice = c.hideSellingPrice;
        const QString printed = PdfText(Print(w, Template(text, dbText)));
        EXPECT_EQ(LinesStartingWith(printed, QStringLiteral("Row")), c.expected) << printed.toStdString();
        // The spare text is no price and stays the same in all three cases. It also has to change
        // from Blue to Red as the second band moves from P1 to P2.
        EXPECT_EQ(LinesStartingWith(printed, QStringLiteral("DB")), (QStringList{"DB P1 Blue", "DB P2 Red"}));
    }
}

TEST_F(ListPrintingGoodsTest, PictureObjectPrintsTheGoodsPhotographFromTheAccountSet) {
    TFrmTestList& w = Open({{"PartNumber", TFieldType::String, 13}},
                           {{QStringLiteral("P1")}, {QStringLiteral("P2")}});
    const QString band =
        QStringLiteral("<Text width=\"60\">Row %1</Text><Picture top=\"7\" width=\"30\" height=\"15\">%2</Picture>")
            .arg(User("PartNumber"), UserPicture("PhotoGraph"));
    const QString pdf = Print(w, Template(band));
    // Only P1 has a photograph.
    EXPECT_EQ(PdfImageCount(pdf), 1);
    // P2 lacks only the picture; its row must still be printed.
    EXPECT_EQ(LinesStartingWith(PdfText(pdf), QStringLiteral("Row")), (QStringList{"Row P1", "Row P2"}));
}

// These rows have a WorkingNO and no PartNumber, so the picture has to be looked up in the person
// table instead of the goods. E2 is stored without a photograph, which leaves one picture for two
// rows.
TEST_F(ListPrintingGoodsTest, StaffListPrintsTheEmployeesPhotograph) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values (\"D1\",\"Stores\")");
    db.exec(QString("insert into person (WorkingNO,DepartmentNO,Name,photograph,photograph_md5) values "
                    "(\"E1\",\"D1\",\"Li\",0x%1,md5(0x%1)),(\"E2\",\"D1\",\"Wang\",NULL,NULL)")
                .arg(QString::fromLatin1(PngBytes().toHex())));
    TFrmTestList& w = Open({{"WorkingNO", TFieldType::String, 4}}, {{QStringLiteral("E1")}, {QStringLiteral("E2")}});
    const QString band =
        QStringLiteral("<Picture width=\"30\" height=\"15\">%1</Picture>").arg(UserPicture("Photograph"));
    EXPECT_EQ(PdfImageCount(Print(w, Template(band))), 1);
}

TEST_F(ListPrintingGoodsTest, NamesNoColumnKnowsAreTheWindowsOwnVariablesByNameOrCaption) {
    TFrmTestList& w = Open({{"PartNumber", TFieldType::String, 13}}, {{QStringLiteral("P1")}});
    QStringList aliasesSeen;
    // The window's hook is asked for names that are not columns. It answers false for a name it
    // does not know, and true with the value set for its own. ReportVarNames accepts both the name
    // and the caption, as the aliases connect the two.
    w.Variables = [&aliasesSeen](const QString& VarName, const QStringList& AAliases, QVariant& Value) {
        aliasesSeen = AAliases;
        if (!TBaseDataForm::ReportVarNames(VarName, QStringLiteral("VchrStat"), AAliases)) return false;
        Value = QStringLiteral("Posted");
        return true;
    };
    const QString caption = GetLangString(QStringLiteral("VchrStat"));
    const QString band = QStringLiteral("<Text width=\"190\">Row %1 S=%2 C=%3 [VchrStat]</Text>")
                             .arg(User("PartNumber"), User("VchrStat"), User(caption));
    // The three references, by name, by caption and as a plain variable without a data set, have
    // to give the same value, hence Posted three times in the line.
    const QString printed = PdfText(Print(w, Template(band)));
    EXPECT_EQ(LinesStartingWith(printed, QStringLiteral("Row")), QStringList{"Row P1 S=Posted C=Posted Posted"})
        << printed.toStdString();
    // An alias is written as name=caption; this list is the one handed over at the hook's last
    // call.
    EXPECT_TRUE(aliasesSeen.contains(QStringLiteral("VchrStat=") + caption));
}

} // namespace list_printing_goods_test
