#pragma once
// The program signed in on a fresh account set with the stock-in editor registered, a few
// warehouses, positions and goods, and helpers that reach the open editors and answer the
// boxes they show.

#include "tests/support/SignedInFixture.h"

#include "documents/framework/VoucherOpener.h"
#include "documents/inventory/InventoryDocuments.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "shell/BusinessClock.h"
#include "shell/DocumentActions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Test messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace stockintest {

using namespace shelltest;

class StockIn : public SignedIn {
protected:
    void RegisterTargets() override {
        InstallInventoryDocuments();
        RegisterDocumentActions();
    }
    void SetUp() override {
        SignedIn::SetUp();
        Prepare();
    }
    // Starts the program in the language instead (the windows' look in each language).
    void SetUpInLanguage(const char* ALanguage) {
        UseFolder(dir, QString::fromLatin1(ALanguage));
        RegisterShellActions();
        RegisterTargets();
        StartSignedIn(start);
        Prepare();
    }
    void Prepare() {
        bAutoNewVoucher = false;
        bAutoShowHideByItem = false;
        bAutoMatchWhse = false;
        bbarcode = false;
        bqtyCRLF = false;
        bCopyVoucherTitle = false;
        bmultwpinvoucher = false;
        bmultbatch = false;
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        ShowQOH = 0;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf'),"
                "('W2','C1','Rack'),('W2','C2','Floor')");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice) values ('A','Bolt','pcs',2.5),('B','Nut','pcs',1)");
        // Master data entered after sign-in, as on another workstation: the lists are read again.
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
    }

    void TearDown() override {
        DateFollowsClock = true;
        TBaseVoucherForm::OnBeep = nullptr;
        SignedIn::TearDown();
    }

    // A stored stock-in of one line per quantity, entered at the operation date.
    void StoreStockIn(const QString& no, const QString& opDate, const QStringList& parts = {"A"},
                      const QString& op = "Administrator") {
        db.exec(QString("insert into rkdhz (VoucherNO,WarehouseInDate,OperatDate,TotalQuantity,TotalAmount,Operator) "
                        "values ('%1','%2','%2',%3,0,'%4')")
                    .arg(no, opDate)
                    .arg(parts.size())
                    .arg(op));
        for (int i = 0; i < parts.size(); ++i)
            db.exec(QString("insert into rkd (VoucherNO,NO,PartNumber,UnitPrice,Quantity,Amount,WarehouseCode,"
                            "PositionCode) values ('%1',%2,'%3',1,1,1,'W1','P1')")
                        .arg(no)
                        .arg(i + 1)
                        .arg(parts[i]));
    }

    static QList<TFrmIN*> Editors() {
        QList<TFrmIN*> editors;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<TFrmIN*>(sub->widget())) editors << f;
        return editors;
    }
    // Opens the stock-in from the main window's menu, as an operator does.
    TFrmIN* OpenFromMenu() {
        ClickMenuItem("crkgl", "rkd");
        EXPECT_TRUE(WaitFor([] { return !Editors().isEmpty(); }, 10000));
        QApplication::processEvents();
        return Editors().isEmpty() ? nullptr : Editors().front();
    }
    static void Click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Answers the next message box with the button and keeps its text, until the returned
    // watcher goes out of scope.
    [[nodiscard]] static std::unique_ptr<QTimer> AnswerBox(QString* text,
                                                          QMessageBox::StandardButton button = QMessageBox::Ok) {
        auto poll = std::make_unique<QTimer>();
        poll->setInterval(20);
        QTimer* t = poll.get();
        QObject::connect(t, &QTimer::timeout, [t, text, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            t->stop();
            if (text) *text = box->text();
            if (QAbstractButton* b = box->button(button)) QTest::mouseClick(b, Qt::LeftButton);
            else box->reject();
        });
        poll->start();
        return poll;
    }
    // Types a cell's text into the grid's current cell editor.
    static void TypeInCell(TImpStringgrid* grid, int col, int row, const QString& text) {
        grid->MoveTo(col, row);
        grid->setFocus();
        QApplication::processEvents();
        QWidget* target = grid->InplaceEditor() && grid->InplaceEditor()->isVisible()
                              ? static_cast<QWidget*>(grid->InplaceEditor())
                              : static_cast<QWidget*>(grid);
        QTest::keyClicks(target, text);
    }
    static void PressEnter(TImpStringgrid* grid) {
        QWidget* target = grid->InplaceEditor() && grid->InplaceEditor()->isVisible()
                              ? static_cast<QWidget*>(grid->InplaceEditor())
                              : static_cast<QWidget*>(grid);
        QTest::keyClick(target, Qt::Key_Return);
    }
};

} // namespace stockintest
