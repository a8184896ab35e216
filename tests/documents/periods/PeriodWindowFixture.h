#pragma once
// The program signed in on a fresh account set with two warehouses, their positions and a few
// goods, a second workstation (its own connection and operator) that opens the books,
// generates the stock-take or posts its result, and helpers that type into the entry
// windows' grids with real key events.

#include "tests/support/SignedInFixture.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/WindowShot.h"

#include "documents/periods/TDataCellEditing.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TKeyComboBox.h"
#include "masterdata/GoodsRoutines.h"
#include "platform/data/Field.h"
#include "posting/AccountOpening.h"
#include "posting/ProfitLoss.h"
#include "posting/StockTake.h"
#include "shell/BusinessClock.h"
#include "shell/PeriodActions.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "tests/support/QtPrinters.h"

namespace periodwin {

using namespace shelltest;

// Another workstation: its own connection, an operator with the period rights.
struct TOtherWorkstation {
    tarvik::mysql::TMyConnection Conn;
    RecUSER User;
    std::unique_ptr<TPostingContext> Ctx;
    explicit TOtherWorkstation(const QString& database) {
        Conn.Open(tarvik::test::connectionParams(database));
        User.ID = 99;
        User.UserName = QStringLiteral("Bea");
        User.KeepingAccountsOfInBill = User.KeepingAccountsOfOutBill = 1;
        Ctx = std::make_unique<TPostingContext>(TPostingContext{Conn, User, {}, nullptr});
    }
};

class PeriodWindowTest : public SignedIn {
protected:
    std::unique_ptr<TOtherWorkstation> other;

    void SetUp() override {
        InstallPeriodActions();
        SignedIn::SetUp();
        Prepare();
    }
    void SetUpInLanguage(const char* ALanguage) {
        InstallPeriodActions();
        UseFolder(dir, QString::fromLatin1(ALanguage));
        RegisterShellActions();
        StartSignedIn(start);
        Prepare();
    }
    void Prepare() {
        DateFollowsClock = false;
        BusinessDateTime = QDateTime(QDate(2024, 5, 31), QTime(10, 0));
        FormatQtyFloat = FormatPriceFloat = FormatAmountFloat = 2;
        db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main'),('W2','Cold')");
        db.exec("insert into hw (WarehouseCode,PositionCode,PositionName,PriceMode) values ('W1','P1','Shelf',3),"
                "('W1','P3','Rack',3),('W2','C1','Cell',3)");
        db.exec("insert into wz (PartNumber,Name,Unit,UnitPrice) values ('G1','Bolt','pcs',5),('G2','Nut','pcs',1.5),"
                "('G7','Gear','pcs',3),('G8','Shaft','pcs',4),('G9','Spring','pcs',2)");
        // Master data entered after sign-in, as on another workstation: the lists are read again.
        DM->LoadWarehouse(true);
        DM->LoadPosition(true);
        DM->LoadWz(true);
        other = std::make_unique<TOtherWorkstation>(db.name());
    }
    void TearDown() override {
        other.reset();
        DateFollowsClock = true;
        RegisterSelectPartNumber({});
        SignedIn::TearDown();
        RemovePeriodActions();
    }

    // The books opened at May 2024 on the other workstation.
    void OpenBooks() {
        QString error;
        ASSERT_TRUE(posting::MakeBill(*other->Ctx, 2024, 5, error)) << error.toStdString();
    }
    void GenerateStockTake() {
        QString error;
        ASSERT_TRUE(posting::GenStockTakeTable(*other->Ctx, QDateTime(QDate(2024, 5, 31), QTime(9, 0)), false, error))
            << error.toStdString();
    }
    // The operator may only read warehouse W2 (and read and write W1).
    void OnlyReadW2() {
        db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',1,0)")
                    .arg(CurrentUser.ID));
        DM->LoadWarehouseRights();
    }

    template <class T>
    static T* OpenWindow(const QString& AMenu, const QString& AAction) {
        ClickMenuItem(AMenu, AAction);
        T* form = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (form = FrmMain->findChild<T*>()) != nullptr && form->isVisible(); }, 10000));
        QApplication::processEvents();
        return form;
    }

    // The view row of the record whose fields hold the values.
    static int RowOf(TDBGridH* AGrid, const QString& APart, const QString& AWarehouse = {}, const QString& APosition = {}) {
        tarvik::data::TDataSet* ds = AGrid->DataSet();
        for (int r = 0; ds && r < ds->RecordCount(); ++r) {
            tarvik::data::TDataSet::TRecordScope scope(*ds, r);
            if (ds->FieldByName("PartNumber").AsString() != APart) continue;
            if (!AWarehouse.isEmpty() && ds->FieldByName("WarehouseCode").AsString() != AWarehouse) continue;
            if (!APosition.isEmpty() && ds->FieldByName("PositionCode").AsString() != APosition) continue;
            return r;
        }
        return -1;
    }
    static QVariant Value(TDBGridH* AGrid, int ARow, const QString& AField) {
        tarvik::data::TDataSet::TRecordScope scope(*AGrid->DataSet(), ARow);
        return AGrid->DataSet()->FieldByName(AField).Value();
    }
    static QString Shown(TDBGridH* AGrid, int ARow, const QString& AField) {
        const int column = AGrid->DataSet()->FieldByName(AField).Index();
        return AGrid->model()->index(ARow, column).data(Qt::DisplayRole).toString();
    }
    // Types the text into the cell as an operator does: the cell chosen, the keys typed, Enter.
    static void TypeInCell(TDBGridH* AGrid, int ARow, const QString& AField, const QString& AText) {
        const int column = AGrid->DataSet()->FieldByName(AField).Index();
        QApplication::setActiveWindow(AGrid->window());
        AGrid->setFocus();
        AGrid->setCurrentIndex(AGrid->model()->index(ARow, column));
        QTest::keyClick(AGrid, AText.at(0).toLatin1());
        QWidget* editor = nullptr;
        for (QLineEdit* e : AGrid->findChildren<QLineEdit*>(QStringLiteral("CellEdit")))
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr) << "no editor opened on " << AField.toStdString();
        QTest::keyClicks(editor, AText.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString Scalar(const QString& ASql) { return db.scalar(ASql).value_or(QStringLiteral("<null>")); }
};

} // namespace periodwin
