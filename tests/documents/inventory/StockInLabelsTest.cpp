// Barcode labels of a stored stock-in on the label printer, from the editor's "条码标签打印"
// button: the settings dialog, then per line the driver's call sequence with the line's part
// number and quantity; the failures' messages, the driver closed whenever opened.

#include "StockInFixture.h"

#include "documents/framework/Tfrmbarprintsetup.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/label/LabelDriver.h"
#include "tests/support/WindowShot.h"

#include <QPushButton>

namespace stockintest {
namespace stock_in_labels_test {
namespace {

using tarvik::label::RecordingDriver;

// Tests of label printing that replace the printer driver by a recorder and compare the list of
// calls it received. The fixture installs a factory handing out one recorder per test and stores
// document IN1 with three lines; Setting changes stock.ini, PrintLabels confirms the settings
// dialog, and Row builds the calls expected for one line. Settings have to be written before the
// label button is clicked. Because the recorder is shared by all runs within a test, its calls
// pile up until they are cleared.
class StockInLabels : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        PrepareLabels();
    }
    void PrepareLabels() {
        recorder = std::make_shared<RecordingDriver>();
        tarvik::label::SetLabelDriverFactory([this] { return recorder; });
        db.exec("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,Operator) values ('IN1',"
                "'2024-06-01 08:00:00','2024-06-01 08:00:00','Administrator')");
        // The quantities are chosen for the rounding to copies: 2.5 gives 2 and 3.5 gives 4, so
        // halves go to the even number, and 0 shows what a line without pieces does.
        db.exec("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,PositionCode) "
                "values ('IN1',1,'A',1,2.5,2.5,'W1','P1'),('IN1',2,'B',1,3.5,3.5,'W1','P1'),"
                "('IN1',3,'A',1,0,0,'W1','P1')");
    }
    void TearDown() override {
        // The factory's lambda holds this, so it is removed before the fixture goes away.
        tarvik::label::SetLabelDriverFactory({});
        StockIn::TearDown();
    }
    static void Setting(const char* key, const QString& value) {
        IniWriteString(GetExePath() + "stock.ini", "barcodeprint", QLatin1String(key), value);
    }
    // Clicks the label button and confirms the settings dialog (after `act`, when given).
    void PrintLabels(TFrmIN* f, const std::function<void(Tfrmbarprintsetup*)>& act = {}) {
        WhenModal<Tfrmbarprintsetup>([act](Tfrmbarprintsetup* d) {
            if (act) act(d);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        });
        Click(f->btnBarcode);
    }
    // The calls expected for one line, in order: six, or seven with the sensor call. Part and
    // copies come from the line; the other numbers are those the tests get without changing
    // further settings.
    static QStringList Row(const QString& part, int copies, bool sensor) {
        QStringList calls{"StartDoc", "Set(1,1,1)"};
        if (sensor) calls << "SetSensor(1)";
        calls << "StartArea(2,400,10,10,0,0,0,0)" << QString("PrintBarcodeEx(%1,50,50,1,0,80,1,1,000,0,0)").arg(part)
              << QString("Print(%1,1,1)").arg(copies) << "EndDoc";
        return calls;
    }
    std::shared_ptr<RecordingDriver> recorder;
};

TEST_F(StockInLabels, EachLinePrintsItsPartNumberAsManyTimesAsItsQuantity) {
    Setting("Sensor", "1");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    PrintLabels(f);
    // The driver is opened and closed once around all lines, not once per line. The line with
    // quantity 0 still goes through the whole sequence, with 0 copies.
    const QStringList expected = QStringList{"Open()"} + Row("A", 2, true) + Row("B", 4, true) + Row("A", 0, true) +
                                 QStringList{"Close"};
    EXPECT_EQ(recorder->Calls, expected);

    // The second run records into the same object, so the calls of the first have to go before
    // counting.
    recorder->Calls.clear();
    Setting("Sensor", "2");
    PrintLabels(f);
    EXPECT_FALSE(recorder->Calls.join(';').contains("SetSensor")) << "a continuous-paper sensor is not set";
    // Open and Close make 2, and three lines of six calls make 18: 20 in all, against 23 with the
    // sensor call.
    EXPECT_EQ(recorder->Calls.size(), 2 + 3 * 6);
}

TEST_F(StockInLabels, AFailingStartAtTheSecondRowIsShownAndTheDriverClosed) {
    // Makes the second StartDoc fail with code 1003, that is, at line B after line A has been
    // printed completely.
    recorder->FailAt("StartDoc", 2, 1003);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QString text;
    {
        const auto box = AnswerBox(&text);
        PrintLabels(f);
    }
    EXPECT_EQ(text, FormatLangText(GetLangString("qddysb"), {1003}));
    // The failed StartDoc is itself recorded, but no EndDoc follows it and the third line is not
    // begun; Close still comes.
    EXPECT_EQ(recorder->Calls, (QStringList{"Open()"} + Row("A", 2, true) + QStringList{"StartDoc", "Close"}));
}

TEST_F(StockInLabels, WhileEditingNoDialogOpens) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Click(f->ToolBtnEdit);
    ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);
    QString text;
    bool dialog = false;
    QTimer watch;  // closes the settings dialog should it open
    QObject::connect(&watch, &QTimer::timeout, [&dialog] {
        // Polled by a timer because no dialog is expected. Should one open, rejecting it lets the
        // blocked click return, and the flag makes the test fail instead of hang.
        if (auto* d = qobject_cast<Tfrmbarprintsetup*>(QApplication::activeModalWidget())) {
            dialog = true;
            d->reject();
        }
    });
    watch.start(20);
    {
        const auto box = AnswerBox(&text);
        Click(f->btnBarcode);
    }
    EXPECT_EQ(text, GetLangString("xbczdy"));
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(recorder->Calls.isEmpty());
    f->Discard();
}

TEST_F(StockInLabels, TheChosenSymbologyIsStoredByItsKeyAndShownAgain) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    PrintLabels(f, [](Tfrmbarprintsetup* d) {
        EXPECT_EQ(d->BarcodeTypeCB->count(), 40);
        EXPECT_EQ(d->SpeedPrintCB->findText("17 - ", Qt::MatchStartsWith), -1) << "no speed of key 17";
        // Industrial 2 of 5 without the human-readable text.
        EXPECT_TRUE(d->BarcodeTypeCB->itemText(30).startsWith(QString::fromUtf8("30 - 工业25码")))
            << d->BarcodeTypeCB->itemText(30).toStdString();
        EXPECT_EQ(d->BarcodeTypeCB->itemText(10).left(5), "10 - ");
        // Index and key agree at this place of the list, as the text checked above starts with "30
        // - ".
        d->BarcodeTypeCB->setCurrentIndex(30);
    });
    // The key alone is stored, not the item's text, so the setting does not depend on the language
    // of the list.
    EXPECT_EQ(IniReadString(GetExePath() + "stock.ini", "barcodeprint", "BarcodeType", ""), "30");
    bool shown = false;
    WhenModal<Tfrmbarprintsetup>([&shown](Tfrmbarprintsetup* d) {
        // Stays false both when the dialog does not open and when it opens with another key, so
        // one check covers both.
        shown = d->BarcodeTypeCB->KeyText() == "30";
        d->reject();
    });
    Click(f->btnBarcode);
    EXPECT_TRUE(shown);
}

TEST_F(StockInLabels, AStoredSettingThatIsNoNumberStopsTheRunBeforeTheDriverOpens) {
    Setting("OutMode", "x");  // no item of the list: the dialog keeps no key for it
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QString text;
    {
        const auto box = AnswerBox(&text);
        PrintLabels(f);
    }
    // Looks for the setting's name and leaves the rest of the wording open.
    EXPECT_TRUE(text.contains("OutMode")) << text.toStdString();
    // Not even Open is recorded, so the settings are read before the driver is touched and there
    // is nothing to close.
    EXPECT_TRUE(recorder->Calls.isEmpty());
}

// The settings dialog in each language (a screenshot when one is asked for).
class StockInLabelsLook : public StockInLabels, public ::testing::WithParamInterface<const char*> {
protected:
    // Prepares the labels after the language setup; the inherited TearDown removes the factory
    // here too.
    void SetUp() override {
        SetUpInLanguage(GetParam());
        StockInLabels::PrepareLabels();
    }
};

TEST_P(StockInLabelsLook, TheSettingsDialogShowsTheLanguage) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    // Checks the editor's own button first, since its caption comes from the editor's section of
    // the language texts and not from the dialog's.
    EXPECT_EQ(f->btnBarcode->text(), ReadLangString("FrmIN", "btnBarcode.Caption", "?"));
    bool shown = false;
    WhenModal<Tfrmbarprintsetup>([&shown](Tfrmbarprintsetup* d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), ReadLangString("frmbarprintsetup", "Caption", "?"));
        tarvik::test::SaveWindowShot(d, QStringLiteral("Tfrmbarprintsetup_") + GetParam());
        d->reject();
    });
    Click(f->btnBarcode);
    EXPECT_TRUE(shown);
}

// The names select the language in SetUp and tell the screenshots apart.
INSTANTIATE_TEST_SUITE_P(Languages, StockInLabelsLook, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

} // namespace

} // namespace stock_in_labels_test
} // namespace stockintest
