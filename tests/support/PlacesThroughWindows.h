#pragma once
// Warehouses and positions entered as an operator enters them: the warehouse window's tree
// menu for a warehouse, the list's New button for its positions, every dialog answered with
// keys and clicks once it is the active modal window.

#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/TFrmHwInput.h"
#include "masterdata/TFrmKfInput.h"
#include "masterdata/TFrmkfhw.h"
#include "tests/support/ShellTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace shelltest {

// Replaces an edit's text as the operator would: select all, type.
inline void RetypeInto(QLineEdit* AEdit, const QString& AText) {
    AEdit->setFocus();
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(AEdit, Qt::Key_Backspace);
    QTest::keyClicks(AEdit, AText);
}

// Adds the warehouse from the tree menu of the open warehouse window, then its positions
// (code, name) with the list's New button; the warehouse stays selected.
inline void AddPlaces(TFrmkfhw* AList, const QString& ACode, const QString& AName,
                      const QList<QPair<QString, QString>>& APositions) {
    bool warehouseDone = false;
    WhenModal<TFrmKfInput>([&](TFrmKfInput* d) {
        RetypeInto(d->DBEdit1, ACode);
        RetypeInto(d->DBEdit2, AName);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        // The dialog asks for the next warehouse until it is cancelled.
        WhenModal<TFrmKfInput>([&](TFrmKfInput* next) {
            QTest::mouseClick(next->BitBtn2, Qt::LeftButton);
            warehouseDone = true;
        });
    });
    QTest::mouseClick(AList->btnTreeOP, Qt::LeftButton);
    QMenu* menu = AList->Tree->PopupMenu1;
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(AList->NewWarehouse).center());
    ASSERT_TRUE(WaitFor([&] { return warehouseDone && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(AList->TreeView1->currentItem()->text(0), "[" + ACode + "]" + AName);
    qsizetype entered = 0;
    bool positionsDone = false;
    std::function<void(TFrmHwInput*)> answer = [&](TFrmHwInput* d) {
        if (entered == APositions.size()) {
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            positionsDone = true;
            return;
        }
        RetypeInto(d->DBEdit1, APositions[entered].first);
        RetypeInto(d->DBEdit2, APositions[entered].second);
        ++entered;
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        WhenModal<TFrmHwInput>(answer);
    };
    WhenModal<TFrmHwInput>(answer);
    QTest::mouseClick(AList->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return positionsDone && !QApplication::activeModalWidget(); }));
}

} // namespace shelltest
