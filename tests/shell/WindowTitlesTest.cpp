// A window opened from a menu item is called what the item calls it: its title, and so its tab,
// is the item's text without the accelerator and without the "..." of an item that asks first.
// Every item of the main menu is chosen as an operator chooses it, on a new account set signed
// in as the Administrator with the books and the stock-take open. This holds for the English
// names; the Chinese windows keep their own names, which say the work done in them where the
// item names the document ("采购申请单编制" for the editor and "采购申请单管理" for the list
// under the items "采购申请单" and "采购申请单列表").

#include "tests/support/SignedInFixture.h"
#include "tests/support/LeaveWindow.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "posting/AccountOpening.h"
#include "posting/CurrentPostingContext.h"
#include "posting/StockTake.h"
#include "shell/ActionRegistry.h"
#include "shell/ProgramModules.h"
#include "shell/TFrmPassword.h"

#include <QAction>
#include <QRegularExpression>

namespace window_titles_test {

namespace {

using namespace shelltest;

// Items that open no window of this program: the update ends the program and the data manager
// is a program of its own.
const QSet<QString> kNoWindowHere = {QStringLiteral("update"), QStringLiteral("datamanager")};

// A language and a top menu: each menu's windows are opened by a run of their own, so that the
// runs go side by side. The help menu opens no window in the main window's area.
using TTitlesCase = std::tuple<const char*, TMenuGroup>;

class WindowTitles : public SignedIn, public ::testing::WithParamInterface<TTitlesCase> {
protected:
    QString Language() const override { return QString::fromLatin1(std::get<0>(GetParam())); }

    void SetUp() override {
        UseFolder(dir, Language());
        InitProgramModules();
        RegisterShellActions();
        StartSignedIn(start);
        ASSERT_NE(FrmMain, nullptr);
        bAskExit = true;  // the exit item asks, and is answered No
        // The month's books and its stock-take are open, so that every month-end item opens
        // its window instead of saying what is missing.
        TPostingContext ctx = PostingContextFromCurrentSettings(DM->dmglobal);
        QString message;
        ASSERT_TRUE(posting::MakeBill(ctx, BusinessDateTime.date().year(), BusinessDateTime.date().month(), message))
            << message.toStdString();
        ASSERT_TRUE(posting::GenStockTakeTable(ctx, BusinessDateTime, false, message)) << message.toStdString();
    }

    // The item's name as a title gives it: "(&A)" and "&" accelerators and a closing "..." left out.
    static QString ItemName(QString AText) {
        AText.remove(QRegularExpression(QStringLiteral("\\(&[^)]\\)")));
        AText.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        AText.remove(QLatin1Char('&'));
        AText.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        AText = AText.trimmed();
        if (AText.endsWith(QStringLiteral("..."))) AText.chop(3);
        else if (AText.endsWith(QChar(0x2026))) AText.chop(1);
        return AText.trimmed();
    }

    // Chooses the item and returns the titles of the windows it opened in the main window's
    // area and of their tabs; those windows are closed again.
    QStringList ChooseItem(QAction* AItem) {
        const QList<QMdiSubWindow*> before = FrmMain->MdiArea->subWindowList();
        QTimer poll;
        poll.setInterval(25);
        QObject::connect(&poll, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) LeaveWindow(modal);
        });
        poll.start();
        AItem->trigger();
        QTest::qWait(50);
        poll.stop();
        QStringList titles;
        for (QMdiSubWindow* sub : FrmMain->MdiArea->subWindowList()) {
            if (before.contains(sub) || !sub->widget()) continue;
            titles << sub->widget()->windowTitle();
            const int tab = FrmMain->TabCtrlWindows->currentIndex();
            const QString tabText = tab >= 0 ? FrmMain->TabCtrlWindows->tabText(tab).trimmed() : QString();
            if (tabText != sub->widget()->windowTitle()) titles << tabText;
            sub->close();
            QTest::qWait(10);
        }
        return titles;
    }
};

TEST_P(WindowTitles, AreTheNamesOfTheMenuItemsThatOpenTheWindows) {
    const TMenuGroup menu = std::get<1>(GetParam());
    QStringList mismatches;
    int windows = 0;
    for (const TActionDesc& d : MainActionTable()) {
        QAction* item = FrmMain->Action(d.Name);
        if (d.Menu != menu || !item || kNoWindowHere.contains(d.Name)) continue;
        if (!item->isEnabled()) {
            mismatches << QStringLiteral("%1: the item is not enabled for the Administrator").arg(d.Name);
            continue;
        }
        const QString expected = ItemName(item->text());
        const QStringList titles = ChooseItem(item);
        ASSERT_TRUE(FrmMain && FrmMain->isVisible()) << "the main window closed after " << d.Name.toStdString();
        windows += int(titles.size());
        for (const QString& title : titles)
            if (title != expected)
                mismatches << QStringLiteral("%1: the item \"%2\" opens \"%3\"").arg(d.Name, item->text(), title);
    }
    EXPECT_GE(windows, 1) << "no item of the menu opened a window";
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.size() << " windows under " << Language().toStdString()
                                      << " are not called what their items call them:\n"
                                      << mismatches.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowTitles,
    ::testing::Combine(::testing::Values("ENGLISH"),
                       ::testing::Values(TMenuGroup::jczlsz, TMenuGroup::crkgl, TMenuGroup::cgfx, TMenuGroup::scfx,
                                         TMenuGroup::kcsjfx, TMenuGroup::xsfx, TMenuGroup::pdgl)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + TopMenuName(std::get<1>(info.param)).toStdString();
    });

} // namespace

} // namespace window_titles_test
