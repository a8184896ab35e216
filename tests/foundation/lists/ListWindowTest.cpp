// A list window over the private server: statement, display, filters, sorting and totals,
// driven by real key and mouse events.

#include "ListWindowFixture.h"

#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TImageList.h"
#include "foundation/lists/TFrmSearch.h"
#include "foundation/lists/TfrmSort.h"
#include "platform/ini/TMemIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace list_window_test {

namespace {

// The default of -100 tells a key that was not written from a stored -1, which the sort settings
// use for no sorting.
int Ini(const QString& file, const QString& key) {
    return TMemIniFile(file).ReadInteger(QStringLiteral("GoodsList"), key, -100);
}

// Takes the visual position of a column and turns it into the logical index that the header's
// geometry calls expect. The click lands in the middle of the section, away from the edges where a
// header resizes instead of sorting.
void ClickTitle(TDBGridH* grid, int column) {
    QHeaderView* h = grid->horizontalHeader();
    const int logical = h->logicalIndex(column);
    const QPoint p(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

} // namespace

// Slots 1 and 3 are filled and the ones between and before them left empty, so the join must skip
// empty slots without a stray "and". PartNumber is the primary key, which lets the grouped
// statement select the other columns. B001 drops out with quantity 0, and the rest come back in
// descending order.
TEST_F(ListWindow, StatementJoinsBaseSlotsGroupHavingAndOrderAndRunsOnTheServer) {
    auto& w = Open();
    w.Conditions[1] = "SaleQty>0";
    w.Conditions[3] = "Amount>1";
    w.GroupStr = "group by PartNumber";
    w.HavingStr = "having sum(Amount)>0";
    w.OrderStr = "order by PartNumber desc";
    EXPECT_EQ(w.BuildSQL(), "select PartNumber, Name, SalePrice, SaleQty, Amount from wz  where SaleQty>0 and "
                            "Amount>1 group by PartNumber having sum(Amount)>0 order by PartNumber desc");
    w.DoSearch();
    EXPECT_EQ(Codes(), QStringList({"B002", "A002", "A001"}));
    EXPECT_EQ(w.DBGrid1->Columns(2)->TitleCaption(), "Price");
}

// Quantities take three decimals and prices two, from the globals set in SetUp. The third row,
// B001, has quantity 0 and shows an empty text.
TEST_F(ListWindow, FieldsShowEmptyZerosAndTheirDecimals) {
    auto& w = Open();
    w.DoSearch();
    auto* ds = w.DataSource1();
    ds->First();
    EXPECT_EQ(ds->FieldByName("SaleQty").DisplayText(), "8.000");
    EXPECT_EQ(ds->FieldByName("SalePrice").DisplayText(), "12.50");
    ds->Next();
    ds->Next();
    EXPECT_EQ(ds->FieldByName("SaleQty").DisplayText(), "");
    // The name contains both Qty and Price; the quantity's three decimals win over the price's
    // two.
    EXPECT_EQ(w.GetFieldDecimals("SaleQtyPrice"), 3);
    EXPECT_EQ(w.GetFieldDecimals("exchangerate"), FormatExchangeRateFloat);
    ASSERT_NE(w.PartNumberField, nullptr);
    ds->First();
    ds->Edit();
    // A value edited in the data set goes through the same formatting as a loaded one, with a
    // thousands separator: 1234.5 becomes 1,234.500.
    ds->FieldByName("SaleQty").SetAsFloat(1234.5);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("SaleQty").DisplayText(), "1,234.500");
}

// The letters bj are the pinyin initials of 北京, the start of A001's name, so one row stays and the
// totals caption counts 1.
TEST_F(ListWindow, TypedKeywordFiltersByPinyinInitialsAndTheStripClearsIt) {
    auto& w = Open();
    w.DoSearch();
    QTest::keyClicks(w.edtKeyWord->lineEdit(), "bj");
    QTest::keyClick(w.edtKeyWord->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"A001"}));
    EXPECT_TRUE(w.PanelSearchResultDesc->isVisible());
    EXPECT_TRUE(w.PanelSearchResultDesc->text().contains("bj"));
    EXPECT_EQ(w.sgTotal->Cells(0, 0), "Total(1)");

    w.edtKeyWord->lineEdit()->clear();
    // Two words with a double space between them: A002 holds O'Neil in another letter case and 上海,
    // whose initials are sh. The extra space must not disturb the match, and the quote must not
    // break the filter.
    QTest::keyClicks(w.edtKeyWord->lineEdit(), "o'neil  sh");
    QTest::keyClick(w.edtKeyWord->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Codes(), QStringList({"A002"}));

    // A click on the strip drops the keyword, so the four rows return and the strip hides itself.
    QTest::mouseClick(w.PanelSearchResultDesc, Qt::LeftButton);
    EXPECT_EQ(Codes().size(), 4);
    EXPECT_FALSE(w.PanelSearchResultDesc->isVisible());
}

TEST_F(ListWindow, KeywordRunsAfterTheTypingPauseAndKeepsAHistory) {
    auto& w = Open();
    w.DoSearch();
    w.edtKeyWord->setFocus();
    QTest::keyClicks(w.edtKeyWord->lineEdit(), "widget");
    // Read directly after the last key, before the typing pause is over, so the list must still be
    // unfiltered. The next line then waits up to three seconds for the filter to run by itself.
    EXPECT_EQ(Codes().size(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(Codes(), QStringList({"B001"}), 3000);
    // Leaving the box puts the keyword into its history; the reopened window shows that the
    // history was stored as well.
    w.DBGrid1->setFocus();
    QTRY_COMPARE(w.edtKeyWord->itemText(0), QString("widget"));
    Reopen();
    EXPECT_EQ(window->edtKeyWord->itemText(0), "widget");
}

// 77.7 is the price of B001, but the search sees the masked text and finds nothing. With the
// keyword emptied the four rows are back: the price total stays empty, while the quantities add up
// to 8 + 3 + 0 + 6 = 17.
TEST_F(ListWindow, HiddenAndMaskedColumnsAreNotSearchedAndMaskedTotalsStayEmpty) {
    auto& w = Open();
    w.MaskPrices = true;
    w.DoSearch();
    w.SetKeyWord("77.7");
    w.DoFilter();
    EXPECT_TRUE(Codes().isEmpty());
    w.SetKeyWord("");
    w.DoFilter();
    const int price = w.DBGrid1->ToColIdx("SalePrice");
    const int qty = w.DBGrid1->ToColIdx("SaleQty");
    EXPECT_EQ(w.sgTotal->Cells(price, 0), "");
    EXPECT_EQ(w.sgTotal->Cells(qty, 0), "17.000");
    // A report receives the mask in place of the price, but the unmasked quantity as a number,
    // here 8 from A001.
    EXPECT_EQ(w.ReportFieldValue(w.DataSource1()->FieldByName("SalePrice")).toString(), TBaseDataForm::MaskText);
    EXPECT_EQ(w.ReportFieldValue(w.DataSource1()->FieldByName("SaleQty")).toDouble(), 8.0);

    // A width of -1 hides the column. Widget occurs in the name of B001 and in no other column, so
    // the search must come back empty.
    w.DBGrid1->ToColumn("Name")->SetWidth(-1);
    w.SetKeyWord("widget");
    w.DoFilter();
    EXPECT_TRUE(Codes().isEmpty());
}

TEST_F(ListWindow, AdvancedConditionsFromTheDialogFilterOnPlainValues) {
    auto& w = Open();
    w.DoSearch();
    // Registered before the action is triggered, since the trigger does not return until the
    // dialog closes. The first condition matches A002, the second A001 (8) and B002 (6); joined by
    // Or they leave out just B001.
    WhenModal<TFrmSearch>([](TFrmSearch& d) {
        d.cboFields1->setCurrentIndex(1); // Name
        d.cboOperators1->setCurrentIndex(5); // contains
        QTest::keyClicks(d.EdtExpr1->lineEdit(), "O'Neil");
        d.cboFields2->setCurrentIndex(3); // Quantity
        d.cboOperators2->setCurrentIndex(2); // greater than
        QTest::keyClicks(d.EdtExpr2->lineEdit(), "5");
        QTest::mouseClick(d.rbOr, Qt::LeftButton);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    w.Action_Search->trigger();
    EXPECT_EQ(Codes(), QStringList({"A001", "A002", "B002"}));
    // The description is built from the column captions and operator texts, so it says Quantity
    // and not SaleQty.
    EXPECT_EQ(w.KeyWordEx().Desc, "Name contains O'Neil Or Quantity greater than 5");
    EXPECT_TRUE(w.PanelSearchResultDesc->text().contains("O'Neil"));

    // The dialog remembers the columns and their operators.
    WhenModal<TFrmSearch>([](TFrmSearch& d) {
        // The dialog opened a second time must show the choices of the first, including the typed
        // value at the top of its history.
        EXPECT_EQ(d.cboFields1->currentIndex(), 1);
        EXPECT_EQ(d.cboOperators1->currentIndex(), 5);
        EXPECT_EQ(d.EdtExpr1->itemText(0), "O'Neil");
        QTest::mouseClick(d.btnALL, Qt::LeftButton);
    });
    w.Action_Search->trigger();
    EXPECT_EQ(Codes().size(), 3); // All clears only the keyword
}

// Every text of the search dialog is the chosen language's, as the list window opens it.
TEST_F(ListWindow, SearchDialogSpeaksTheChosenLanguage) {
    auto& w = Open();
    w.DoSearch();
    QStringList seen;
    // The first nine entries have a fixed order that is compared below; the visible buttons added
    // after them are checked for their script alone. A missing tab widget adds an empty text,
    // which fails the comparison instead of crashing.
    WhenModal<TFrmSearch>([&seen](TFrmSearch& d) {
        auto* pages = d.findChild<QTabWidget*>();
        seen << d.windowTitle() << (pages ? pages->tabText(0) : QString()) << d.rbAnd->text() << d.rbOr->text()
             << d.chkCaseSensitive->text() << d.chkSearchHidden->text() << d.BitBtn1->text() << d.btnALL->text()
             << d.BitBtn2->text();
        for (const QWidget* c : d.findChildren<QWidget*>())
            if (const auto* b = qobject_cast<const QAbstractButton*>(c); b && b->isVisible()) seen << b->text();
        // Escape closes the dialog, so the trigger below can return.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    w.Action_Search->trigger();
    ASSERT_GE(seen.size(), 9);
    EXPECT_EQ(seen.mid(0, 9), QStringList({"Search", "Conditions", "And", "Or", "Match case", "Include hidden columns",
                                           "&Search", "A&ll", "Cancel (ES&C)"}));
    // The range spans the CJK ideographs, so a text left in Chinese fails here and is printed.
    for (const QString& text : seen)
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; }))
            << text.toStdString();
}

// The extra filter leaves A001 and B002. The initials of 长沙把手 are csbs, which contain sb, while
// those of A001's name do not, so both filters together leave B002.
TEST_F(ListWindow, FilterPairsJoinTheKeyword) {
    auto& w = Open();
    w.Extra1 = true;
    w.DoSearch();
    EXPECT_EQ(Codes(), QStringList({"A001", "B002"}));
    w.SetKeyWord("sb");
    w.DoFilter();
    EXPECT_EQ(Codes(), QStringList({"B002"}));
}

// The variable called name holds the index of the Amount column. Ascending gives 0, 6, 9.75, 100,
// which shows a numeric comparison: as text, 100 would come before 6.
TEST_F(ListWindow, TitleClicksSortUpDownThenOffAndOffComesBackAscending) {
    auto& w = Open();
    w.DoSearch();
    const int name = w.DBGrid1->ToColIdx("Amount");
    ClickTitle(w.DBGrid1, name);
    EXPECT_EQ(Codes(), QStringList({"B001", "B002", "A002", "A001"}));
    ClickTitle(w.DBGrid1, name);
    EXPECT_EQ(Codes(), QStringList({"A001", "A002", "B002", "B001"}));
    EXPECT_EQ(Ini(dir->file("ColWidth.ini"), "OrderIndex"), name);
    // OrderType 1 stands for descending, and OrderIndex is the column's own index.
    EXPECT_EQ(Ini(dir->file("ColWidth.ini"), "OrderType"), 1);
    // The third click turns sorting off: the rows return to the statement's order and both keys
    // are written as -1.
    ClickTitle(w.DBGrid1, name);
    EXPECT_EQ(Codes(), QStringList({"A001", "A002", "B001", "B002"}));
    EXPECT_EQ(Ini(dir->file("ColWidth.ini"), "OrderIndex"), -1);
    EXPECT_EQ(Ini(dir->file("ColWidth.ini"), "OrderType"), -1);

    Reopen();
    // A stored -1 must not leave the direction undefined: the reopened window shows ascending with
    // no field chosen.
    EXPECT_TRUE(window->sbtnasc->isChecked());
    EXPECT_EQ(window->cboFields1->currentIndex(), 0);
    window->DoSearch();
    EXPECT_EQ(Codes(), QStringList({"A001", "A002", "B001", "B002"}));
}

// The dialog offers captions while SortItems holds field names, so Code comes back as PartNumber.
// The unused third level stays in the list as an empty string.
TEST_F(ListWindow, ThreeLevelSortIsStoredAndTheSortBoxKeepsTheLowerLevels) {
    auto& w = Open();
    w.DoSearch();
    WhenModal<TfrmSort>([](TfrmSort& d) {
        d.cboFields(0)->setCurrentIndex(d.cboFields(0)->findText("Amount"));
        QTest::mouseClick(d.rbDesc(0), Qt::LeftButton);
        d.cboFields(1)->setCurrentIndex(d.cboFields(1)->findText("Code"));
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnMoreSort, Qt::LeftButton);
    EXPECT_EQ(w.SortItems(), QStringList({"Amount DESC", "PartNumber ASC", ""}));
    EXPECT_EQ(Codes(), QStringList({"A001", "A002", "B002", "B001"}));
    EXPECT_TRUE(w.sbtndesc->isChecked());

    // Choosing another field in the sort box keeps the direction and sorts by that one level for
    // now. The stored second level is left alone, so after reopening PartNumber ASC stands behind
    // the new first level.
    w.cboFields1->setCurrentIndex(w.cboFields1->findText("Name"));
    EXPECT_EQ(w.SortItems(), QStringList({"Name DESC"}));
    Reopen();
    EXPECT_EQ(window->SortItems(), QStringList({"Name DESC", "PartNumber ASC", ""}));
    EXPECT_TRUE(window->sbtndesc->isChecked());
}

TEST_F(ListWindow, StoredSortBeyondTheColumnsIsIgnored) {
    // Written before Open, because the window reads its stored sort while opening. Index 40 lies
    // far beyond the five columns, so three empty levels are expected.
    dir->writeFile("ColWidth.ini", "[GoodsList]\nOrderIndex=40\nOrderType=0\n");
    auto& w = Open();
    EXPECT_EQ(w.cboFields1->currentIndex(), 0);
    EXPECT_EQ(w.SortItems(), QStringList({"", "", ""}));
}

// The long name of B002 must widen its column beyond the declared 120 pixels, with 400 as the
// ceiling, while the short quantities keep their 80. The width changes some time after the search,
// so the test waits for it and then for the totals row to follow.
TEST_F(ListWindow, ColumnsGrowToLongValuesUpToFourHundredPixels) {
    auto& w = Open();
    w.DBGrid1->SetAutoColumnWidth(true);
    w.DoSearch();
    QTRY_VERIFY(w.DBGrid1->ToColumn("Name")->Width() > 120);
    EXPECT_LE(w.DBGrid1->ToColumn("Name")->Width(), 400);
    EXPECT_EQ(w.DBGrid1->ToColumn("SaleQty")->Width(), 80);
    QTRY_COMPARE(w.sgTotal->ColWidths(1), w.DBGrid1->ToColumn("Name")->Width());
}

TEST_F(ListWindow, TotalsButtonHidesTheRowAndIsRemembered) {
    auto& w = Open();
    w.DoSearch();
    EXPECT_TRUE(w.sgTotal->isVisible());
    QTest::mouseClick(w.sbtnTotal, Qt::LeftButton);
    EXPECT_FALSE(w.sgTotal->isVisible());
    // The choice is written by the click itself, before the window closes.
    EXPECT_EQ(Ini(dir->file("ColWidth.ini"), "AutoTotal"), 0);
    Reopen();
    EXPECT_FALSE(window->sgTotal->isVisible());
}

TEST_F(ListWindow, EmptyFilterResultTotalsZeroRows) {
    auto& w = Open();
    w.DoSearch();
    w.SetKeyWord("nothing-like-this");
    w.DoFilter();
    // With no rows left the count reads 0, and the Amount total in column 4 is empty and not 0.00,
    // like a zero in a field.
    EXPECT_EQ(w.sgTotal->Cells(0, 0), "Total(0)");
    EXPECT_EQ(w.sgTotal->Cells(4, 0), "");
}

namespace {

// Loads the four amounts and supplies the derived figures as constant zeros. Values in those
// totals cells therefore have to come from ShowTotals, which gets the field names to combine and a
// period of 30 days.
class TTurnoverList : public TGoodsList {
public:
    using TGoodsList::TGoodsList;
    QString GetBaseSQLStr() override {
        return "select PartNumber, FirstAmount, FinalAmount, SaleAmount, OutAmount, 0.0 AvgStock, 0.0 TurnTimes, "
               "0.0 TurnDays, 0.0 ProfitRate from wz";
    }
    std::vector<TListColumn> ListColumns() const override { return {}; }
    void RefreshTotals() override {
        ShowTotals({"PartNumber"}, {"FirstAmount", "FinalAmount", "SaleAmount", "OutAmount"}, "ProfitRate",
                   "SaleAmount", "FinalAmount", "AvgStock", "TurnTimes", "TurnDays", "FirstAmount", "FinalAmount",
                   "SaleAmount", "OutAmount", 30);
    }
};

} // namespace

TEST_F(ListWindow, TurnoverFiguresFromTheSums) {
    TTurnoverList w;
    // This window lives on the stack, so Qt must not delete it on close. It is gone before
    // TearDown frees the data module.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.DoSearch();
    const auto cell = [&](const char* f) { return w.sgTotal->Cells(w.DBGrid1->ToColIdx(f), 0); };
    EXPECT_EQ(cell("FirstAmount"), "1,000.00");
    EXPECT_EQ(cell("AvgStock"), "2,000.00");
    EXPECT_EQ(cell("TurnTimes"), "2.00");
    EXPECT_EQ(cell("TurnDays"), "15.00");
    EXPECT_EQ(cell("ProfitRate"), "133.33");
}


TEST_F(ListWindow, TheGridBandButtonsCarryTheirGlyphsAndKeepTheirCaptionsAsHints) {
    TGoodsList& w = Open();
    const std::pair<QToolButton*, const char*> glyphs[] = {
        {w.sbtnasc, "Asc"}, {w.sbtndesc, "Desc"}, {w.sbtnTotal, "Sum"}, {w.sbtnColumnProperty, "ColumnProperties"}};
    for (const auto& [button, name] : glyphs) {
        // Compares the drawn pixels, so a button with a missing or swapped glyph fails under its
        // name.
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), LoadResourceBitmap(name)->toImage()) << name;
        EXPECT_EQ(button->toolTip(), button->text()) << name;
    }
}

// A list wider than its window (a long name column) scrolled to its last column with the keyboard: the totals row
// goes with it, each total under its own column.
TEST_F(ListWindow, TheTotalsRowScrollsWithTheColumns) {
    auto& w = Open();
    w.DoSearch();
    TDBGridH* g = w.DBGrid1;
    // Three columns of 700 pixels exceed the 900 pixel window, which forces the grid to scroll.
    for (const char* f : {"Name", "SalePrice", "SaleQty"}) g->ToColumn(f)->SetWidth(700);
    QApplication::processEvents();
    ASSERT_GT(g->horizontalHeader()->length(), g->viewport()->width()) << "the columns must be wider than the window";
    g->setFocus();
    for (const char* f : {"SalePrice", "SaleQty"}) {
        while (g->currentIndex().column() != g->ToColumn(f)->Logical()) QTest::keyClick(g, Qt::Key_Right);
        QApplication::processEvents();
        ASSERT_GT(g->horizontalHeader()->offset(), 0) << f;
        // The totals row is addressed by column index and the grid by logical index, so the two
        // positions are comparable only after each has been converted for its own control.
        EXPECT_EQ(w.sgTotal->columnViewportPosition(g->ToColIdx(f)), g->columnViewportPosition(g->ToColumn(f)->Logical()))
            << f;
    }
}

} // namespace list_window_test
