// The master-data list base driven as an operator drives it: New, Edit (double click) and
// Delete on a code table and on the goods, with a second workstation changing rows meanwhile.

#include "MasterDataFixture.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/lists/DataExchange.h"
#include "masterdata/TBaseDataInputForm.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

namespace {

// A list over the data module's cached stock-in ways, written to table rkfs.
class TTestWayList : public TBaseDataInputForm {
    Q_OBJECT
public:
    // The name the next New or Edit stores. A test sets it before the click, because both commands
    // write it straight away, with no dialog to type into.
    QString NextName;
    explicit TTestWayList(QWidget* parent = nullptr) : TBaseDataInputForm(parent) {
        // The rows are loaded while the window is being built, so a test inserts its rows before
        // Open to find them in the cached set. DM must already point to a connected data module.
        DM->LoadRkfs(true);
        SetDataSource(&DM->rkfsCDataSet);
    }
    bool Action_NewExecute() override {
        // When the base refuses, the method leaves before Append, so a refused New starts no row
        // in the set.
        if (!TBaseDataInputForm::Action_NewExecute()) return false;
        DataSource1()->Append();
        DataSource1()->FieldByName("WayOfWarehouseIn").SetValue(NextName);
        return PostRecord("rkfs", "ID");
    }
    bool Action_EditExecute() override {
        if (!TBaseDataInputForm::Action_EditExecute()) return false;
        DataSource1()->Edit();
        DataSource1()->FieldByName("WayOfWarehouseIn").SetValue(NextName);
        return PostRecord("rkfs", "ID");
    }
    bool Action_DeleteExecute() override {
        // The key is read while the cursor still stands on the row to delete. Once the base has
        // run, the current row may be another one, so the old key is handed to PostRecord.
        const QString id = DataSource1()->FieldByName("ID").AsString();
        if (!TBaseDataInputForm::Action_DeleteExecute()) return false;
        return PostRecord("rkfs", "ID", id);
    }
    bool Action_ImportExecute() override {
        if (!TBaseDataInputForm::Action_ImportExecute()) return false;
        // Fixed arguments that the import test compares one by one: an extra field Extra with the
        // value 1, _name as a column not to import, and ID as the key.
        ImportFromExcel("rkfs", {{"Extra", 1}}, {"_name"}, {"ID"});
        DoSearch();
        return true;
    }
};

// The goods as the data module caches them, deleted from table wz.
class TTestGoodsList : public TBaseDataInputForm {
    Q_OBJECT
public:
    explicit TTestGoodsList(QWidget* parent = nullptr) : TBaseDataInputForm(parent) {
        DM->LoadWz(true);
        SetDataSource(&DM->WzCDataSet);
    }
    bool Action_DeleteExecute() override {
        // The part number is taken before the base runs, for the same reason as the ID of the
        // stock-in ways.
        const QString code = DataSource1()->FieldByName("PartNumber").AsString();
        if (!TBaseDataInputForm::Action_DeleteExecute()) return false;
        return PostRecord("wz", "PartNumber", code);
    }
};

// Keeps one list window open at a time. A test inserts rows, opens the window, clicks a row to
// move the cursor and then uses a button or a double click. It compares the cached set (Rows,
// CachedName) with what the server stores (Scalar).
class InputList : public mdtest::MasterDataTest {
protected:
    std::unique_ptr<TBaseDataInputForm> window;

    void TearDown() override {
        // The window goes first: its grid reads a data set that belongs to the data module, which
        // the base destroys next.
        window.reset();
        // The installed functions capture local variables of a test by reference, so they must not
        // outlive it.
        DataExchange() = TDataExchange();
        MasterDataTest::TearDown();
    }
    // Builds the window, hands it to the fixture and waits until it is on screen, since mouse
    // events need laid-out, visible widgets. A window opened earlier is destroyed on the way.
    template <typename T>
    T& Open() {
        auto* w = new T;
        window.reset(w);
        // The unique_ptr owns the window; if Qt also deleted it on close, it would be deleted
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(900, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
    tarvik::data::TDataSet& Rows() { return *window->DataSource1(); }
    // Puts the cursor on the row whose field has the value, by clicking its cell.
    void ClickRow(const QString& AField, const QString& AValue) {
        auto& ds = Rows();
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(ds, r);
            if (ds.FieldByName(AField).AsString() != AValue) continue;
            const QModelIndex cell = window->DBGrid1->model()->index(r, 0);
            // A row outside the visible part has no usable rectangle to click, so it is scrolled
            // into view before visualRect is asked.
            window->DBGrid1->scrollTo(cell);
            QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {},
                              window->DBGrid1->visualRect(cell).center());
            ASSERT_EQ(ds.FieldByName(AField).AsString(), AValue);
            return;
        }
        // A fatal failure here ends the helper, not the test that called it.
        FAIL() << "no row " << AValue.toStdString();
    }
    void DoubleClickCurrent() {
        // RecNo counts from 1 and the model's rows from 0: record 3 is model row 2.
        const QModelIndex cell = window->DBGrid1->model()->index(Rows().RecNo() - 1, 0);
        const QPoint at = window->DBGrid1->visualRect(cell).center();
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, at);
    }
    QString CachedName(const QString& id) {
        auto& ds = Rows();
        for (int r = 0; r < ds.RecordCount(); ++r) {
            const tarvik::data::TDataSet::TRecordScope s(ds, r);
            if (ds.FieldByName("ID").AsString() == id) return ds.FieldByName("WayOfWarehouseIn").AsString();
        }
        return "<none>";
    }
};

TEST_F(InputList, NewWritesTheRowAndTakesItsGeneratedKey) {
    auto& w = Open<TTestWayList>();
    const int before = Rows().RecordCount();
    w.NextName = "Gift \"from\" C:\\";
    QTest::mouseClick(w.BtnAdd, Qt::LeftButton);
    ASSERT_EQ(Rows().RecordCount(), before + 1);
    // New sets the name and nothing else, so an ID found here was filled in by the save.
    const QString id = Rows().FieldByName("ID").AsString();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(Scalar("select WayOfWarehouseIn from rkfs where ID=" + id), w.NextName);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
}

TEST_F(InputList, EditByDoubleClickUpdatesTheRowByItsKey) {
    // The suite shares one database, so the tests on this table use IDs of their own, 901 to 905.
    db.exec("insert into rkfs (ID,WayOfWarehouseIn) values (901,\"Old\")");
    auto& w = Open<TTestWayList>();
    ClickRow("ID", "901");
    w.NextName = "New";
    DoubleClickCurrent();
    EXPECT_EQ(Scalar("select WayOfWarehouseIn from rkfs where ID=901"), "New");
    EXPECT_EQ(CachedName("901"), "New");
}

// Workstation B deletes the row A is editing: A's save matches no row, says so, and the cached
// row keeps what is stored of it (nothing new).
TEST_F(InputList, SavingARowAnotherWorkstationDeletedFailsAndCancels) {
    db.exec("insert into rkfs (ID,WayOfWarehouseIn) values (902,\"Kept\")");
    auto& w = Open<TTestWayList>();
    ClickRow("ID", "902");
    // Deleted after the window has loaded its rows: the cached row is still there to edit, the
    // stored one is gone.
    db.exec("delete from rkfs where ID=902");  // workstation B
    w.NextName = "Lost";
    DoubleClickCurrent();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0], GetLangString("RecordChangedElsewhere"));
    EXPECT_FALSE(ui.Messages[0].isEmpty());
    EXPECT_EQ(CachedName("902"), "Kept");
    // The failed save must also end the edit; otherwise the set would stay in edit state with
    // "Lost" pending.
    EXPECT_EQ(Rows().State(), tarvik::data::TDataSetState::Browse);
}

// Writing the values already stored still matches the row: no message.
TEST_F(InputList, SavingTheStoredValuesIsNoFailure) {
    db.exec("insert into rkfs (ID,WayOfWarehouseIn) values (903,\"Same\")");
    auto& w = Open<TTestWayList>();
    ClickRow("ID", "903");
    // A's update now finds its row but changes no value in it. Judged by changed rows (0) the save
    // would look failed; judged by matched rows (1) it succeeds.
    db.exec("update rkfs set WayOfWarehouseIn=\"Same2\" where ID=903");  // B writes what A will write
    w.NextName = "Same2";
    DoubleClickCurrent();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('\n').toStdString();
    EXPECT_EQ(CachedName("903"), "Same2");
}

TEST_F(InputList, DeletingARowAnotherWorkstationDeletedRemovesItQuietly) {
    db.exec("insert into rkfs (ID,WayOfWarehouseIn) values (904,\"Twice\")");
    auto& w = Open<TTestWayList>();
    ClickRow("ID", "904");
    db.exec("delete from rkfs where ID=904");
    // The answer is queued before the click, because the click does not return until the message
    // box is closed.
    AnswerNextBox(QMessageBox::Yes);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    EXPECT_EQ(boxes, QStringList{GetLangString("SureDelete")});
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(CachedName("904"), "<none>");
}

TEST_F(InputList, AnsweringNoToSureDeleteRunsNothing) {
    db.exec("insert into rkfs (ID,WayOfWarehouseIn) values (905,\"Stays\")");
    auto& w = Open<TTestWayList>();
    ClickRow("ID", "905");
    // Read after the window has loaded and the row is chosen, so the comparison covers the refused
    // delete alone.
    const quint64 statements = dm->dmglobal.StatementCount();
    AnswerNextBox(QMessageBox::No);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(dm->dmglobal.StatementCount(), statements);
    EXPECT_EQ(CachedName("905"), "Stays");
    EXPECT_EQ(Scalar("select count(*) from rkfs where ID=905"), "1");
}

// A goods item that a job assignment line names cannot go: the server refuses, the operator
// reads why, and the item stays in the shared goods set that every selector uses.
TEST_F(InputList, AGoodsRowStillNamedElsewhereStaysInTheSharedSet) {
    bAutoCompletePartNumber = true;
    // The job line names G-1 and not G-2, so the same delete is refused for the first and goes
    // through for the second.
    db.exec("insert into wz (PartNumber,Name) values (\"G-1\",\"Bolt\"),(\"G-2\",\"Nut\");"
            "insert into scpgd (VoucherNO,NO,PartNumber) values (\"P1\",1,\"G-1\")");
    auto& w = Open<TTestGoodsList>();
    ClickRow("PartNumber", "G-1");
    AnswerNextBox(QMessageBox::Yes);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0], GetLangString("fkPartnumberError"));
    EXPECT_TRUE(DM->WzCDataSet.Locate("PartNumber", {"G-1"}));
    EXPECT_EQ(Scalar("select count(*) from wz where PartNumber=\"G-1\""), "1");

    ClickRow("PartNumber", "G-2");
    AnswerNextBox(QMessageBox::Yes);
    QTest::mouseClick(w.BtnDelete, Qt::LeftButton);
    EXPECT_FALSE(DM->WzCDataSet.Locate("PartNumber", {"G-2"}));
    EXPECT_EQ(Scalar("select count(*) from wz where PartNumber=\"G-2\""), "0");
}

TEST_F(InputList, ImportIsOfferedOnlyWithTheDataExchangeInstalled) {
    Open<TTestWayList>();
    EXPECT_TRUE(window->btnImport->isHidden());
    EXPECT_FALSE(window->MenuItem_Import->isVisible());
    // The second window must be a new one: the test looks at the buttons of a window built after
    // the function was installed.
    window.reset();

    struct TCall {
        QString Table;
        QWidget* Grid;
        TFieldsEx Extra;
        QStringList NotImported, Keys;
    };
    std::vector<TCall> calls;
    DataExchange().ImportFromExcel = [&](const QString& t, QWidget* g, const TFieldsEx& e, const QStringList& n,
                                         const QStringList& k, std::vector<QVariantMap>*) {
        calls.push_back({t, g, e, n, k});
    };
    auto& w = Open<TTestWayList>();
    ASSERT_FALSE(w.btnImport->isHidden());
    QTest::mouseClick(w.btnImport, Qt::LeftButton);
    // Fatal on a wrong count, because the checks below index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Table, "rkfs");
    EXPECT_EQ(calls[0].Grid, w.DBGrid1);
    EXPECT_EQ(calls[0].Extra, (TFieldsEx{{"Extra", 1}}));
    EXPECT_EQ(calls[0].NotImported, QStringList{"_name"});
    EXPECT_EQ(calls[0].Keys, QStringList{"ID"});
}

TEST_F(InputList, ExportIsOfferedOnlyWithTheDataExchangeInstalled) {
    Open<TTestWayList>();
    EXPECT_TRUE(window->BtnSaveAs->isHidden());
    window.reset();

    QList<QWidget*> grids;
    TImpStringgrid* totals = nullptr;
    int calls = 0;
    DataExchange().ExportGridsToFile = [&](const QList<QWidget*>& g, TImpStringgrid* t) {
        ++calls;
        grids = g;
        totals = t;
    };
    auto& w = Open<TTestWayList>();
    ASSERT_FALSE(w.BtnSaveAs->isHidden());
    QTest::mouseClick(w.BtnSaveAs, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    // The widgets are compared by address: the export must get this window's own grid and totals
    // grid.
    EXPECT_EQ(grids, QList<QWidget*>{w.DBGrid1});
    EXPECT_EQ(totals, w.sgTotal);
}

TEST_F(InputList, TheLockRefusesWithoutTheRightAndTogglesWithIt) {
    auto& w = Open<TTestWayList>();
    EXPECT_EQ(w.LockGroupIndex(), 0);
    AnswerNextBox(QMessageBox::Ok);
    // The button is shown by hand so that the click has a visible target.
    w.btnLock->show();
    QTest::mouseClick(w.btnLock, Qt::LeftButton);
    EXPECT_EQ(boxes, QStringList{GetLangString("NoRightPlsContactAdmin")});
    window.reset();

    auto* editable = new TTestWayList;
    // Set before show, which is why this window is not made through Open. Even with the right it
    // opens read-only; the first click on the lock frees the grid and the second locks it again.
    editable->SetGridReadOnly(false);  // the operator has the write right
    window.reset(editable);
    editable->setAttribute(Qt::WA_DeleteOnClose, false);
    editable->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editable));
    EXPECT_EQ(editable->LockGroupIndex(), 2);
    EXPECT_TRUE(editable->GridReadOnly());
    editable->btnLock->show();
    QTest::mouseClick(editable->btnLock, Qt::LeftButton);
    EXPECT_FALSE(editable->GridReadOnly());
    QTest::mouseClick(editable->btnLock, Qt::LeftButton);
    EXPECT_TRUE(editable->GridReadOnly());
}

} // namespace

#include "InputListTest.moc"
