/*
 * Drives a TMultilanguage component over a demo form and checks which text each named widget ends
 * up with. Every fixture test starts from fresh language files in a temporary program folder,
 * builds the form with its Chinese built-in texts, and then switches the component on with
 * SetActive. The later steps choose another language from the menu, leave out the form's section,
 * enter an edit, or let missing keys be written back to the file. The program folder and the
 * template environment variable are process-wide state, so the fixture sets them before each test
 * and clears them afterwards. A separate table test covers the comma text used for lists.
 */
#include "foundation/forms/LangControls.h"
#include "foundation/forms/Multilanguage.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// A small form as the system lays its forms out: named widgets with Chinese built-in texts.
class TFrmDemo : public QMainWindow {
    Q_OBJECT
public:
    TFrmDemo() {
        setWindowTitle(QStringLiteral("演示"));
        auto* menu = menuBar()->addMenu(QStringLiteral("文件"));
        // The name goes on the menu's action, not on the QMenu: the template test expects the key
        // N1.Caption for this entry.
        menu->menuAction()->setObjectName("N1");
        mnuExit = menu->addAction(QStringLiteral("退出"));
        mnuExit->setObjectName("mnuExit");
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        lbName = add<QLabel>(layout, "lbName");
        lbName->setText(QStringLiteral("名称"));
        btnOK = add<QPushButton>(layout, "btnOK");
        btnOK->setText(QStringLiteral("确定"));
        chkAll = add<QCheckBox>(layout, "chkAll");
        chkAll->setText(QStringLiteral("全部"));
        cboKind = add<QComboBox>(layout, "cboKind");
        cboKind->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
        // The second item is chosen so that a selection lost while the items are replaced would
        // show up as a different index.
        cboKind->setCurrentIndex(1);
        edtKeyWord = add<QLineEdit>(layout, "edtKeyWord");
        DBGrid1 = add<QTableView>(layout, "DBGrid1");
        // No rows are needed, because the tests read only the two header texts.
        auto* model = new QStandardItemModel(0, 2, DBGrid1);
        model->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("名称")});
        DBGrid1->setModel(model);
        PageControl1 = add<QTabWidget>(layout, "PageControl1");
        // The page needs no parent here, since addTab hands it to the tab widget. Its object name
        // is the key for the tab's text.
        auto* page = new QWidget;
        page->setObjectName("TabSheet1");
        PageControl1->addTab(page, QStringLiteral("基本"));
        frame = add<QWidget>(layout, "FrameDate");
        // The label inside is addressed through its container, as in FrameDate.lbFrom.Caption, so
        // both object names are part of the key.
        frame->setProperty("langClass", "Frame");
        frameLabel = new QLabel(QStringLiteral("从"), frame);
        frameLabel->setObjectName("lbFrom");
        setCentralWidget(central);
        statusBar();
    }
    // Creates a widget without a parent and names it. The layout is already installed on the
    // central widget, so addWidget also makes that widget the parent and owner. The name must
    // match the key prefix in the language files.
    template <class W>
    W* add(QVBoxLayout* layout, const char* name) {
        auto* w = new W;
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    }
    QAction* mnuExit;
    QLabel* lbName;
    QPushButton* btnOK;
    QCheckBox* chkAll;
    QComboBox* cboKind;
    QLineEdit* edtKeyWord;
    QTableView* DBGrid1;
    QTabWidget* PageControl1;
    QWidget* frame;
    QLabel* frameLabel;
};

namespace {

using tarvik::test::TempProgramDir;

// The gaps are deliberate: chkAll has no key at all, and the second grid column has its title only
// in [strings], while the first has it in [FrmDemo]. A key added here can therefore change what
// the activation and template tests prove.
const QByteArray kEnglish =
    "[strings]\nDBGrid1.Columns[1].Title.Caption=From strings\n"
    "[FrmDemo]\nCaption=Demo\nHint=The demo form\nmnuExit.Caption=Exit\n"
    "lbName.Caption=Name\nlbName.Hint=The item's name\nbtnOK.Caption=OK\n"
    "cboKind.Items.CommaText=First,Second\nedtKeyWord.Hint=Type a keyword\n"
    "DBGrid1.Columns[0].Title.Caption=Code\n"
    "TabSheet1.Caption=General\nFrameDate.lbFrom.Caption=From\nLanguageMenu.Caption=&Language\n";
// Unlike the English file this one has a chkAll caption, so switching languages shows that a
// caption emptied earlier can come back.
const QByteArray kChinese =
    "[strings]\n[FrmDemo]\nCaption=演示窗体\nlbName.Caption=品名\nbtnOK.Caption=好\n"
    "chkAll.Caption=所有\nTabSheet1.Caption=常规\nLanguageMenu.Caption=语言\n";

// Prepares a program folder with ENGLISH as the current language. GoogleTest builds a new fixture
// object for each test, so files rewritten by one test do not reach the next.
class MultilanguageTest : public ::testing::Test {
protected:
    TempProgramDir dir;
    void SetUp() override {
        dir.writeFile("Lang/ENGLISH.ini", kEnglish);
        dir.writeFile("Lang/CHINESE_SIMPLIFIED.ini", kChinese);
        // A language file with nothing but an empty [strings] section. The menu test expects it
        // not to be offered.
        dir.writeFile("Lang/LITHUANIAN.ini", "[strings]\n");
        dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
        // The custom file sits in the program folder itself, beside Lang. Its label caption must
        // override the one in Lang/ENGLISH.ini, while its form caption must have no effect.
        dir.writeFile("ENGLISH.ini", "[FrmDemo]\nlbName.Caption=Article\nCaption=Custom title ignored\n");
        SetExePath(dir.path());
        // A value inherited from the environment of the test run would otherwise switch on
        // template writing in tests that do not ask for it.
        qunsetenv("TARVIK_LANG_TEMPLATE");
    }
    void TearDown() override {
        // The path is reset while the folder object still exists, as fixture members are destroyed
        // only after TearDown.
        SetExePath({});
        qunsetenv("TARVIK_LANG_TEMPLATE");
    }
};

TEST_F(MultilanguageTest, ActivationAppliesTheLanguageFileToNamedWidgets) {
    TFrmDemo form;
    auto* ml = new TMultilanguage(&form);
    // The section is the class name without its leading T, which is why the files above use
    // [FrmDemo].
    EXPECT_EQ(ml->Section(), "FrmDemo");
    ml->SetActive(true);
    EXPECT_EQ(form.windowTitle(), "Demo");  // the form caption comes from the language file only
    EXPECT_EQ(form.toolTip(), "The demo form");
    EXPECT_EQ(form.mnuExit->text(), "Exit");
    EXPECT_EQ(form.lbName->text(), "Article");  // the custom file wins
    EXPECT_EQ(form.lbName->toolTip(), "The item's name");
    EXPECT_EQ(form.btnOK->text(), "OK");
    EXPECT_EQ(form.chkAll->text(), "");  // a check box without key loses its caption
    EXPECT_EQ(form.cboKind->itemText(0), "First");
    EXPECT_EQ(form.cboKind->currentIndex(), 1);  // the choice survives
    EXPECT_EQ(form.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Code");
    // [FrmDemo] has no key for this column, so the text comes from [strings].
    EXPECT_EQ(form.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), "From strings");
    EXPECT_EQ(form.PageControl1->tabText(0), "General");
    EXPECT_EQ(form.frameLabel->text(), "From");
}

// Activates in English, then switches to Chinese through the menu and checks that the same widgets
// are given new texts.
TEST_F(MultilanguageTest, ChoosingALanguageInTheMenuReappliesTheTexts) {
    TFrmDemo form;
    auto* ml = new TMultilanguage(&form);
    ml->SetShowLanguageMenu(true);
    int changes = 0;
    // Connected before activation so that the first application of the texts is counted too.
    QObject::connect(ml, &TMultilanguage::OnLanguageChange, [&] { ++changes; });
    ml->SetActive(true);
    auto* menu = form.menuBar()->findChild<QMenu*>("LanguageMenu");
    ASSERT_NE(menu, nullptr);
    QStringList offered, shown;
    for (QAction* a : menu->actions()) {
        offered << a->objectName();
        shown << a->text();
    }
    // Three language files exist but two are offered, LITHUANIAN being left out. The order also
    // fixes the indexes used below: 0 is Chinese, 1 is English.
    EXPECT_EQ(offered, (QStringList{"CHINESE_SIMPLIFIED", "ENGLISH"}));
    // Each language by its own name, not by its file's.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("简体中文"), "English"}));
    EXPECT_TRUE(menu->actions().at(1)->isChecked());

    // The results are checked straight after the trigger, without running the event loop, so the
    // change has to be complete when trigger returns.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(GetLanguageName(), "CHINESE_SIMPLIFIED");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("演示窗体"));
    EXPECT_EQ(form.lbName->text(), QStringLiteral("品名"));
    EXPECT_EQ(form.chkAll->text(), QStringLiteral("所有"));
    EXPECT_EQ(form.PageControl1->tabText(0), QStringLiteral("常规"));
    EXPECT_EQ(menu->title(), QStringLiteral("语言"));
    // One signal for the activation and one for the menu choice.
    EXPECT_EQ(changes, 2);
}

TEST_F(MultilanguageTest, AFormWithoutSectionKeepsItsBuiltInTexts) {
    // Only the custom file still has a [FrmDemo] section, with Article for lbName. The label must
    // keep its built-in text all the same, so a section in the custom file alone is not enough.
    dir.writeFile("Lang/ENGLISH.ini", "[strings]\n");
    TFrmDemo form;
    auto* ml = new TMultilanguage(&form);
    int changes = 0;
    QObject::connect(ml, &TMultilanguage::OnLanguageChange, [&] { ++changes; });
    ml->SetActive(true);
    EXPECT_EQ(form.lbName->text(), QStringLiteral("名称"));
    EXPECT_EQ(form.chkAll->text(), QStringLiteral("全部"));
    // No texts were applied, so no change is announced even though the component is active.
    EXPECT_EQ(changes, 0);
}

TEST_F(MultilanguageTest, AnEditShowsItsHintInTheStatusBarWhenEntered) {
    TFrmDemo form;
    (new TMultilanguage(&form))->SetActive(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A real click gives the edit the focus, which is what brings its hint to the status bar. The
    // window has to be exposed first.
    QTest::mouseClick(form.edtKeyWord, Qt::LeftButton);
    EXPECT_EQ(form.statusBar()->currentMessage(), "Type a keyword");
}

TEST_F(MultilanguageTest, TheTemplateGeneratorAddsOnlyMissingKeys) {
    // Must be set before activation. Together with SetAutoGenIniFile it allows the language file
    // to be extended.
    qputenv("TARVIK_LANG_TEMPLATE", "1");
    {
        TFrmDemo form;
        auto* ml = new TMultilanguage(&form);
        ml->SetAutoGenIniFile(true);
        ml->SetActive(true);
    }
    const QString file = dir.file("Lang/ENGLISH.ini");
    const QByteArray written = dir.readFile("Lang/ENGLISH.ini");
    EXPECT_TRUE(written.contains("lbName.Caption=Name\n"));          // translation kept
    // The built-in caption is written, although activation without a key empties the check box, as
    // the first test shows.
    EXPECT_TRUE(written.contains("chkAll.Caption=" + QStringLiteral("全部").toUtf8()));
    EXPECT_TRUE(written.contains("N1.Caption=" + QStringLiteral("文件").toUtf8()));
    // The key already exists in [strings] with another text. It still counts as missing for the
    // form and is added with the built-in header.
    EXPECT_TRUE(written.contains("DBGrid1.Columns[1].Title.Caption=" + QStringLiteral("名称").toUtf8()));
    EXPECT_TRUE(written.contains("FrameDate.lbFrom.Hint="));
    // An existing key must not be added a second time.
    EXPECT_EQ(written.count("lbName.Caption="), 1);

    // The same form again: nothing to add, the file is not rewritten.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    {
        // The file time is moved back one hour, so that any rewrite would stand out clearly. QFile
        // can set a time only while the file is open.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(before, QFileDevice::FileModificationTime);
    }
    {
        TFrmDemo form;
        auto* ml = new TMultilanguage(&form);
        ml->SetAutoGenIniFile(true);
        ml->SetActive(true);
    }
    EXPECT_EQ(QFileInfo(file).lastModified(), before);
    EXPECT_EQ(dir.readFile("Lang/ENGLISH.ini"), written);
}

// The component's own switch is on but the environment variable is unset. FRENCH has no file yet,
// so its mere existence afterwards would reveal a write.
TEST_F(MultilanguageTest, WithoutTheTemplateSettingNothingIsWritten) {
    dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=FRENCH\n");
    TFrmDemo form;
    auto* ml = new TMultilanguage(&form);
    ml->SetAutoGenIniFile(true);
    ml->SetActive(true);
    EXPECT_FALSE(QFileInfo::exists(dir.file("Lang/FRENCH.ini")));
}

// Blanks separate items just as commas do unless the item is quoted, and a doubled quote inside
// quotes stands for one. A trailing comma yields an empty last item, whereas an empty text yields
// no items.
TEST(CommaText, ListsReadAndWriteAsTheFilesHoldThem) {
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"\"does not\",x", {"does not", "x"}},
        {"a b", {"a", "b"}},
        {"a,", {"a", ""}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FromCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
    // Writing quotes only the items that need it: a stays bare, the item with a blank is quoted,
    // and x"y becomes "x""y".
    EXPECT_EQ(ToCommaText({"a", "does not", "x\"y"}), "a,\"does not\",\"x\"\"y\"");
}

} // namespace

#include "MultilanguageTest.moc"
