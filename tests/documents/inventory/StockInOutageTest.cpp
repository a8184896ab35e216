// The stock-in editor open on a server of its own that is stopped and started again under it:
// the next Save goes on by itself. A Save whose session the server ends inside its transaction
// stores nothing, says what to do, keeps the screen, and stores the document once when repeated.

#include "documents/inventory/InventoryDocuments.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyScript.h"
#include "shell/DocumentActions.h"
#include "tests/support/OwnServerProgram.h"

#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace stock_in_outage_test {

namespace {

using namespace shelltest;
using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;

class StockInOutage : public OwnServerProgramTest {
protected:
    StockInOutage() : OwnServerProgramTest(QStringLiteral("tarvik_outage")) {}

    void SetUp() override {
        StartOnOwnServer([this] {
            // The warehouse, its position and the goods item, as another workstation entered them.
            TMyConnection conn;
            conn.Open(Params());
            conn.ExecSQL("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main')");
            conn.ExecSQL("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf')");
            conn.ExecSQL("insert into wz (PartNumber,Name,Unit,UnitPrice) values ('A','Bolt','pcs',2.5)");
            RegisterShellActions();
            InstallInventoryDocuments();
            RegisterDocumentActions();
        });
        // No entry helps: the grid's own cell editor takes what is typed.
        bAutoNewVoucher = bAutoShowHideByItem = bAutoMatchWhse = bbarcode = false;
        bAutoCompletePartNumber = bqtyCRLF = bCopyVoucherTitle = bmultwpinvoucher = bmultbatch = false;
    }
    void TearDown() override {
        EndProgram(start);
        ProgramFolderTest::TearDown();
    }
    int Stored(const QString& table, const QString& no) {
        TMyConnection conn;
        conn.Open(Params());
        TMyQuery q(conn);
        q.Open("select count(*) from " + table + " where VoucherNO='" + no + "'");
        return int(q.Value(0, 0).AsInteger());
    }

    // A new stock-in opened from the menu with one typed line of goods A.
    TFrmIN* EnterStockIn() {
        ClickMenuItem("crkgl", "rkd");
        const auto editor = [] {
            for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
                if (auto* f = qobject_cast<TFrmIN*>(sub->widget())) return f;
            return static_cast<TFrmIN*>(nullptr);
        };
        EXPECT_TRUE(WaitFor([&] { return editor() != nullptr; }, 10000));
        TFrmIN* f = editor();
        if (!f) return nullptr;
        QTest::mouseClick(f->ToolBtnNew, Qt::LeftButton);
        f->EdtDjbh->setText("IN-OUTAGE");
        f->edtKF->setText("W1 - Main");
        f->edtHw->setText("P1 - Shelf");
        TImpStringgrid* g = f->sgVoucherDetail;
        g->MoveTo(1, 1);
        g->setFocus();
        QApplication::processEvents();
        QWidget* target = g->InplaceEditor() && g->InplaceEditor()->isVisible()
                              ? static_cast<QWidget*>(g->InplaceEditor())
                              : static_cast<QWidget*>(g);
        QTest::keyClicks(target, "A");
        QTest::keyClick(g->InplaceEditor() && g->InplaceEditor()->isVisible() ? static_cast<QWidget*>(g->InplaceEditor())
                                                                               : static_cast<QWidget*>(g),
                        Qt::Key_Return);
        EXPECT_EQ(g->Cells(2, 1), "Bolt");
        return f;
    }

    // Clicks Save; the message box it shows, if any, is answered and its text returned.
    static QString Save(TFrmIN* f) {
        MessageAnswerer said;
        QTest::mouseClick(f->ToolBtnSave, Qt::LeftButton);
        return said.Texts.join(QStringLiteral(" | "));
    }
};

TEST_F(StockInOutage, SaveAfterTheServerCameBackStoresTheDocumentOnce) {
    TFrmIN* f = EnterStockIn();
    ASSERT_NE(f, nullptr);

    server.stop();
    ASSERT_EQ(server.start().port, params.port);

    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Stored("rkdhz", "IN-OUTAGE"), 1);
    EXPECT_EQ(Stored("rkd", "IN-OUTAGE"), 1);
}

// The session goes away while the save waits inside its transaction (its line insert waits for
// goods row A, which another workstation is changing): the header it had written goes with the
// transaction, the operator reads what to do, the editor keeps its line, and Save again
// stores the document once.
TEST_F(StockInOutage, ASaveCutOffInItsTransactionStoresNothingAndIsRepeated) {
    TFrmIN* f = EnterStockIn();
    ASSERT_NE(f, nullptr);

    std::atomic<bool> held{false};
    std::atomic<bool> failed{false};
    std::thread outage([&] {
        try {
            TMyConnection other;
            other.Open(Params());
            other.StartTransaction();
            other.ExecSQL("update wz set Memo='changing' where PartNumber='A'");
            held = true;
            // The save's line insert waits for the row (its header is written by then); the
            // server then ends the session under it. (A shutdown would end this transaction
            // too, and might let the save through before it ends the save's.)
            TMyConnection watch;
            watch.Open(Params());
            QString session;
            for (int i = 0; i < 3000 && session.isEmpty(); ++i) {
                TMyQuery q(watch);
                q.Open("select ID from information_schema.PROCESSLIST where INFO like 'insert into rkd %'");
                if (q.RecordCount() > 0) session = q.Value(0, 0).AsString();
                else std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (session.isEmpty()) throw std::runtime_error("the save never waited");
            watch.ExecSQL("KILL " + session);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.Rollback();
        } catch (const std::exception& e) {
            failed = true;
            held = true;
            ADD_FAILURE() << e.what();
        }
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(failed);

    const QString said = Save(f);
    outage.join();
    EXPECT_EQ(said, GetLangString("dbconnlost"));
    EXPECT_EQ(f->nowStatus, TEditStatus::desAdd);
    EXPECT_EQ(f->sgVoucherDetail->Cells(1, 1), "A");
    EXPECT_EQ(Stored("rkdhz", "IN-OUTAGE"), 0);

    EXPECT_EQ(Save(f), "");
    EXPECT_EQ(f->nowStatus, TEditStatus::desBrow);
    EXPECT_EQ(Stored("rkdhz", "IN-OUTAGE"), 1);
    EXPECT_EQ(Stored("rkd", "IN-OUTAGE"), 1);
}

} // namespace

} // namespace stock_in_outage_test
