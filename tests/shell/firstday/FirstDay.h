#pragma once
// What a new firm's first day needs of a test: the program folder in one language, the account
// set the shipped creation script of that language makes, the program started on it and signed in, and small helpers that
// act as the operator does: menus, tree menus, dialogs answered once they are the active modal
// window, grid cells typed into.

#include "tests/support/SignedInFixture.h"

#include "documents/framework/TBaseVoucherForm.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "masterdata/TBaseDataFLInputForm.h"
#include "platform/data/Field.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

#include "tests/support/QtPrinters.h"

namespace firstday {

using namespace shelltest;

class FirstDay : public ProgramFolderTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The program folder with the shipped report templates (the delivery is printed).
    tarvik::test::TempProgramDir dir{QString(), true};
    std::unique_ptr<tarvik::test::TestDatabase> db;
    std::unique_ptr<TStartUp> start;
    QString database;
    // The numbers the partner dialogs proposed for the day's customer and supplier.
    QString CustomerNO, SupplierNO;
    QString PurchaseOrderNO, ProductionOrderNO, QuotationNO, SalesOrderNO, DeliveryNO;

    // What the day entered, per goods and place ("B1@001"): the opening quantity, the quantity
    // sold and the quantity now held. Every goods item keeps one cost all day (bolts 2.00, nuts
    // 1.00, kits 8.00), so the amounts follow from the quantities. The reports are checked
    // against it.
    struct TBookLine {
        double First = 0, Sold = 0, Held = 0;
    };
    std::map<QString, TBookLine> Book;
    static double CostOf(const QString& APart);
    void Opening(const QString& APart, const QString& APosition, double AQty);
    void Moved(const QString& APart, const QString& APosition, double AQty);
    void Sold(const QString& APart, const QString& APosition, double AQty);
    // The book's rows as "part|01|position|" followed by the figures the function gives.
    QStringList BookRows(const std::function<QString(const TBookLine&, double)>& AFigures) const;

    void SetUp() override;
    void TearDown() override;

    QString Language() const { return QString::fromLatin1(GetParam()); }
    bool IsChinese() const { return Language().startsWith(QLatin1String("CHINESE")); }
    // First column of the first row of a query on the new account set ("<null>" for none).
    QString Scalar(const QString& ASql) const;

    // --- the operator's hands ------------------------------------------------------------------
    // The window of class T that the menu item opens in the main window's area.
    template <class T>
    static T* OpenFromMenu(const QString& AMenu, const QString& AAction) {
        ClickMenuItem(AMenu, AAction);
        T* w = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (w = FrmMain->findChild<T*>()) != nullptr && w->isVisible(); }, 20000))
            << AAction.toStdString();
        QApplication::processEvents();
        return w;
    }
    // Chooses an action of a list's tree menu (the button above the tree).
    static void TreeAction(TBaseDataFLInputForm* AList, QAction* AAction);
    static void ClickNode(QTreeWidget* ATree, QTreeWidgetItem* ANode);
    static QTreeWidgetItem* NodeByText(QTreeWidget* ATree, const QString& AText);
    // Replaces an edit's text as the operator does: select all, type.
    static void TypeInto(QLineEdit* AEdit, const QString& AText);
    // Clicks a button and waits until no modal window is left.
    static bool NoDialog() { return QApplication::activeModalWidget() == nullptr; }
    // The grid row whose field holds the value; -1 when none does.
public:
    static int RowOf(TDBGridH* AGrid, const QString& AField, const QString& AValue);
protected:
    // Types into a grid cell as an operator does: the cell chosen, the keys typed, Enter.
    static void TypeInCell(TDBGridH* AGrid, int ARow, const QString& AField, const QString& AText);
    static QString Shown(TDBGridH* AGrid, int ARow, const QString& AField);

    // --- the day, step by step ---------------------------------------------------------------
    void AddWarehouseWithTwoPositions();
    void AddDepartmentAndEmployee();
    void AddGoodsCategoryAndThreeGoods();
    void AddCustomerAndSupplier();
    void TypeContactsOfThePartners();
    void EnterOpeningStockAtTheNewPosition();
    void OrderNutsFromTheSupplier();
    void ReceiveTheOrder();
    void OrderFiveKits();
    void IssueTheKitsMaterial();
    void ReceiveTheFinishedKits();
    void QuoteBoltsAndKits();
    void OrderFromTheQuotation();
    void DeliverTheOrder();
    void CheckTheRealTimeStock();
    void CheckTheMonthlyLedger();
    void PrintTheDeliveryToPdf();
    void GenerateTheStockTake();
    void CountOneBoltMissing();
    void PostTheStockTakeLoss();
    void CarryOverToApril();
    void OpenTheLedgerOfApril();
    void UndoTheCarryOver();
    void RefreshTheLedgerOfTheUndoneMonth();

    // --- documents -----------------------------------------------------------------------------
    // The editor the document menu's item opens (an editor of its own class in the area).
    template <class T>
    static T* OpenEditor(const QString& AAction) {
        ClickMenuItem("crkgl", AAction);
        T* w = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            for (QMdiSubWindow* s : FrmMain->MdiArea->subWindowList())
                if (auto* f = qobject_cast<T*>(s->widget())) w = f;
            return w && w->isVisible();
        }, 20000)) << AAction.toStdString();
        QApplication::processEvents();
        return w;
    }
    // A selector edit as the operator uses it: clicked, the code typed, the list's chosen row
    // taken with Enter once it has filtered.
    static void ChooseInSelector(TSelectorEdit* AEdit, const QString& ACode);
    // A document grid's cell clicked, its text typed over, left by Enter.
    static void Retype(TImpStringgrid* AGrid, int ACol, int ARow, const QString& AText);
    static void ClickCell(TImpStringgrid* AGrid, int ACol, int ARow);
    // The goods of a line typed as the operator does: the part cell clicked; where the goods
    // selector edit comes up over it, the number typed and the narrowed list's row taken with
    // Enter; else typed into the cell.
    static void EnterPart(TBaseVoucherForm* AEditor, int ACol, int ARow, const QString& APart);
    // 保存 and then 记帐 (its question answered Yes); fails the test with the texts of any other box.
    static void SaveAndPost(TBaseVoucherForm* AEditor);
    void OpenTheBooks();
};

} // namespace firstday
