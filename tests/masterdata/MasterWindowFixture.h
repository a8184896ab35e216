#pragma once
// The master-data windows as an operator reaches them: the program started on a fresh account
// set and signed in, the list opened through its menu entry, the tree's actions chosen from
// the tree menu, the dialogs answered with real key and mouse events once they are the active
// modal window.

#include "foundation/controls/TDBGridH.h"
#include "masterdata/TBaseDataFLInputForm.h"
#include "platform/data/Field.h"
#include "tests/support/SignedInFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace mdwin {

using namespace shelltest;

class MasterWindowTest : public SignedIn {
protected:
    // Opens the list through its menu entry of the basic-data menu.
    template <class T>
    T* OpenList(const QString& AAction) {
        ClickMenuItem(QStringLiteral("jczlsz"), AAction);
        T* list = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (list = FrmMain->findChild<T*>()) != nullptr && list->isVisible(); }, 10000));
        return list;
    }
    // Chooses a tree action from the tree menu (the menu button above the tree).
    static void TreeAction(TBaseDataFLInputForm* AList, QAction* AAction) {
        QTest::mouseClick(AList->btnTreeOP, Qt::LeftButton);
        QMenu* menu = AList->Tree->PopupMenu1;
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(AAction).center());
    }
    static void ClickNode(QTreeWidget* ATree, QTreeWidgetItem* ANode) {
        ATree->scrollToItem(ANode);
        QTest::mouseClick(ATree->viewport(), Qt::LeftButton, {}, ATree->visualItemRect(ANode).center());
    }
    static QTreeWidgetItem* NodeByText(QTreeWidget* ATree, const QString& AText) {
        const auto found = ATree->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Replaces an edit's text as the operator would: select all, type.
    static void TypeInto(QLineEdit* AEdit, const QString& AText) {
        AEdit->setFocus();
        QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(AEdit, Qt::Key_Backspace);
        QTest::keyClicks(AEdit, AText);
    }
    // A radio button takes clicks on its circle and text only, not on the rest of its width.
    static void ClickRadio(QAbstractButton* AButton) {
        QTest::mouseClick(AButton, Qt::LeftButton, {}, QPoint(AButton->height() / 2, AButton->height() / 2));
    }
    // The grid model's column of a field (the grid's own order may differ).
    static int Column(TDBGridH* AGrid, const QString& AFieldName) {
        return AGrid->DataSet()->FieldByName(AFieldName).Index();
    }
    QString Scalar(const QString& ASql) { return db.scalar(ASql).value_or(QStringLiteral("<null>")); }
};

} // namespace mdwin
