// A window inside the main window keeps its tab on the main window's strip.

#include "ProbeForms.h"

#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace mdi_child_form_test {

namespace {

// The test's main window: a tab strip as a list of ids and captions.
class TestHost : public TMainFormLink {
public:
    bool HasChildTab(quint64 id) const override { return ids.contains(id); }
    void AddChildTab(quint64 id, const QString& caption) override {
        ids << id;
        captions << caption;
    }
    // An id without a tab gives -1, the same value as before any selection.
    void SelectChildTab(quint64 id) override { selected = ids.indexOf(id); }
    void RemoveChildTab(quint64 id) override {
        // ids and captions run in parallel, so both must drop the same index or later captions
        // would belong to the wrong tab.
        const auto i = ids.indexOf(id);
        ids.removeAt(i);
        captions.removeAt(i);
    }
    QList<quint64> ids;
    QStringList captions;
    qsizetype selected = -1;
};

class MDIChild : public ::testing::Test {
protected:
    void SetUp() override {
        SetExePath(dir.path());
        // Set before any child opens, because activating a child is what adds its tab.
        SetMainFormLink(&host);
        area.resize(800, 600);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        QApplication::setActiveWindow(&area);
    }
    void TearDown() override {
        // The host is a member of the fixture, so the link must be cleared before it is destroyed.
        SetMainFormLink(nullptr);
        SetExePath(QString());
    }
    // The sub-window in the area takes over the child, so a caller that closes it should hold it
    // in a QPointer.
    TFrmChildProbe* Open(const QString& caption) {
        auto* child = new TFrmChildProbe(caption);
        area.addSubWindow(child)->show();
        QApplication::processEvents();
        return child;
    }

    tarvik::test::TempProgramDir dir;
    TestHost host;
    QMdiArea area;
};

} // namespace

TEST_F(MDIChild, ActivationAddsOneTabAndSelectsItAndCloseRemovesIt) {
    QPointer<TFrmChildProbe> a = Open("Stock-in");
    QPointer<TFrmChildProbe> b = Open("Goods");
    // The tab caption is the window title followed by four spaces.
    ASSERT_EQ(host.captions, (QStringList{"Stock-in    ", "Goods    "}));
    EXPECT_EQ(host.selected, 1);

    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(host.ids.size(), 2);
    EXPECT_EQ(host.selected, 0);

    a->setWindowTitle("Renamed");
    // Going to the other window and back activates the renamed one again, which must neither add a
    // second tab nor change the text.
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(host.captions.first(), "Stock-in    "); // the tab keeps its first text

    EXPECT_TRUE(TBaseMDIChildForm::CloseTabButtonClick(a->ChildId()));
    QApplication::processEvents();
    QTest::qWait(1);
    // The closed window is deleted later, through a posted event. Sending such events explicitly
    // makes sure the deletion has happened before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(host.captions, QStringList{"Goods    "});
    // An id that belongs to no open child is answered with false.
    EXPECT_FALSE(TBaseMDIChildForm::CloseTabButtonClick(12345678));
}

} // namespace mdi_child_form_test
