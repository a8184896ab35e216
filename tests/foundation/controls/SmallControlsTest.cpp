// Key combo box, selector edit, clear button and tab strip.

#include "tests/support/QtPrinters.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/controls/TSPBtnClearComoBox.h"
#include "foundation/controls/TSelectorEdit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace small_controls_test {

// Both items begin with "A01", yet that value must select index 0, whose whole key it is; "Beta"
// is found inside the second item, and an unknown or blank value clears the selection to -1.
TEST(KeyComboBox, KeyTextSelectsExactThenPrefixThenContained) {
    TKeyComboBox cb;
    cb.addItems({"A01 - Alpha", "A010 - Beta"});
    // The spy comes after addItems, because filling an empty combo box selects its first item and
    // signals that change.
    QSignalSpy changes(&cb, &QComboBox::currentIndexChanged);
    struct Case { QString value; int index; };
    for (const Case& c : {Case{"A01", 0}, Case{"Beta", 1}, Case{"A01 - Alpha", 0}, Case{"Zeta", -1}, Case{"  ", -1}}) {
        cb.SetKeyText(c.value);
        EXPECT_EQ(cb.currentIndex(), c.index) << c.value.toStdString();
    }
    // The index moved several times in the loop, so SetKeyText changes the selection without
    // currentIndexChanged.
    EXPECT_EQ(changes.count(), 0);
    cb.setCurrentIndex(1);
    EXPECT_EQ(cb.KeyText(), "A010");
}

// Without the dash between key and name the combo box reports no key, while the selector edit
// returns the whole text; with a dash the edit also trims the blanks around the key.
TEST(KeyComboBox, APlainTextHasNoKeyButASelectorEditTakesItAsTheKey) {
    TKeyComboBox cb;
    cb.setEditable(true);
    cb.setEditText("Alpha");
    EXPECT_EQ(cb.KeyText(), "");
    TSelectorEdit e;
    e.setText("Alpha");
    EXPECT_EQ(e.KeyText(), "Alpha");
    e.setText("  A01  -  Alpha ");
    EXPECT_EQ(e.KeyText(), "A01");
}

TEST(ClearButton, ClearsASelectionWithAChangeEventAndIsQuietOtherwise) {
    QComboBox cb;
    cb.addItems({"a", "b"});
    TSPBtnClearComoBox btn;
    btn.ComoboxObject = &cb;
    EXPECT_EQ(btn.text(), "x");
    // Selected before the spy exists, so the one change counted below is the button's own.
    cb.setCurrentIndex(1);
    QSignalSpy changes(&cb, &QComboBox::currentIndexChanged);
    QTest::mouseClick(&btn, Qt::LeftButton);
    EXPECT_EQ(cb.currentIndex(), -1);
    EXPECT_EQ(changes.count(), 1);
    // The index is already -1, so a second click has nothing to clear and no further signal comes.
    QTest::mouseClick(&btn, Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
}

TEST(TabStrip, ADoubleClickIsReported) {
    TDblClickTabControl tabs;
    tabs.addTab("One");
    tabs.show();
    int clicks = 0;
    tabs.OnDblClick = [&](QObject*) { ++clicks; };
    QTest::mouseDClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(0).center());
    EXPECT_EQ(clicks, 1);
}

TEST(TabStrip, AClickOnAScrollArrowIsReportedBeforeTheStripScrolls) {
    TDblClickTabControl tabs;
    for (int i = 0; i < 12; ++i) tabs.addTab(QString("Window %1").arg(i));
    // Twelve tabs cannot fit into 160 pixels, which makes the tab bar show its scroll arrows.
    tabs.resize(160, tabs.sizeHint().height());
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QToolButton* right = nullptr;
    for (QToolButton* b : tabs.findChildren<QToolButton*>())
        if (b->arrowType() == Qt::RightArrow && b->isVisible()) right = b;
    ASSERT_NE(right, nullptr);
    const int before = tabs.tabRect(0).x();
    QList<int> seen;
    tabs.OnScrollClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &tabs);
        // The first tab's position is noted inside the callback; finding the old x there proves
        // that the strip had not moved yet.
        seen << tabs.tabRect(0).x();
    };
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(seen, QList<int>{before});
    EXPECT_NE(tabs.tabRect(0).x(), before);
}

TEST(SelectorEdit, EveryMessageReachesTheHookFirstAndAPressElsewhereCancelsItsMode) {
    QWidget window;
    auto* edit = new TSelectorEdit(&window);
    auto* other = new QPushButton("other", &window);
    // Moved below the edit so that the two do not overlap and each click reaches the widget it is
    // meant for.
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QStringList textAtKeyPress;
    edit->OnWndProc = [&](QEvent* e) {
        // The text is noted before the edit handles the key: "" at the press of a, "a" at the
        // press of b.
        if (e->type() == QEvent::KeyPress) textAtKeyPress << edit->text();
    };
    int cancels = 0;
    edit->OnCMCancelMode = [&] { ++cancels; };
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(textAtKeyPress, QStringList({"", "a"}));
    EXPECT_EQ(edit->text(), "ab");
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(cancels, 0);
    // A press inside the edit left the count at 0; each move of the focus to the button adds one,
    // so the second round ends at 2.
    QTest::mouseClick(other, Qt::LeftButton); // the button takes the focus with the press
    EXPECT_EQ(cancels, 1);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(cancels, 2);
}

} // namespace small_controls_test
