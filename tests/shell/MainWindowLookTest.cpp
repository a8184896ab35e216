// What the main window shows besides its texts: the image lists other windows draw from, the
// pictures of its actions and tool bars, the program's icon, the translated standard buttons,
// and a message with the address where no program opens a support link.

#include "tests/support/SignedInFixture.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/forms/TImageList.h"
#include "foundation/forms/ThemeIcons.h"
#include "shell/SupportAddresses.h"
#include "shell/TFrmAskExit.h"
#include "foundation/common/LangFormat.h"
#include "shell/TFrmNavigate.h"
#include "masterdata/TFrmwz.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace shelltest;

class MainWindowLook : public SignedIn {};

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
    // The language menu, with the mouse.
    QMenuBar* bar = FrmMain->menuBar();
    auto* languages = bar->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    ASSERT_NE(languages, nullptr);
    for (const char* language : {"ENGLISH", "CHINESE_SIMPLIFIED", "ENGLISH"}) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(languages->menuAction()).center());
        ASSERT_TRUE(WaitFor([&] { return languages->isVisible(); }, 5000));
        QAction* item = nullptr;
        for (QAction* a : languages->actions())
            if (a->objectName() == QLatin1String(language)) item = a;
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(languages, Qt::LeftButton, {}, languages->actionGeometry(item).center());
        ASSERT_TRUE(WaitFor([&] { return !languages->isVisible(); }, 5000));
    }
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

} // namespace
