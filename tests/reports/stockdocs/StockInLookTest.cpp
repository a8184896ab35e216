// The stock-in windows as the operator sees them in each language, with the examples' rows:
// every caption in the chosen language, nothing clipped (shots written when asked for).

#include "StockInReportFixture.h"

#include "tests/support/WindowShot.h"

#include "foundation/controls/TFlowPanel.h"
#include "foundation/language/Language.h"

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTimer>

namespace stockdocs_stock_in_look_test {

using namespace stockinreports;

namespace {

// Opens the stock-in summary (rkhz) and detail (rkmx) windows once per language and checks what is
// on screen. The test parameter is the language name: SetUp starts the application in it, and the
// tests derive the expected texts from it or from the language entries read for that window.
// Captions gathers the texts that HasChinese then scans, so the window has to be shown before it
// is called. The later tests click the date and state menus, and shrink the window until its
// filter frames wrap.
class StockInLook : public StockInReports, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { StartIn(GetParam()); }
    static bool HasChinese(const QString& s) {
        // Only the block U+4E00 to U+9FFF counts: 入 is U+5165 and gives true, while "Total(2)" or
        // a full-width comma (U+FF0C) alone gives false.
        for (const QChar c : s)
            if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
        return false;
    }
    // The visible captions of the window's own controls and its column titles.
    static QStringList Captions(TBaseDataViewForm* f) {
        QStringList texts{f->windowTitle()};
        // The search goes through all nested frames. isVisible() is true only when every parent is
        // shown too, so texts on a hidden frame are left out, whereas the column titles below are
        // taken without such a test.
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->isVisible()) texts << l->text();
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            if (b->isVisible()) texts << b->text();
        for (int i = 0; i < f->DBGrid1->ColumnCount(); ++i) texts << f->DBGrid1->Columns(i)->TitleCaption();
        return texts;
    }
};

TEST_P(StockInLook, BothWindowsSpeakTheChosenLanguage) {
    SeedExamples();
    const bool chinese = QString::fromLatin1(GetParam()).startsWith("CHINESE");
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    for (TBaseDataViewForm* f : {static_cast<TBaseDataViewForm*>(s), static_cast<TBaseDataViewForm*>(d)}) {
        // The form sits inside an MDI sub-window, so its parent is what has to be activated and
        // maximised. The events are processed before the shot and the captions, so that both see
        // the window in its final layout.
        FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
        f->parentWidget()->showMaximized();
        QApplication::processEvents();
        tarvik::test::SaveWindowShot(FrmMain, QString("%1-%2").arg(GetParam(), f->Section()));
        for (const QString& text : Captions(f)) {
            // The scan works one way only: an English window may hold no Chinese character, but a
            // Chinese one may hold plain Latin captions. That the Chinese texts are really in use
            // is shown by the exact comparisons after the loop.
            if (!chinese) {
                EXPECT_FALSE(HasChinese(text)) << f->Section().toStdString() << ": " << text.toStdString();
            }
        }
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }
    EXPECT_EQ(s->windowTitle(), chinese ? "入库汇总" : "Stock-ins by goods");
    EXPECT_EQ(d->windowTitle(), chinese ? "入库明细" : "Stock-in details");
    EXPECT_EQ(s->chkNoGroupWhse->text(), chinese ? "不区分库房货位" : "Do not separate warehouses and positions");
    EXPECT_EQ(d->Engine().N2->text(), chinese ? "打开对应单据" : "Open the document");
}

// The items of a menu button as the operator sees them when he clicks it.
QStringList MenuShownBy(QAbstractButton* AButton) {
    QStringList shown;
    // Queued before the click, because a menu run with its own event loop keeps mouseClick from
    // returning until it is closed; the timer fires inside that loop, reads the items and closes
    // the menu. If the click returns at once, processEvents below runs the timer, while the
    // captured list still exists. Without a popup the list stays empty.
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Separators and the '&' of the access keys are dropped, so the result compares directly
        // with the comma-separated language entry.
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) shown << a->text().remove('&');
        menu->close();
    });
    QTest::mouseClick(AButton, Qt::LeftButton);
    QApplication::processEvents();
    return shown;
}

TEST_P(StockInLook, EachWindowOffersItsOwnDateBasesAndStates) {
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    TFrmShowRkhz* s = OpenFromMenu<TFrmShowRkhz>("rkhz");
    ASSERT_NE(s, nullptr);
    for (TBaseDataViewForm* f : {static_cast<TBaseDataViewForm*>(d), static_cast<TBaseDataViewForm*>(s)}) {
        FrmMain->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
        QApplication::processEvents();
        const QStringList bases = ReadLangString(f->Section(), "DateBy_", "").split(',');
        const QStringList states = ReadLangString(f->Section(), "VchrStat_", "").split(',');
        // Splitting an empty text still gives one entry, so the minimum of three makes a missing
        // language entry fail here.
        ASSERT_GE(bases.size(), 3) << f->Section().toStdString();
        EXPECT_EQ(MenuShownBy(f->FrameDateTimeSearch1->btnDateByFilter), bases) << f->Section().toStdString();
        EXPECT_EQ(MenuShownBy(f->FrameDateTimeSearch1->btnStatFilter), states) << f->Section().toStdString();
        // The menu was closed without a choice, so the button still reads the first basis.
        EXPECT_EQ(f->FrameDateTimeSearch1->btnDateByFilter->text().remove('&'), bases.first());
    }
    // The detail's fourth basis is the lines' production date, which the summary lacks.
    EXPECT_EQ(ReadLangString("FrmShowRkmx", "DateBy_", "").split(',').size(), 4);
    EXPECT_EQ(ReadLangString("FrmShowRkhz", "DateBy_", "").split(',').size(), 3);
}

TEST_P(StockInLook, EveryFilterFrameShowsWhenTheyWrapIntoMoreRows) {
    TFrmShowRkmx* d = OpenFromMenu<TFrmShowRkmx>("rkmx");
    ASSERT_NE(d, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(d->parentWidget());
    // The size set below has to apply to a normal window, not to a maximised one.
    sub->showNormal();
    // Narrow enough that the four frames need at least two rows.
    sub->resize(640, 600);
    QApplication::processEvents();
    TFlowPanel* panel = d->PanelTop;
    // Holds the distinct top edges of the frames. Frames in one row share a y, so the size of the
    // set is the number of rows.
    QSet<int> rows;
    int shown = 0;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        QWidget* frame = panel->Controls(i);
        // isHidden() is true only for a frame hidden itself. One that is invisible for another
        // reason is still counted and fails the visibility check below.
        if (frame->isHidden()) continue;
        ++shown;
        rows.insert(frame->y());
        EXPECT_TRUE(frame->isVisible()) << frame->objectName().toStdString();
        EXPECT_GT(frame->height(), 0) << frame->objectName().toStdString();
        EXPECT_LE(frame->geometry().bottom(), panel->contentsRect().bottom()) << frame->objectName().toStdString();
    }
    EXPECT_EQ(shown, 4);
    EXPECT_GE(rows.size(), 2);
    // heightForWidth is the height the layout needs at the present width, so a panel that kept its
    // one-row height after wrapping fails here.
    EXPECT_GE(panel->height(), panel->layout()->heightForWidth(panel->width()));
    // The rows still have the rest of the window.
    EXPECT_GT(d->DBGrid1->height(), 100);
}

// The lambda puts the language into the test name, as in
// BothWindowsSpeakTheChosenLanguage/ENGLISH, so a failure tells which language it came from.
INSTANTIATE_TEST_SUITE_P(BothLanguages, StockInLook, ::testing::Values("ENGLISH", "CHINESE_SIMPLIFIED"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

} // namespace stockdocs_stock_in_look_test
