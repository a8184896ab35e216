// The interface settings dialog on a test form with a line grid (its titles under a language
// key), a head of three fields and two actions, opened by the form's settings button.

#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpGridInplaceEdit.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WindowShot.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QToolButton>
#include "foundation/controls/TRadioGroup.h"
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The form the dialog works on: a head panel with three fields, a grid of five columns and two
// actions. Object names are set because the layout file uses them in its keys, as in
// actPrint.ShortCut.
class TFrmColumnsProbe : public TBaseForm {
    Q_OBJECT
public:
    explicit TFrmColumnsProbe(bool AMaskPrice = false) {
        auto* layout = new QVBoxLayout(this);
        PanelHead = new TFlowPanel(this);
        PanelHead->setObjectName("PanelHead");
        const struct {
            const char* name;
            const char* caption;
            // A tag of 1 marks a field whose visibility the form decides itself; here that is the
            // date.
            int tag;
        } fields[] = {{"PanelCode", "Code", 0}, {"PanelDate", "Date", 1}, {"PanelMemo", "Memo", 0}};
        for (const auto& f : fields) {
            auto* panel = new QWidget(PanelHead);
            panel->setObjectName(f.name);
            auto* row = new QHBoxLayout(panel);
            row->addWidget(new QLabel(f.caption, panel));
            row->addWidget(new QLineEdit(panel));
            SetTag(panel, f.tag);
            // The order of adding gives the places 0, 1 and 2, which the head field test later
            // rearranges.
            PanelHead->AddControl(panel);
        }
        layout->addWidget(PanelHead);
        sgDetail = new TImpStringgrid(this);
        sgDetail->setObjectName("sgDetail");
        // The same key is used for the titles read below; the dialog stores renamed titles under
        // it, so any later grid with this key picks them up.
        sgDetail->SGColumnCommaTextIdent = "probecolumn";
        sgDetail->SetColCount(5);
        sgDetail->SetRowCount(3);
        sgDetail->SetOptions(TImpStringgrid::goEditing | TImpStringgrid::goTabs);
        sgDetail->InitGrid(LangColumnTitles("probecolumn", 5), {}, {});
        for (int i = 0; i < 5; ++i) sgDetail->SetColWidths(i, 80);
        // The digits 12 are what the mask test looks for in the displayed text of this cell.
        sgDetail->SetCells(3, 1, "12.50");
        // Read-only by design, in contrast to a column that became read-only through being hidden;
        // the dialog must keep this one.
        sgDetail->SetColumnReadOnly({4}, true);
        if (AMaskPrice) sgDetail->HideMoneyColumn({3});
        layout->addWidget(sgDetail);
        sbtnColumnProperty = new QPushButton("Settings", this);
        sbtnColumnProperty->setObjectName("sbtnColumnProperty");
        layout->addWidget(sbtnColumnProperty);
        // The call blocks while the dialog is open, which is why the tests work the dialog from a
        // timer.
        connect(sbtnColumnProperty, &QPushButton::clicked, this, [this] { ShowColumnPropertyDialog(sgDetail, PanelHead); });
        actSave = new QAction("Save", this);
        actSave->setObjectName("actSave");
        // Save starts with a shortcut and Print with none, so a test can tell a kept shortcut from
        // a new one.
        actSave->setShortcut(QKeySequence("F2"));
        actPrint = new QAction("Print", this);
        actPrint->setObjectName("actPrint");
        resize(700, 400);
        FormCreate();
    }
    TFlowPanel* PanelHead;
    TImpStringgrid* sgDetail;
    QPushButton* sbtnColumnProperty;
    QAction *actSave, *actPrint;
};

namespace {

// Runs each test once for each language named at the end, with a program folder whose language
// files it writes itself.
class ColumnProperty : public ::testing::TestWithParam<const char*> {
protected:
    tarvik::test::TempProgramDir dir;
    std::unique_ptr<TFrmColumnsProbe> form;

    void SetUp() override {
        // The parameter is both the language chosen in Lang.ini and the name of the file that
        // holds its texts.
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(GetParam()).toUtf8());
        SetExePath(dir.path());
        TMemIniFile lang(dir.file(QStringLiteral("Lang/%1.ini").arg(GetParam())));
        lang.WriteString("strings", "probecolumn", "No.,Code,Name,\"Unit price\",Amount");
        // The titles must be on disk before the strings are invalidated, so that the next lookup
        // reads them from this folder and not from an earlier test's cache.
        lang.UpdateFile();
        InvalidateLanguageStrings();
    }
    void TearDown() override {
        // The form goes first, while the program path still points to the test's folder; the
        // strings are dropped last so that the next test does not see these titles.
        form.reset();
        SetExePath(QString());
        InvalidateLanguageStrings();
    }
    TFrmColumnsProbe& Open(bool AMaskPrice = false) {
        form = std::make_unique<TFrmColumnsProbe>(AMaskPrice);
        form->show();
        // An expectation and not an assertion, because a fatal one can stand only in a function
        // that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    // Clicks the settings button; `act` works the dialog once it shows.
    void Settings(const std::function<void(TFrmColumnProperty&)>& act) {
        bool acted = false;
        // Queued before the click, since the click does not return until the dialog closes. The
        // timer runs in the dialog's own event loop and looks for the visible dialog up to 300
        // times, 10 ms apart, so about three seconds.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 300 && !acted; ++i) {
                if (auto* d = qobject_cast<TFrmColumnProperty*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                    acted = true;
                    act(*d);
                    // If act leaves the dialog open, it is cancelled here; otherwise the click
                    // below would not return.
                    if (d->isVisible()) d->reject();
                    return;
                }
                QTest::qWait(10);
            }
        });
        QTest::mouseClick(form->sbtnColumnProperty, Qt::LeftButton);
        EXPECT_TRUE(acted);
    }
    static void ClickItem(QListWidget* AList, int ARow) {
        QListWidgetItem* item = AList->item(ARow);
        // The item's rectangle is relative to the viewport, so a row scrolled out of sight must be
        // brought in before the click.
        AList->scrollToItem(item);
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, {}, AList->visualItemRect(item).center());
    }
    static void ToggleItem(QListWidget* AList, int ARow) {
        // The click makes the row current, and the space key then flips the check mark of the
        // current row.
        ClickItem(AList, ARow);
        QTest::keyClick(AList, Qt::Key_Space);
    }
    static void TypeTitle(TFrmColumnProperty& d, const QString& AText) {
        d.lbeColumnTitle->setFocus();
        // With the old title selected, the typed text replaces it and is not added to it; Return
        // then confirms it.
        d.lbeColumnTitle->selectAll();
        QTest::keyClicks(d.lbeColumnTitle, AText);
        QTest::keyClick(d.lbeColumnTitle, Qt::Key_Return);
    }
    static void Ok(TFrmColumnProperty& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }
    QString Layout(const QString& key) const {
        return TMemIniFile(dir.file("ColWidth.ini")).ReadString("FrmColumnsProbe", key, "<none>");
    }
};

// A renamed title goes under the grid's key as a list of quoted captions; every grid built
// later with that key shows it, quotes and blanks included.
TEST_P(ColumnProperty, RenamedLineGridTitlesAreKeptForEveryLaterGrid) {
    Open();
    Settings([&](TFrmColumnProperty& d) {
        EXPECT_TRUE(d.GroupBoxColumns->isVisibleTo(&d));
        EXPECT_TRUE(d.GroupBoxUI->isVisibleTo(&d));
        EXPECT_TRUE(d.lbeRowHeight->isVisibleTo(&d));
        ASSERT_EQ(d.CheckListBoxColumns->count(), 5);
        ClickItem(d.CheckListBoxColumns, 1);
        // Quotes and a comma test the list format: stored, the title becomes "Part ""A"", main",
        // with the inner quotes doubled and the comma kept inside the outer ones.
        TypeTitle(d, "Part \"A\", main");
        ClickItem(d.CheckListBoxColumns, 3);
        EXPECT_EQ(d.lbeColumnTitle->text(), "Unit price");
        TypeTitle(d, " Net  price ");
        EXPECT_EQ(d.CheckListBoxColumns->item(3)->text(), " Net  price ");
        tarvik::test::SaveWindowShot(&d, QStringLiteral("FrmColumnProperty_") + GetParam());
        Ok(d);
    });
    EXPECT_EQ(form->sgDetail->Columns()->Items(1)->Title()->Caption(), "Part \"A\", main");
    const QString stored =
        TMemIniFile(GetCustomLanguageFileName()).ReadString("strings", "probecolumn", QString());
    EXPECT_EQ(stored.toStdString(), R"("No.","Part ""A"", main","Name"," Net  price ","Amount")");
    QFile custom(GetCustomLanguageFileName());
    ASSERT_TRUE(custom.open(QIODevice::ReadOnly));
    // The file begins with the UTF-8 byte order mark, directly followed by the section.
    EXPECT_TRUE(custom.readAll().startsWith("\xEF\xBB\xBF[strings]"));

    // Not shown, because the constructor already reads the titles through LangColumnTitles.
    TFrmColumnsProbe later;
    QStringList titles;
    for (int i = 0; i < 5; ++i) titles << later.sgDetail->Columns()->Items(i)->Title()->Caption();
    EXPECT_EQ(titles.join('|').toStdString(), "No.|Part \"A\", main|Name| Net  price |Amount");

    // Restoring the default shows the language file's own title.
    Settings([&](TFrmColumnProperty& d) {
        ClickItem(d.CheckListBoxColumns, 3);
        // Two renames back the caption was "Unit price" in the language file, and that text
        // returns. The dialog is left open here, so Settings cancels it.
        QTest::mouseClick(d.btnDefaultColumnTitle, Qt::LeftButton);
        EXPECT_EQ(d.lbeColumnTitle->text(), "Unit price");
    });
}

// The shortcut given on the second page is the action's at once and stays in the layout
// when the form closes; OK applies it even when no layout changed, Cancel applies nothing.
TEST_P(ColumnProperty, AShortcutIsAppliedOnOKAndKeptWhenTheFormCloses) {
    Open();
    const auto giveCtrlQ = [](TFrmColumnProperty& d) {
        // The shortcuts are on the second page, which must be in front before its grid can take
        // the focus.
        QTest::mouseClick(d.PageControl1->tabBar(), Qt::LeftButton, {}, d.PageControl1->tabBar()->tabRect(1).center());
        ASSERT_EQ(d.sgHotKeys->Cells(0, 1), "Save");
        EXPECT_EQ(d.sgHotKeys->Cells(1, 1), "F2");
        ASSERT_EQ(d.sgHotKeys->Cells(0, 2), "Print");
        // Q is the seventeenth letter, so place 17 means that one entry stands before Ctrl+A.
        EXPECT_EQ(d.sgHotKeys->Columns()->Items(1)->PickList().value(17), "Ctrl+Q");
        d.sgHotKeys->setFocus();
        d.sgHotKeys->MoveTo(1, 2);
        d.sgHotKeys->SetEditorMode(true);
        // Lets the cell editor open and take the focus, since the keys go to whichever widget has
        // it.
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), "Ctrl+Q");
        // Tab leaves the cell and so hands the typed text over to the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.sgHotKeys->Cells(1, 2), "Ctrl+Q");
    };
    Settings([&](TFrmColumnProperty& d) {
        giveCtrlQ(d);
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    });
    EXPECT_TRUE(form->actPrint->shortcut().isEmpty());
    // After Cancel the action has neither the shortcut nor a changed tag.
    EXPECT_EQ(GetTag(form->actPrint), 0);
    Settings([&](TFrmColumnProperty& d) {
        giveCtrlQ(d);
        // A new shortcut does not count as a layout change, so OK has to apply it without relying
        // on Dirty.
        EXPECT_FALSE(d.Dirty());
        Ok(d);
    });
    EXPECT_EQ(form->actPrint->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(form->actSave->shortcut(), QKeySequence("F2"));
    form->close();
    EXPECT_EQ(Layout("actPrint.ShortCut"), "Ctrl+Q");
    // Save kept its F2 and gets no entry; just the action that was given a new shortcut is stored.
    EXPECT_EQ(Layout("actSave.ShortCut"), "<none>");
}

// Selecting a hidden column gives it a width to be seen at; ticked, it shows at that width
// and can be edited again.
TEST_P(ColumnProperty, AHiddenColumnSelectedShowsAtAHundred) {
    Open();
    form->sgDetail->SetColWidths(2, -1);
    // Set by hand to the state a restored hidden column has, so that ticking it must lift the lock
    // again.
    form->sgDetail->Columns()->Items(2)->SetReadOnly(true);
    Settings([&](TFrmColumnProperty& d) {
        EXPECT_FALSE(d.CheckListBoxColumns->item(2)->checkState() == Qt::Checked);
        ClickItem(d.CheckListBoxColumns, 2);
        // Merely selecting the hidden column raises its width from -1 to 100, and that alone makes
        // the dialog dirty, before the column is ticked.
        EXPECT_EQ(d.lbeColumnWidth->value(), 100);
        EXPECT_TRUE(d.Dirty());
        QTest::keyClick(d.CheckListBoxColumns, Qt::Key_Space);
        EXPECT_TRUE(d.SaveColumns()[2].Visible);
        Ok(d);
    });
    EXPECT_EQ(form->sgDetail->ColWidths(2), 100);
    EXPECT_FALSE(form->sgDetail->Columns()->Items(2)->ReadOnly());
    // The amount column is read-only by design and stays so.
    EXPECT_TRUE(form->sgDetail->Columns()->Items(4)->ReadOnly());
}

// A price column masked for the operator stays masked whatever the dialog sets.
TEST_P(ColumnProperty, AMaskedPriceColumnStaysMaskedAndReadOnly) {
    Open(true);
    const TGridFont before = form->sgDetail->Columns()->Items(3)->Font();
    Settings([&](TFrmColumnProperty& d) {
        // Stands in for the font dialog: it changes the font it is given and returns true as if
        // the operator had accepted.
        d.OnChooseFont = [](TGridFont& f) {
            f.Color = Qt::red;
            f.Font.setBold(true);
            return true;
        };
        // Red and bold go to all columns at once; column 1 takes the red, while the masked column
        // 3 must keep its colour.
        QTest::mouseClick(d.btnDataFontALL, Qt::LeftButton);
        ClickItem(d.CheckListBoxColumns, 3);
        // On the button's mark, where an operator clicks whatever the length of its text.
        QAbstractButton* centre = d.RBColumnDataAlign->Button(2);
        QTest::mouseClick(centre, Qt::LeftButton, {}, QPoint(8, centre->height() / 2));
        Ok(d);
    });
    TImpColumn* price = form->sgDetail->Columns()->Items(3);
    EXPECT_TRUE(price->Masked());
    EXPECT_TRUE(price->ReadOnly());
    EXPECT_EQ(price->PasswordChar(), QLatin1Char('*'));
    EXPECT_EQ(price->Font().Color, before.Color);
    // The alignment is taken over even for a masked column, since it reveals nothing; the font
    // colour, the mask and the lock stay.
    EXPECT_EQ(price->Alignment(), taCenter);
    EXPECT_EQ(form->sgDetail->GetDisplayValue(3, 1).contains("12"), false);
    EXPECT_EQ(form->sgDetail->Columns()->Items(1)->Font().Color, QColor(Qt::red));
}

// Head fields: a hidden one goes, one the form shows itself (tag) keeps its visibility, and
// both take their new places.
TEST_P(ColumnProperty, HeadFieldsTakeVisibilityAndPlaceButATaggedOneKeepsItsVisibility) {
    Open();
    Settings([&](TFrmColumnProperty& d) {
        ASSERT_EQ(d.CheckListBoxUI->count(), 3);
        EXPECT_EQ(d.CheckListBoxUI->item(1)->text(), "Date");
        // Code and Date are both unticked. Memo then moves up twice, from 2 to 0, which gives the
        // order Memo, Code, Date; the selection moves along with it.
        ToggleItem(d.CheckListBoxUI, 0);
        ToggleItem(d.CheckListBoxUI, 1);
        ClickItem(d.CheckListBoxUI, 2);
        QTest::mouseClick(d.sbtnUpUI, Qt::LeftButton);
        QTest::mouseClick(d.sbtnUpUI, Qt::LeftButton);
        EXPECT_EQ(d.CheckListBoxUI->currentRow(), 0);
        Ok(d);
    });
    QWidget* code = form->findChild<QWidget*>("PanelCode");
    QWidget* date = form->findChild<QWidget*>("PanelDate");
    QWidget* memo = form->findChild<QWidget*>("PanelMemo");
    // isHidden asks for the field's own state and does not depend on whether the form is on
    // screen.
    EXPECT_TRUE(code->isHidden());
    // Date was unticked as well, but its tag of 1 keeps it shown; its place still changes to 2.
    EXPECT_FALSE(date->isHidden());
    EXPECT_EQ(form->PanelHead->ControlIndex(memo), 0);
    EXPECT_EQ(form->PanelHead->ControlIndex(code), 1);
    EXPECT_EQ(form->PanelHead->ControlIndex(date), 2);
}

// One language with Chinese texts and one with English, so that the dialog is worked with captions
// of different length.
INSTANTIATE_TEST_SUITE_P(Languages, ColumnProperty, ::testing::Values("CHINESE_SIMPLIFIED", "ENGLISH"));

// A text to read, whether it names a key, and the key in Qt's portable spelling, which is empty
// for an unknown one.
struct TShortCutCase {
    const char* text;
    bool known;
    const char* portable;
};

TEST(ColumnPropertyShortCuts, EveryOfferedTextNamesItsKeyAndReadsBack) {
    for (const QString& text : TFrmColumnProperty::HotKeyTexts()) {
        QKeySequence key;
        ASSERT_TRUE(TFrmColumnProperty::TextToShortCut(text, key)) << text.toStdString();
        EXPECT_EQ(TFrmColumnProperty::ShortCutToText(key), text);
        // An empty key is right for the empty entry and for no other, so a text that fails to name
        // a key cannot slip through.
        EXPECT_EQ(key.isEmpty(), text.isEmpty()) << text.toStdString();
    }
    // The sum is 109 entries; a text added to or taken from the list has to be counted here too.
    EXPECT_EQ(TFrmColumnProperty::HotKeyTexts().size(), 1 + 26 + 26 + 48 + 8);
    const TShortCutCase cases[] = {{"Shift+Ctrl+F1", true, "Ctrl+Shift+F1"}, {"Alt+BkSp", true, "Alt+Backspace"},
                                   {"Ctrl+Ins", true, "Ctrl+Ins"},           {"Hyper+Q", false, ""},
                                   {"Ctrl+Nothing", false, ""}};
    for (const TShortCutCase& c : cases) {
        // A new key for each case, so that an unknown text is seen to leave it empty and no
        // earlier result remains. "Shift+Ctrl+F1" comes back as "Ctrl+Shift+F1", as Qt puts the
        // modifiers in an order of its own.
        QKeySequence key;
        EXPECT_EQ(TFrmColumnProperty::TextToShortCut(c.text, key), c.known) << c.text;
        EXPECT_EQ(key.toString(QKeySequence::PortableText).toStdString(), c.portable) << c.text;
    }
}

} // namespace

#include "ColumnPropertyTest.moc"
