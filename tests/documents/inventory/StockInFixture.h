#pragma once
// The program signed in on a fresh account set with the stock-in editor registered, a few
// warehouses, positions and goods, and helpers that reach the open editors and answer the
// boxes they show.

#include "tests/support/SignedInFixture.h"

#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "tests/documents/framework/ModalWindows.h"
#include "documents/inventory/InventoryDocuments.h"
#include "documents/inventory/TFrmIN.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TPopupListbox.h"
#include "foundation/controls/TSelectorEdit.h"
#include "posting/MonthTable.h"
#include "shell/BusinessClock.h"
#include "shell/DocumentActions.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

#include "tests/support/QtPrinters.h"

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
        StartInLanguage(ALanguage);
        Prepare();
    }
    void StartInLanguage(const char* ALanguage) {
        UseFolder(dir, QString::fromLatin1(ALanguage));
        RegisterShellActions();
        RegisterTargets();
        StartSignedIn(start);
    }
    // The editors' switches off: no automatic new voucher, showing by item, warehouse matching,
    // bar codes, carriage return after the quantity, copied title, places or batches per line.
    static void SwitchEntryHelpsOff() {
        bAutoNewVoucher = false;
        bAutoShowHideByItem = false;
        bAutoMatchWhse = false;
        bbarcode = false;
        // The grid's own cell editor takes the part numbers typed (the selector edit over the
        // part cell has its own tests).
        bAutoCompletePartNumber = false;
        bqtyCRLF = false;
        bCopyVoucherTitle = false;
        bmultwpinvoucher = false;
        bmultbatch = false;
    }
    void Prepare() {
        SwitchEntryHelpsOff();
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

    // Books opened in June 2024 with the month's stock table, the business date in it: stock-ins
    // can be posted.
    void OpenBooks() {
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 6, 15), QTime(10, 0));
        db.exec("insert into pdate (System_Year,System_Month) values (2024,6)");
        posting::CreateMonthTable(DM->Connection(), "202406", 255);
    }

    void TearDown() override {
        VoucherPickerCreated() = nullptr;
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

    // The open editors of the class.
    template <class TForm>
    static QList<TForm*> EditorsOf() {
        QList<TForm*> editors;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList())
            if (auto* f = qobject_cast<TForm*>(sub->widget())) editors << f;
        return editors;
    }
    // Opens the editor through the stock menu's action, as an operator does.
    template <class TForm>
    TForm* OpenThroughMenu(const char* AAction) {
        ClickMenuItem("crkgl", AAction);
        EXPECT_TRUE(WaitFor([] { return !EditorsOf<TForm>().isEmpty(); }, 10000));
        QApplication::processEvents();
        return EditorsOf<TForm>().isEmpty() ? nullptr : EditorsOf<TForm>().front();
    }
    // Switches the interface language through the main window's Language menu.
    static void SwitchLanguage(const QString& ALanguage) {
        auto* menu = FrmMain->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
        ASSERT_NE(menu, nullptr);
        QMenuBar* bar = FrmMain->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == ALanguage) item = a;
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(WaitFor([&] { return GetLanguageName() == ALanguage && !menu->isVisible(); }, 5000));
        // The main window is the active one again once its menu closed (as at sign-in).
        FrmMain->activateWindow();
        QApplication::setActiveWindow(FrmMain);
        QApplication::processEvents();
    }
    static QList<TFrmIN*> Editors() { return EditorsOf<TFrmIN>(); }
    TFrmIN* OpenFromMenu() { return OpenThroughMenu<TFrmIN>("rkd"); }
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
    // Draws through the button: the picker shows, the numbers' rows are clicked (with Ctrl for
    // the further ones) and Select taken. Returns the picker's state and date range on show.
    // `beforeSelect` runs once the rows are chosen (another workstation's change meanwhile).
    static std::pair<int, int> Draw(QStringList& listed, QToolButton* button, const QStringList& numbers,
                                    int state = -1, std::function<void()> beforeSelect = {}) {
        std::pair<int, int> shown{-1, -1};
        VoucherPickerCreated() = [&shown, state](TBaseVoucherGLForm& p) {
            shown = {p.FrameDateTimeSearch1->StatIndex(), p.FrameDateTimeSearch1->DateRangeIndex()};
            if (state >= 0) p.FrameDateTimeSearch1->SetStatIndex(state);
        };
        listed.clear();
        OnNextModal([&listed, numbers, beforeSelect](QWidget* w) {
            auto* p = qobject_cast<TBaseVoucherGLForm*>(w);
            if (!p) return w->close();
            for (int k = 0; k < p->Query1.RecordCount(); ++k) {
                const tarvik::data::TDataSet::TRecordScope scope(p->Query1, k);
                listed << p->Query1.FieldByName("VoucherNO").AsString();
            }
            // Clicked from the bottom of the list up: the selection's order is not the list's.
            QList<int> rows;
            for (const QString& n : numbers)
                if (listed.contains(n)) rows << listed.indexOf(n);
            std::sort(rows.begin(), rows.end(), std::greater<int>());
            const int col = p->DBGrid1->horizontalHeader()->logicalIndex(0);
            for (int i = 0; i < rows.size(); ++i) {
                const QRect r = p->DBGrid1->visualRect(p->DBGrid1->model()->index(rows[i], col));
                QTest::mouseClick(p->DBGrid1->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                                  r.center());
            }
            if (beforeSelect) beforeSelect();
            QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
            return true;
        });
        Click(button);
        VoucherPickerCreated() = nullptr;
        return shown;
    }
    // Clicks the cell (the window active again after a picker closed).
    static void ClickCell(TImpStringgrid* g, int col, int row) {
        g->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(g->window(), 1000);
        g->scrollTo(g->model()->index(row - g->FixedRows(), col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
        QApplication::processEvents();
    }
    // Types the text over the cell's content and leaves the cell by Enter.
    static void Retype(TImpStringgrid* g, int col, int row, const QString& text) {
        ClickCell(g, col, row);
        ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->isVisible());
        g->InplaceEditor()->selectAll();
        if (text.isEmpty()) QTest::keyClick(g->InplaceEditor(), Qt::Key_Backspace);
        QTest::keyClicks(g->InplaceEditor(), text);
        QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
    }
    // Opens the list of the cell (the in-place editor's drop-down) and clicks the item.
    static void ChooseFromList(TImpStringgrid* g, int col, int row, const QString& item) {
        g->MoveTo(col, row);
        g->setFocus();
        QApplication::processEvents();
        TImpGridInplaceEdit* e = g->InplaceEditor();
        ASSERT_TRUE(e && e->isVisible());
        QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
        TPopupListbox* list = e->PickListBox();
        ASSERT_TRUE(list && list->isVisible());
        const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << item.toStdString();
        const QRect r = list->visualItemRect(found.front());
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    static void PressEnter(TImpStringgrid* grid) {
        QWidget* target = grid->InplaceEditor() && grid->InplaceEditor()->isVisible()
                              ? static_cast<QWidget*>(grid->InplaceEditor())
                              : static_cast<QWidget*>(grid);
        QTest::keyClick(target, Qt::Key_Return);
    }
};

// A new stock-in opened from the menu into W1/P1, discarded at the end; SetUp's callers load
// their goods first and then call OpenNew.
class StockInNew : public StockIn {
protected:
    TFrmIN* f = nullptr;
    TImpStringgrid* g = nullptr;

    void OpenNew() {
        f = OpenFromMenu();
        ASSERT_NE(f, nullptr);
        Click(f->ToolBtnNew);
        f->edtKF->setText("W1 - Main");
        f->edtHw->setText("P1 - Shelf");
        g = f->sgVoucherDetail;
    }
    void TearDown() override {
        if (f) f->Discard();
        StockIn::TearDown();
    }
};

} // namespace stockintest
