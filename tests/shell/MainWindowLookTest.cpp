// What the main window shows besides its texts: the image lists other windows draw from, the
// pictures of its actions and tool bars, the program's icon, the translated standard buttons,
// and a message with the address where no program opens a support link.

#include "tests/support/SignedInFixture.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/forms/TImageList.h"
#include "foundation/forms/ThemeIcons.h"
#include "shell/ProgramModules.h"
#include "shell/SupportAddresses.h"
#include "shell/TFrmAskExit.h"
#include "foundation/common/LangFormat.h"
#include "shell/TFrmNavigate.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrameWarehouseFilter.h"
#include "masterdata/TFrmwz.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "reports/stock/TFrmShowSSKC.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace main_window_look_test {

namespace {

using namespace shelltest;

class MainWindowLook : public SignedIn {};

// Chooses the language from the language menu of the main window, with the mouse.
::testing::AssertionResult ChooseLanguage(const char* ALanguage) {
    QMenuBar* bar = FrmMain->menuBar();
    auto* languages = bar->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    if (!languages) return ::testing::AssertionFailure() << "no language menu";
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(languages->menuAction()).center());
    if (!WaitFor([&] { return languages->isVisible(); }, 5000)) return ::testing::AssertionFailure() << "the menu did not open";
    QAction* item = nullptr;
    for (QAction* a : languages->actions())
        if (a->objectName() == QLatin1String(ALanguage)) item = a;
    if (!item) return ::testing::AssertionFailure() << "no item " << ALanguage;
    QTest::mouseClick(languages, Qt::LeftButton, {}, languages->actionGeometry(item).center());
    if (!WaitFor([&] { return !languages->isVisible(); }, 5000)) return ::testing::AssertionFailure() << "the menu stayed open";
    return ::testing::AssertionSuccess();
}

QImage Pixels(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

TEST_F(MainWindowLook, TheImageListsHoldTheirPicturesInTheirOrder) {
    const struct {
        const TImageList* list;
        QStringList names;
    } lists[] = {
        {&FrmMain->ImageListMain,
         {"Close", "jczl", "jczl", "cg", "djlr", "timer", "kc", "help", "star", "calc", "qq", "home", "Dollor", "Skype",
          "wuliu", "xttx", "kcmx", "ympd", "message", "prod", "lock"}},
        {&FrmMain->ImageListVoucher,
         {"New", "Edit", "Delete", "Save", "Undo", "Copy", "Print", "Preview", "ReportDesign", "Top", "Back", "Find",
          "Next", "Bottom", "Close", "Help", "Dollor", "Red", "OrderClose"}},
        {&FrmMain->ImageListNavBas,
         {"gfkh", "bmyg", "kfwf", "jczl", "xtkz", "right", "xtsz", "po", "pi", "in", "out", "move", "quotation", "so",
          "s", "pomx", "pohz", "kcmxz", "szdj", "sskc", "klfx", "rkhz", "ckhz", "dhhz", "rkmx", "ckmx", "dhmx", "bzwz",
          "jywz", "somx", "sohz", "smx", "shz", "xsyj", "genpdb", "pdblr", "yqmx", "yqjz", "jzxy", "pr", "prmx", "prhz",
          "scdhdlr", "scdhmx"}},
    };
    for (const auto& l : lists) {
        ASSERT_EQ(l.list->Count(), l.names.size());
        for (int i = 0; i < l.names.size(); ++i) {
            // Every picture comes from the shipped icon set, at its position.
            EXPECT_FALSE(ThemeIcon(l.names[i]).isNull()) << l.names[i].toStdString();
            EXPECT_EQ(Pixels(l.list->Image(i)), Pixels(*LoadResourceBitmap(l.names[i]))) << l.names[i].toStdString();
        }
    }
    EXPECT_NE(Pixels(FrmMain->ImageListMain.Image(0)), Pixels(FrmMain->ImageListMain.Image(1)));
}

TEST_F(MainWindowLook, ToolBarsAndMenusShowPicturesAndTheWindowsCarryTheProgramsIcon) {
    for (QAction* a : FrmMain->ToolBarCommon->actions()) {
        if (a->isSeparator()) continue;
        if (auto* w = FrmMain->ToolBarCommon->widgetForAction(a)) {
            auto* b = qobject_cast<QToolButton*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
            EXPECT_FALSE(b->toolTip().isEmpty() && b->text().isEmpty()) << b->objectName().toStdString();
        }
    }
    for (const char* name : {"exitsystem", "LocalHelp", "exp", "AdjustDateTime", "About", "qqsuport", "homepage", "email"})
        if (QAction* a = FrmMain->Action(QLatin1String(name))) {
            EXPECT_FALSE(a->icon().isNull()) << name;
        }
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(FrmMain->windowIcon().isNull());
    EXPECT_EQ(FrmMain->windowIcon().pixmap(32, 32).toImage(), ProgramIcon().pixmap(32, 32).toImage());
}

TEST_F(MainWindowLook, TheDataManagerButtonIsShownWhileTheDataManagerActionExists) {
    auto* button = FrmMain->findChild<QToolButton*>(QStringLiteral("btnDatamanager"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isVisible(), FrmMain->Action(QStringLiteral("datamanager")) != nullptr);
}

TEST_F(MainWindowLook, ASupportLinkNoProgramOpensShowsItsAddressToCopy) {
    // The off-screen platform opens no address, as a workstation without a browser.
    for (const auto& [action, address] :
         {std::pair{"homepage", SupportAddress(TSupportKind::HomePage)},
          std::pair{"email", SupportAddress(TSupportKind::Mail)},
          std::pair{"qqsuport", SupportAddress(TSupportKind::Chat)}}) {
        QString text;
        Qt::TextInteractionFlags flags;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            flags = box->textInteractionFlags();
            QTest::keyClick(box, Qt::Key_Return);
        });
        FrmMain->Action(QLatin1String(action))->trigger();
        EXPECT_TRUE(text.contains(address)) << action << ": " << text.toStdString();
        EXPECT_TRUE(flags & Qt::TextSelectableByMouse) << action;
    }
    QString help;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        help = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    FrmMain->Action(QStringLiteral("LocalHelp"))->trigger();
    EXPECT_TRUE(help.contains(QStringLiteral("index.html"))) << help.toStdString();
}

// The toolkit's own button texts follow the chosen language, also after a change of language.
TEST_F(MainWindowLook, StandardButtonsSpeakTheChosenLanguage) {
    const auto okText = [] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Ok)->text() + QLatin1Char('|') + box.button(QMessageBox::Cancel)->text();
    };
    EXPECT_EQ(okText(), QStringLiteral("确定|取消"));
    QMenu* languages = nullptr;
    for (QMenu* m : FrmMain->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String("ENGLISH")) languages = m;
    ASSERT_NE(languages, nullptr);
    for (QAction* a : languages->actions())
        if (a->objectName() == QLatin1String("ENGLISH")) a->trigger();
    EXPECT_EQ(okText(), QStringLiteral("OK|Cancel"));
    for (QAction* a : languages->actions())
        if (a->objectName() == QLatin1String("CHINESE_SIMPLIFIED")) a->trigger();
    EXPECT_EQ(okText(), QStringLiteral("确定|取消"));
}

// A change of language with windows open (one of them maximised, so that the window system
// shows its title beside the program's) leaves the program's title as the brand in the new
// language: in the title bar, in the sign-in dialog's heading and in the exit question.
TEST_F(MainWindowLook, TheTitleAfterAChangeOfLanguageIsTheBrandInTheNewLanguage) {
    FrmMain->ExecuteAction("Navigation");
    ASSERT_TRUE(WaitFor([] { return TFrmNavigate::Instance() != nullptr; }, 10000));
    auto* goods = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(goods, nullptr);
    for (const char* language : {"ENGLISH", "CHINESE_SIMPLIFIED", "ENGLISH"}) ASSERT_TRUE(ChooseLanguage(language));
    const QString brand = QStringLiteral("Tarvik(TM) Inventory Management(Unicode)");
    EXPECT_EQ(QApplication::applicationName(), brand);
    // The window system may add the maximised window's title in brackets; nothing else.
    const QString title = FrmMain->windowTitle();
    QMdiSubWindow* active = FrmMain->MdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(title == brand || title == brand + " - [" + active->widget()->windowTitle() + "]") << title.toStdString();

    QString heading;
    WhenModal<TFrmLogin>([&](TFrmLogin* login) {
        heading = login->LbTitle->text();
        QTest::keyClick(login->EdtPassWord, Qt::Key_Return);
    });
    QTest::mouseClick(FrmMain->btnLogout, Qt::LeftButton);
    EXPECT_EQ(heading, brand);

    QString question;
    WhenModal<TFrmAskExit>([&](TFrmAskExit* ask) {
        question = ask->lbInfo->text();
        QTest::mouseClick(ask->btnCancel, Qt::LeftButton);
    });
    FrmMain->close();
    EXPECT_EQ(question, FormatLangText(GetLangString("exitsystem"), {brand}));
    EXPECT_TRUE(FrmMain->isVisible());
}

// A report window open while the language changes speaks the new language throughout: the
// buttons and the search box's hint every list window has, the count in its totals row and the
// labels of its filter frames; the view the operator chose stays. From each language to the
// other (the offscreen platform's menu bar takes no second change of language in one run).
struct TWindowTexts {
    const char* Language;
    QStringList Texts;  // search, close, the search box's hint, the count, warehouse, supplier
    QString ViewByPosition;
    QStringList Goods;  // the goods list's new button and its first two column titles
};
const TWindowTexts kChinese{"CHINESE_SIMPLIFIED", {"查询", "关闭", "输入关键字查找(支持拼音首字母)", "合计", "库房", "供应商"}, "分库房货位库存",
                            {"增加", "物品代码", "名称"}};
const TWindowTexts kEnglish{"ENGLISH", {"Search", "Close", "Type to search (pinyin initials work too)", "Total", "Warehouse", "Supplier"},
                            "By warehouse and position", {"New", "Goods code", "Name"}};

// With the windows of every module, installed as the program installs them; the parameter is
// the language the program starts in.
class ReportWindowLook : public SignedIn, public ::testing::WithParamInterface<std::pair<TWindowTexts, TWindowTexts>> {
protected:
    QString Language() const override { return QString::fromLatin1(GetParam().first.Language); }
    void SetUp() override {
        UseFolder(dir, Language());
        InitProgramModules();
        RegisterShellActions();
        StartSignedIn(start);
    }
};

TEST_P(ReportWindowLook, AReportWindowOpenWhileTheLanguageChangesSpeaksTheNewLanguage) {
    const auto& [before, after] = GetParam();
    FrmMain->resize(1400, 900);  // every menu of the bar in sight, in both languages
    auto* goods = OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf");
    ASSERT_NE(goods, nullptr);
    const auto goodsTexts = [&] { return QStringList{goods->BtnAdd->text()} + goods->DBGrid1->ColumnTitles().mid(0, 2); };
    EXPECT_EQ(goodsTexts(), before.Goods);
    auto* f = OpenWindowFromMenu<TFrmShowSSKC>("kcsjfx", "sskc");
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f->window());
    f->cboQOHView->setFocus();
    QTest::keyClick(f->cboQOHView, Qt::Key_End);  // by warehouse and position
    ASSERT_EQ(f->View(), 2);
    QTest::mouseClick(f->btnRefresh, Qt::LeftButton);
    const TFrameWarehouseFilter* warehouse = f->Engine().FrameWarehouseFilter1;
    const TFrameSupplierFilter* supplier = f->Engine().FrameSupplierFilter1;
    ASSERT_TRUE(warehouse && supplier);
    const auto texts = [&] {
        return QStringList{f->BtnSearch->text(), f->btnClose->text(), f->edtKeyWord->lineEdit()->placeholderText(),
                           f->sgTotal->Cells(0, 0).section(QLatin1Char('('), 0, 0), warehouse->lbWarehouse->text(),
                           supplier->lbSupplier->text()};
    };
    EXPECT_EQ(texts(), before.Texts);
    EXPECT_EQ(f->cboQOHView->currentText(), before.ViewByPosition);
    ASSERT_TRUE(ChooseLanguage(after.Language));
    EXPECT_EQ(texts(), after.Texts);
    EXPECT_EQ(f->View(), 2);
    EXPECT_EQ(f->cboQOHView->currentText(), after.ViewByPosition);
    EXPECT_EQ(goodsTexts(), after.Goods);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportWindowLook,
                         ::testing::Values(std::pair{kChinese, kEnglish}, std::pair{kEnglish, kChinese}),
                         [](const auto& info) { return std::string(info.param.first.Language); });

}  // namespace

} // namespace main_window_look_test
