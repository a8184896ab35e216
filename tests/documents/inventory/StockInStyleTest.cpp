// The document style in the stock-in editor: the strip's switches written to stock.ini at
// once, and the offer to reopen a stored document in the editor with a warehouse (batch) per
// line when its lines need one.

#include "StockInFixture.h"

#include "documents/framework/VoucherOpener.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"

#include <QCheckBox>

namespace stockintest {
namespace stock_in_style_test {
namespace {

// Checks how the style switches steer which editor shows a stock-in. Clicking a switch changes
// stock.ini at once, and some also ask whether to change the editor. A stored document with
// several places or lots raises an offer when it is reached: Yes turns the switch on and reopens
// it in another editor class, No keeps the plain one. The last test follows the No path through
// Edit to Save, where a further question protects the stored lines.
class StockInStyle : public StockIn {
protected:
    void SetUp() override {
        StockIn::SetUp();
        bShowUpdVoucherStylePanel = true;
    }
    // The one open editor once the switch reopened the document: its class and number.
    static QString Reopened() {
        // Waits up to five seconds, as the new editor opens and the old one closes on their own
        // time. Only a single editor of a class other than TFrmIN counts; otherwise the returned
        // text makes the comparison fail readably.
        if (!WaitFor([] { return Editors().size() == 1 && Editors().front()->metaObject()->className() !=
                                                            QByteArray("TFrmIN"); },
                     5000))
            return QStringLiteral("not reopened");
        TFrmIN* f = Editors().front();
        return QStringLiteral("%1 %2").arg(QLatin1String(f->metaObject()->className()), f->EdtDjbh->text());
    }

    // Returns -1 when the key is absent, so a switch that was never written differs from one
    // written as 0.
    static int Switch(const char* key) {
        return IniReadInteger(GetExePath() + "stock.ini", "switch", QString::fromLatin1(key), -1);
    }
    // A stock-in whose lines lie at the given positions ("W1/P1") and lots.
    void StoreLines(const QString& no, const QString& date, const QStringList& places, const QStringList& lots) {
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,Operator) values ('%1','%2','%2',"
                        "'Administrator')")
                    .arg(no, date));
        // `places` and `lots` run in parallel, so there must be a lot for each place, and each
        // place needs its slash. "W2/C1" gives warehouse W2 and position C1; lines are numbered
        // from 1.
        for (int i = 0; i < places.size(); ++i) {
            const QStringList wp = places[i].split('/');
            db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,Quantity,WarehouseCode,PositionCode,LotNO) "
                            "values ('%1',%2,'A',1,'%3','%4','%5')")
                        .arg(no)
                        .arg(i + 1)
                        .arg(wp[0], wp[1], lots[i]));
        }
    }
};

TEST_F(StockInStyle, TheStripWritesItsSwitchesAtOnce) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->PanelVoucherStyle->isVisible());
    EXPECT_TRUE(f->CheckBoxMultWP->isVisible());
    EXPECT_TRUE(f->CheckBoxMultBatch->isVisible());
    EXPECT_FALSE(f->CheckBoxDRAt->isVisible()) << "the stock-in has no discount column";
    EXPECT_FALSE(f->CheckBoxAutoMatchWhse->isVisible()) << "one warehouse for the document";
    EXPECT_TRUE(f->CheckBoxBarCode->isVisible());
    EXPECT_TRUE(f->chkqtyCRLF->isVisible());
    EXPECT_EQ(Switch("bqtyCRLF"), -1) << "preparing the strip writes nothing";

    QTest::mouseClick(f->chkqtyCRLF, Qt::LeftButton);
    // The running program's variable and the file change together, without a restart or a save.
    EXPECT_TRUE(bqtyCRLF);
    EXPECT_EQ(Switch("bqtyCRLF"), 1);
    QTest::mouseClick(f->CheckBoxCopyVoucherTitle, Qt::LeftButton);
    EXPECT_EQ(Switch("bCopyVoucherTitle"), 1);
    // Switching off writes 0; the key is not removed, which would read as -1.
    QTest::mouseClick(f->CheckBoxCopyVoucherTitle, Qt::LeftButton);
    EXPECT_EQ(Switch("bCopyVoucherTitle"), 0);

    QString text;
    {
        const auto box = AnswerBox(&text, QMessageBox::No);
        QTest::mouseClick(f->CheckBoxMultWP, Qt::LeftButton);
    }
    EXPECT_EQ(text, GetLangString("SureUpdateVoucherStyle"));
    // The setting is kept even though No was answered; the answer decides only whether the open
    // editor is replaced.
    EXPECT_TRUE(bmultwpinvoucher);
    EXPECT_EQ(Switch("bmultwpinvoucher"), 1);
    EXPECT_EQ(Editors().size(), 1) << "No keeps the editor";

    Click(f->btnUpdVoucherStyle);
    EXPECT_FALSE(f->PanelVoucherStyle->isVisible());
}

TEST_F(StockInStyle, ADocumentInTwoPositionsOffersTheEditorWithAWarehousePerLine) {
    // IN2 spans two places and is dated earlier, so the menu opens on IN1 and Prior leads to IN2.
    // Both lines of IN1 share one place, so showing it raises no offer. Equal lots keep the batch
    // question out.
    StoreLines("IN2", "2024-01-01 08:00:00", {"W1/P1", "W2/C1"}, {"L", "L"});
    StoreLines("IN1", "2024-01-02 08:00:00", {"W1/P1", "W1/P1"}, {"L", "L"});
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "IN1");
    QString text;
    {
        const auto box = AnswerBox(&text, QMessageBox::No);
        Click(f->ToolBtnPrior);
    }
    EXPECT_EQ(text, GetLangString("djysct1"));
    EXPECT_EQ(f->EdtDjbh->text(), "IN2") << "No shows it in place";
    // Declining the offer leaves the switch unwritten, unlike a click on the strip.
    EXPECT_EQ(Switch("bmultwpinvoucher"), -1);

    // Moves away so that Prior reaches IN2 a second time. The text is then cleared, so the earlier
    // question cannot satisfy the next check.
    Click(f->ToolBtnNext);
    text.clear();
    {
        const auto box = AnswerBox(&text, QMessageBox::Yes);
        Click(f->ToolBtnPrior);
    }
    EXPECT_EQ(text, GetLangString("djysct1"));
    EXPECT_EQ(Switch("bmultwpinvoucher"), 1);
    // The number shows that the same document was carried over into the new editor, not just any
    // document.
    EXPECT_EQ(Reopened(), "TFrmMultIN IN2") << "the old editor closed";
    EXPECT_EQ(Editors().front()->nowStatus, TEditStatus::desBrow);

    // Opening for viewing asks nothing.
    for (TFrmIN* e : Editors()) e->Discard();
    ASSERT_TRUE(WaitFor([] { return Editors().isEmpty(); }, 5000));
    // Switched off again, since Yes had turned it on; silence now comes from opening for viewing
    // and not from the setting.
    bmultwpinvoucher = false;
    text.clear();
    const auto box = AnswerBox(&text, QMessageBox::No);
    OpenVoucherForm(vtRKD, CMD::cmdVIEW, "IN2", false);
    // Gives a question that appears late 200 ms to show up before the text is checked for being
    // empty.
    QTest::qWait(200);
    EXPECT_EQ(text, "");
}

TEST_F(StockInStyle, ADocumentOfTwoBatchesOffersTheEditorWithABatchPerLine) {
    // Both lines lie in W1/P1 and differ only in the lot, so the offer is for the editor with a
    // batch per line.
    StoreLines("IN2", "2024-01-01 08:00:00", {"W1/P1", "W1/P1"}, {"L1", "L2"});
    StoreLines("IN1", "2024-01-02 08:00:00", {"W1/P1"}, {"L1"});
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    QString text;
    {
        const auto box = AnswerBox(&text, QMessageBox::Yes);
        Click(f->ToolBtnPrior);
    }
    EXPECT_EQ(text, GetLangString("djysct2"));
    EXPECT_EQ(Switch("bmultbatch"), 1);
    EXPECT_EQ(Reopened(), "TFrmIN_multbatch IN2");
}

// A document whose lines the editor cannot show one by one (places or lots) was kept in the
// one-place editor after No: saving it would put every line into the head's place or lot, so
// Save asks first, with No preselected, and No stores nothing.
TEST_F(StockInStyle, SavingLinesOfSeveralPlacesOrLotsInTheHeadEditorAsksFirst) {
    // Each case pairs the offer made when the document is shown with the question asked on saving:
    // first two places with one lot, then one place with two lots.
    const struct {
        const char* Offer;
        const char* Ask;
        QStringList Places, Lots;
    } cases[] = {
        {"djysct1", "SaveHeadPlaceToLines", {"W1/P1", "W2/C1"}, {"L", "L"}},
        {"djysct2", "SaveHeadLotToLines", {"W1/P1", "W1/P1"}, {"L1", "L2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ask);
        for (TFrmIN* e : Editors()) e->Discard();
        ASSERT_TRUE(WaitFor([] { return Editors().isEmpty(); }, 5000));
        db.exec("delete from rkd");
        db.exec("delete from rkdhz");
        // With both switches off the menu opens the plain editor, which the class name check below
        // relies on.
        bmultwpinvoucher = false;
        bmultbatch = false;
        StoreLines("IN2", "2024-01-01 08:00:00", c.Places, c.Lots);
        StoreLines("IN1", "2024-01-02 08:00:00", {"W1/P1"}, {"L"});
        // A snapshot of the lines as stored, compared again after the declined save. Ordering by
        // NO makes the two results comparable row by row.
        const QList<QStringList> stored =
            db.rows("select NO,WarehouseCode,PositionCode,LotNO,Quantity from rkd where VoucherNO='IN2' order by NO");
        TFrmIN* f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
        QString text;
        {
            const auto box = AnswerBox(&text, QMessageBox::No);
            Click(f->ToolBtnPrior);
        }
        ASSERT_EQ(text, GetLangString(c.Offer));
        ASSERT_EQ(f->EdtDjbh->text(), "IN2");
        // After No the document must still be in the plain editor, or the question on saving would
        // not be put to the test.
        ASSERT_EQ(QString(f->metaObject()->className()), "TFrmIN");
        // Edit asks the style question again; No edits in place.
        text.clear();
        {
            const auto box = AnswerBox(&text, QMessageBox::No);
            Click(f->ToolBtnEdit);
        }
        EXPECT_EQ(text, GetLangString(c.Offer));
        ASSERT_EQ(f->nowStatus, TEditStatus::desEdit);

        // The question, its preselected button, answered No.
        QString asked;
        QMessageBox::StandardButton preselected = QMessageBox::NoButton;
        QTimer poll;
        poll.setInterval(20);
        // The timer fires inside the message box's own event loop, while the click on Save is
        // still waiting. It stops at the first visible box, so only one question is answered.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll.stop();
            asked = box->text();
            // Read before the click, while the box and its buttons still exist.
            if (box->defaultButton()) preselected = box->standardButton(box->defaultButton());
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        poll.start();
        Click(f->ToolBtnSave);
        // Stops the polling also when no box appeared; the empty text then fails the next check.
        poll.stop();
        EXPECT_EQ(asked, GetLangString(c.Ask));
        EXPECT_EQ(preselected, QMessageBox::No);
        // No returns to editing with the changes kept open, and the comparison below shows the two
        // places or lots untouched on the server.
        EXPECT_EQ(f->nowStatus, TEditStatus::desEdit) << "nothing saved";
        EXPECT_EQ(db.rows("select NO,WarehouseCode,PositionCode,LotNO,Quantity from rkd where VoucherNO='IN2' order by NO"),
                  stored);
        // Leaves the edit without saving, so the next case can clear the tables and start with no
        // editor open.
        f->Discard();
    }
}

} // namespace

} // namespace stock_in_style_test
} // namespace stockintest
