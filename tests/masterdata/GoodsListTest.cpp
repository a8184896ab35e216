// The goods list and the goods dialog in a signed-in program, opened from the basic-data menu
// and driven with the mouse and the keyboard: numbering and copying, the dialog's checks and
// price arithmetic, one transaction per item (a failing later step leaves nothing), re-keying
// with the companion rows, and deleting with the usage checks.

#include "tests/support/SignedInFixture.h"

#include "datamodule/DMCategory.h"
#include "datamodule/DMQtyDesc.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/Rounding.h"
#include "datamodule/IsAdministrator.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/LangColumnTitles.h"
#include "foundation/lists/DataExchange.h"
#include "foundation/lists/CategoryTree.h"
#include "foundation/lists/TFrameAttachs.h"
#include "masterdata/TFrameDepartmentFilter.h"
#include "masterdata/TFramePartnerFilter.h"
#include "masterdata/TFrmAutoCodeNumber.h"
#include "masterdata/TFrmWzInput.h"
#include "masterdata/TFrmwz.h"
#include "posting/MonthTable.h"
#include "platform/data/Field.h"
#include "tests/support/WindowShot.h"
#include "TreeDragSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

namespace goods_list_test {

namespace {

using shelltest::WaitFor;
using shelltest::WhenModal;

void NameAndOK(TFrmWzInput* d, const QString& name, QStringList* proposed = nullptr);

class GoodsList : public shelltest::SignedIn {
protected:
    QStringList boxes;  // texts of the message boxes answered
    QString language = QStringLiteral("CHINESE_SIMPLIFIED");

    void SetUp() override {
        UseFolder(dir, language);
        RegisterShellActions();
        shelltest::StartSignedIn(start);
        // Categories: 1 the first node (all goods, the account set's root renamed), 5 Hardware and
        // 9 Paint under it, 7 Screws under 5.
        db.exec("update wz_catg set C_CATG_NAME=\"All\" where I_CATG_ID=1;"
                "insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values "
                "(5,1,\"Hardware\",\"/1/5/\"),(7,5,\"Screws\",\"/1/5/7/\"),(9,1,\"Paint\",\"/1/9/\")");
        AutoPartNumberMode = 0;
        AutoPartNumberIncBy = 0;
        AutoCopyItem = false;
        TFrmwz::OnGoodsDialog = nullptr;
    }
    void TearDown() override {
        TFrmwz::OnGoodsDialog = nullptr;
        AutoPartNumberMode = 0;
        AutoPartNumberIncBy = 0;
        AutoCopyItem = false;
        bAutoCompletePartNumber = false;
        shelltest::SignedIn::TearDown();
    }
    QString Scalar(const QString& sql) { return db.scalar(sql).value_or(QStringLiteral("<null>")); }

    TFrmwz* OpenFromMenu() { return shelltest::OpenWindowFromMenu<TFrmwz>("jczlsz", "wzwf"); }
    void ClickNode(TFrmwz* w, const QString& caption) {
        QTreeWidget* tree = w->TreeView1;
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << caption.toStdString();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    // Clicks the grid row whose part number is given.
    void ClickRow(TFrmwz* w, const QString& part) {
        auto* ds = w->DataSource1();
        ASSERT_TRUE(ds->Locate("PartNumber", {part}));
        const int row = ds->RecNo() - 1;
        TDBGridH* grid = w->DBGrid1;
        const QModelIndex index = grid->model()->index(row, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Answers the next message box with the button, recording its text. Of several answers
    // waiting, any may meet a box first: a box without the button is answered Yes, or OK.
    void AnswerBox(QMessageBox::StandardButton button) {
        WhenModal<QMessageBox>([this, button](QMessageBox* box) {
            boxes << box->text();
            QAbstractButton* b = box->button(button);
            if (!b) b = box->button(QMessageBox::Yes);
            if (!b) b = box->button(QMessageBox::Ok);
            QTest::mouseClick(b, Qt::LeftButton);
        });
    }
    // The dialog as the active window, so that focus moves deliver their leave events.
    static void Activate(QWidget* d) {
        d->activateWindow();
        QApplication::setActiveWindow(d);
    }
    // The part numbers the grid shows, sorted.
    static QStringList Shown(TFrmwz* w) {
        QStringList codes;
        tarvik::data::TDataSet* ds = w->DataSource1();
        for (ds->First(); !ds->Eof(); ds->Next()) codes << ds->FieldByName("PartNumber").AsString();
        codes.sort();
        return codes;
    }
    // The keyword typed into the list's keyword box and applied with Enter.
    static void KeyWord(TFrmwz* w, const QString& text) {
        QLineEdit* edit = w->edtKeyWord->lineEdit();
        Activate(w->window());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void TypeInto(QLineEdit* edit, const QString& text) {
        Activate(edit->window());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Opens the list from the menu at "Hardware" and gives AFrom the number ATo through the
    // Edit dialog; the list stays open in AList.
    // Goods P1 of the category Hardware opened in its dialog with the list's Edit button: the
    // dialog goes to AWork, then OK stores it.
    void EditP1InTheDialog(const std::function<void(TFrmWzInput*)>& AWork) {
        db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"P1\",\"p\",5)");
        TFrmwz* w = OpenFromMenu();
        ASSERT_NE(w, nullptr);
        ClickNode(w, "Hardware");
        ClickRow(w, "P1");
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            AWork(d);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            done = true;
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }));
    }
    // A new item " AT1 " named Bracket added with the list's New, a file added on its attachments
    // page; the list stays open in AList.
    void AddAT1WithAFile(TFrmwz*& AList, QTemporaryDir& AFiles) {
        const QString file = AFiles.filePath("datasheet.txt");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("torque 12 Nm");
        }
        AList = OpenFromMenu();
        ASSERT_NE(AList, nullptr);
        ClickNode(AList, "Hardware");
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            WhenModal<TFrmWzInput>([](TFrmWzInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
            TypeInto(d->DBEdit1, " AT1 ");
            d->PageControl1->setCurrentWidget(d->TabSheetAttach);
            d->FrameAttachs1->OnChooseFiles = [file] { return QStringList{file}; };
            QTest::mouseClick(d->FrameAttachs1->btnAtAdd, Qt::LeftButton);
            EXPECT_EQ(d->FrameAttachs1->Count(), 1);
            d->PageControl1->setCurrentWidget(d->TabSheetCommon);
            NameAndOK(d, "Bracket");
            done = true;
        });
        QTest::mouseClick(AList->BtnAdd, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }));
    }
    void RenameThroughTheDialog(TFrmwz*& AList, const QString& AFrom, const QString& ATo) {
        AList = OpenFromMenu();
        ASSERT_NE(AList, nullptr);
        ClickNode(AList, "Hardware");
        ClickRow(AList, AFrom);
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            TypeInto(d->DBEdit1, ATo);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            done = true;
        });
        QTest::mouseClick(AList->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }));
    }
};

// The dialog's answer: a name typed and OK clicked; the next dialog of the New loop cancelled.
void NameAndOK(TFrmWzInput* d, const QString& name, QStringList* proposed) {
    if (proposed) *proposed << d->DBEdit1->text();
    d->cboName->lineEdit()->setFocus();
    QTest::keyClicks(d->cboName->lineEdit(), name);
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
}

TEST_F(GoodsList, NewFromTheMenuNumbersByEan13AndWritesTheRow) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,step) values (\"6902000000414\",\"Nut\",5,3)");
    AutoPartNumberMode = 2;
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    QStringList proposed;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        tarvik::test::SaveWindowShot(d, "GoodsDialog_CHINESE_SIMPLIFIED");
        WhenModal<TFrmWzInput>([&](TFrmWzInput* next) {
            proposed << next->DBEdit1->text();
            QTest::mouseClick(next->BitBtn2, Qt::LeftButton);
        });
        NameAndOK(d, "Bolt", &proposed);
    });
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return proposed.size() == 2; }));
    EXPECT_EQ(proposed[0], "6902000000421");
    EXPECT_EQ(proposed[1], "6902000000438");  // numbered from the new last row
    EXPECT_EQ(Scalar("select concat(Name,'|',I_CATG_ID,'|',step) from wz where PartNumber='6902000000421'"),
              "Bolt|5|0");
    EXPECT_EQ(Scalar("select count(*) from wz"), "2");
    tarvik::test::SaveWindowShot(FrmMain, "GoodsList_CHINESE_SIMPLIFIED");
}

// The list and the dialog in English, to be looked at (TARVIK_WINDOW_SHOTS).
class GoodsListEnglish : public GoodsList {
protected:
    void SetUp() override {
        language = QStringLiteral("ENGLISH");
        GoodsList::SetUp();
    }
};

TEST_F(GoodsListEnglish, ListAndDialogShowTheirEnglishTexts) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"E1\",\"Washer\",5)");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    ClickRow(w, "E1");
    QString title, okText;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        title = d->windowTitle();
        okText = d->BitBtn1->text();
        tarvik::test::SaveWindowShot(d, "GoodsDialog_ENGLISH");
        d->PageControl1->setCurrentWidget(d->TabSheetBox);
        tarvik::test::SaveWindowShot(d, "GoodsDialogPackage_ENGLISH");
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(title, "Goods - Modify");
    EXPECT_EQ(okText, "&OK");
    EXPECT_EQ(w->lbStep->text(), "Type");
    tarvik::test::SaveWindowShot(FrmMain, "GoodsList_ENGLISH");
}

// The list names its columns from the language list, in its order, and shows no other column,
// whether it shows its own query or the cached goods set, also after a refresh.
class GoodsColumns : public GoodsList, public ::testing::WithParamInterface<bool> {};

TEST_P(GoodsColumns, NamedInOrderWithAndWithoutTheCache) {
    bAutoCompletePartNumber = GetParam();
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,UnitPrice) values (\"K1\",\"Key\",5,2)");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    const QStringList titles = LangColumnTitles("wzcolumns", 24);
    const auto shown = [w] {
        QStringList t;
        QHeaderView* h = w->DBGrid1->horizontalHeader();
        for (int visual = 0; visual < h->count(); ++visual) {
            const int logical = h->logicalIndex(visual);
            if (!h->isSectionHidden(logical)) t << w->DBGrid1->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return t;
    };
    EXPECT_EQ(shown(), titles);
    QTest::mouseClick(w->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(shown(), titles);
    ClickNode(w, "Hardware");
    EXPECT_EQ(shown(), titles);
    EXPECT_EQ(w->DataSource1()->RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cache, GoodsColumns, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "CacheOn" : "CacheOff"); });

// The goods name widened from 50 to 120 (as the field-length function does it): the dialog
// opened next takes 120 characters and stores them all; the text edits keep what is typed.
TEST_F(GoodsList, TheDialogTakesTheLiveWidthsAndStoresTextsExactly) {
    db.exec("alter table wz modify Name varchar(120) NOT NULL DEFAULT ''");
    const QString odd = QStringLiteral("%1 %5 ' \" \\ ;--");
    EditP1InTheDialog([&](TFrmWzInput* d) {
        const std::pair<QLineEdit*, const char*> edits[] = {
            {d->DBEdit1, "PartNumber"}, {d->cboName->lineEdit(), "Name"},
            {d->cboSpecification->lineEdit(), "Specification"}, {d->cboProducingArea->lineEdit(), "ProducingArea"},
            {d->edtUnit, "Unit"}};
        for (const auto& [edit, field] : edits) {
            SCOPED_TRACE(field);
            const int width = Scalar(QStringLiteral("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS "
                                                    "where TABLE_SCHEMA=database() and TABLE_NAME='wz' and "
                                                    "COLUMN_NAME='%1'").arg(QLatin1String(field))).toInt();
            ASSERT_GT(width, 0);
            EXPECT_EQ(edit->maxLength(), width);
        }
        EXPECT_EQ(d->cboName->lineEdit()->maxLength(), 120);
        TypeInto(d->cboName->lineEdit(), QString(121, QLatin1Char('n')));
        EXPECT_EQ(d->cboName->lineEdit()->text(), QString(120, QLatin1Char('n')));
        TypeInto(d->cboSpecification->lineEdit(), odd);
        // The memo, several lines, is refused at OK while its column cannot hold it.
        const int memo = Scalar("select CHARACTER_MAXIMUM_LENGTH from information_schema.COLUMNS where "
                                "TABLE_SCHEMA=database() and TABLE_NAME='wz' and COLUMN_NAME='Memo'").toInt();
        ASSERT_GT(memo, 0);
        d->DBMemo1->setFocus();
        QTest::keyClicks(d->DBMemo1, QString(memo + 1, QLatin1Char('m')));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(shelltest::BalloonTextOn(d->DBMemo1), GetLangString("TextTooLong").replace("%s", QString::number(memo)));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->DBMemo1->toPlainText(), QString(memo + 1, QLatin1Char('m')));
        d->DBMemo1->selectAll();
        QTest::keyClick(d->DBMemo1, Qt::Key_Delete);
        QTest::keyClicks(d->DBMemo1, odd);
    });
    EXPECT_EQ(Scalar("select Name from wz where PartNumber='P1'"), QString(120, QLatin1Char('n')));
    EXPECT_EQ(Scalar("select Specification from wz where PartNumber='P1'"), odd);
    EXPECT_EQ(Scalar("select Memo from wz where PartNumber='P1'"), odd);
}

TEST_F(GoodsList, NewOnTheFirstNodeIsRefused) {
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "All");
    AnswerBox(QMessageBox::Ok);
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1; }));
    EXPECT_EQ(boxes[0], GetLangString("PlsSelectClassBeforAddGoods"));
}

TEST_F(GoodsList, SequenceFollowsTheCurrentRowAndTheDuplicateIsRefused) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"A1001\",\"a\",5),(\"A1002\",\"b\",5),"
            "(\"A1009\",\"c\",5)");
    AutoPartNumberMode = 1;
    AutoPartNumberIncBy = 1;
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    ClickRow(w, "A1001");
    QString proposed, balloon;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        proposed = d->DBEdit1->text();
        QTest::keyClicks(d->cboName->lineEdit(), "dup");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloon = shelltest::BalloonTextOn(d->DBEdit1);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !proposed.isEmpty(); }));
    EXPECT_EQ(proposed, "A1002");
    EXPECT_EQ(balloon, FormatLangText(GetLangString("GoodsExists"), {"A1002"}));
    EXPECT_EQ(Scalar("select count(*) from wz"), "3");
}

TEST_F(GoodsList, CopyTakesTheFieldsButNotTheTypeAndTrimsTheCode) {
    db.exec("insert into wz (PartNumber,Name,Specification,Unit,UnitPrice,step,Memo,I_CATG_ID,ShelfLife) values "
            "(\"C1\",\"Cable\",\"3x1.5\",\"m\",2.5,4,\"grey\",7,30)");
    AutoCopyItem = true;
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    QTest::keyClick(w->TreeView1, Qt::Key_Right);  // shows Screws
    ClickNode(w, "Screws");
    ClickRow(w, "C1");
    bool shown = false;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        shown = true;
        EXPECT_TRUE(d->chkAutoCopy->isChecked());
        EXPECT_EQ(d->cboName->currentText(), "Cable");
        EXPECT_EQ(d->cboStep->currentIndex(), 0);
        WhenModal<TFrmWzInput>([](TFrmWzInput* next) { QTest::mouseClick(next->BitBtn2, Qt::LeftButton); });
        TypeInto(d->DBEdit1, "  C2  ");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return shown && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(Scalar("select concat(Name,'|',Specification,'|',Unit,'|',cast(UnitPrice as double),'|',step,'|',Memo,'|',I_CATG_ID,'|',"
                     "cast(ifnull(ShelfLife,0) as double)) from wz where PartNumber='C2'"),
              "Cable|3x1.5|m|2.5|0|grey|7|0");
}

// Cost 100, profit rate 20 and tax 0.13: the selling price 141.25, and back 20; a profit rate
// of 100 leaves the selling price alone.
TEST_F(GoodsList, PriceArithmetic) {
    ASSERT_NO_FATAL_FAILURE(EditP1InTheDialog([&](TFrmWzInput* d) {
        TypeInto(d->edtTaxRate, "0.13");
        TypeInto(d->dbedtProfitRate, "20");
        TypeInto(d->DBEdit5, "100");
        QTest::keyClick(d->DBEdit5, Qt::Key_Tab);
        EXPECT_EQ(d->DBEdit4->text(), "141.25");
        TypeInto(d->dbedtProfitRate, "0");
        TypeInto(d->DBEdit4, "141.25");
        QTest::keyClick(d->DBEdit4, Qt::Key_Tab);
        EXPECT_EQ(d->dbedtProfitRate->text(), "20");
        TypeInto(d->dbedtProfitRate, "100");
        QTest::keyClick(d->dbedtProfitRate, Qt::Key_Tab);
        EXPECT_EQ(d->DBEdit4->text(), "141.25");
        TypeInto(d->dbedtProfitRate, "20");
        QTest::keyClick(d->dbedtProfitRate, Qt::Key_Tab);
    }));
    EXPECT_EQ(Scalar("select concat(cast(UnitPrice as double),'|',cast(SellingPrice as double),'|',cast(ProfitRate as double),'|',cast(TaxRate as double)) from wz"),
              "100|141.25|20|0.13");
}

// A typed selling price stays as typed: the profit rate derived from it (rounded to hundredths)
// does not give it back changed when the operator only passes through the rate's edit. A rate
// typed afterwards gives the price again.
TEST_F(GoodsList, ATypedSellingPriceIsStoredAsTyped) {
    ASSERT_NO_FATAL_FAILURE(EditP1InTheDialog([&](TFrmWzInput* d) {
        TypeInto(d->edtTaxRate, "0");
        TypeInto(d->DBEdit5, "0.3");
        QTest::keyClick(d->DBEdit5, Qt::Key_Tab);
        TypeInto(d->DBEdit4, "0.35");
        QTest::keyClick(d->DBEdit4, Qt::Key_Tab);
        EXPECT_EQ(d->dbedtProfitRate->text(), "14.29");
        // Through the rate and back to the price, and on again.
        d->dbedtProfitRate->setFocus();
        QTest::keyClick(d->dbedtProfitRate, Qt::Key_Tab);
        d->DBEdit4->setFocus();
        QTest::keyClick(d->DBEdit4, Qt::Key_Tab);
        EXPECT_EQ(d->DBEdit4->text(), "0.35");
    }));
    EXPECT_EQ(Scalar("select concat(cast(UnitPrice as double),'|',cast(SellingPrice as double),'|',cast(ProfitRate as double)) from wz"),
              "0.3|0.35|14.29");
}

TEST_F(GoodsList, RenamedPartKeepsItsCompanionsAndTheCacheFollows) {
    bAutoCompletePartNumber = true;
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"R1\",\"r\",5),(\"BOX\",\"box\",5);"
            "update wz set ParentPartNumber=\"R1\" where PartNumber=\"BOX\";"
            "insert into uomtrans (PartNumber,ID,UOMDescribe,TransRate) values (\"R1\",1,\"box\",12);"
            "insert into xsfs_wz (PartNumber,WayOfSale,SalePrice) values (\"R1\",\"retail\",5);"
            "insert into bom (PartNumber,PartNumberList,Quantity) values (\"BOX\",\"R1\",2)");
    TFrmwz* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(RenameThroughTheDialog(w, "R1", "R2"));
    EXPECT_EQ(Scalar("select group_concat(PartNumber order by PartNumber) from wz"), "BOX,R2");
    EXPECT_EQ(Scalar("select PartNumber from uomtrans"), "R2");
    EXPECT_EQ(Scalar("select PartNumber from xsfs_wz"), "R2");
    EXPECT_EQ(Scalar("select PartNumberList from bom"), "R2");
    EXPECT_EQ(Scalar("select ParentPartNumber from wz where PartNumber='BOX'"), "R2");
    EXPECT_FALSE(DM->WzCache.Get("R1") != nullptr);
    EXPECT_TRUE(DM->WzCache.Get("R2") != nullptr);
}

// The unit lists and the bills of materials cached before a rename or a delete: after the
// rename they hold the new number where the tables do (its own units and bill, and as a
// component of another bill) without the pages being opened; after a delete nothing of the
// number stays for a later item of it.
TEST_F(GoodsList, UnitsAndBillsCachedFollowARenameAndForgetADeletedNumber) {
    bAutoCompletePartNumber = true;
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"R1\",\"r\",5),(\"BOX\",\"box\",5),"
            "(\"S1\",\"screw\",5),(\"D9\",\"gone\",5);"
            "insert into uomtrans (PartNumber,ID,MainUOM,MainDescUOM,UOMDescribe,TransRate) values "
            "(\"R1\",1,1,0,\"pc\",1),(\"R1\",2,0,1,\"box\",12),(\"D9\",1,1,0,\"pc\",1),(\"D9\",2,0,1,\"box\",6);"
            "insert into bom (PartNumber,NO,PartNumberList,Quantity) values (\"BOX\",1,\"R1\",2),(\"R1\",1,\"S1\",3),"
            "(\"D9\",1,\"S1\",4)");
    const QString plain = GetQtyDesc(*DM, "S1", 24, "pc", 1);
    const QString r1Desc = GetQtyDesc(*DM, "R1", 24, "pc", 1);
    ASSERT_NE(r1Desc, plain);
    ASSERT_NE(GetQtyDesc(*DM, "D9", 24, "pc", 1), plain);
    LoadBomCache(*DM, false);
    const auto qty = [](double q) { return FormatFloatFixed(q, FormatQtyFloat); };
    ASSERT_EQ(*DM->BomCache->Get("BOX"), QStringList{"R1 = " + qty(2)});

    TFrmwz* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(RenameThroughTheDialog(w, "R1", "R2"));
    ASSERT_EQ(Scalar("select count(*) from uomtrans where PartNumber='R2'"), "2");
    EXPECT_EQ(GetQtyDesc(*DM, "R2", 24, "pc", 1), r1Desc);
    EXPECT_EQ(GetQtyDesc(*DM, "R1", 24, "pc", 1), plain);
    LoadBomCache(*DM, false);
    ASSERT_NE(DM->BomCache->Get("BOX"), nullptr);
    EXPECT_EQ(*DM->BomCache->Get("BOX"), QStringList{"R2 = " + qty(2)});
    ASSERT_NE(DM->BomCache->Get("R2"), nullptr);
    EXPECT_EQ(*DM->BomCache->Get("R2"), QStringList{"S1 = " + qty(3)});
    EXPECT_EQ(DM->BomCache->Get("R1"), nullptr);

    ClickRow(w, "D9");
    AnswerBox(QMessageBox::Yes);
    QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Scalar("select count(*) from wz where PartNumber='D9'") == "0"; }));
    // Another workstation enters an item under the number again, without units or a bill.
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"D9\",\"new\",5)");
    EXPECT_EQ(GetQtyDesc(*DM, "D9", 24, "pc", 1), plain);
    LoadBomCache(*DM, false);
    EXPECT_EQ(DM->BomCache->Get("D9"), nullptr);
}

// A later save step fails: the row and the earlier step's rows are rolled back, the error is
// shown and the New loop ends.
TEST_F(GoodsList, FailureInALaterStepLeavesNothingAndEndsTheNewLoop) {
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    TFrmwz::OnGoodsDialog = [](TFrmWzInput& d) {
        d.AddSaveStep({"SaveBomList", [] {
                           DM->dmglobal.ExecSQL("insert into uomtrans (PartNumber,ID,UOMDescribe,TransRate) values "
                                                "(\"F1\",1,\"box\",6)");
                           return true;
                       }});
        d.AddSaveStep({"SaveUOMList", [] { return DM->ExecSQL("insert into no_such_table values (1)", true); }});
    };
    int dialogs = 0;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        ++dialogs;
        TypeInto(d->DBEdit1, "F1");
        NameAndOK(d, "failing");
        AnswerBox(QMessageBox::Ok);  // the error of the failing statement
    });
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }));
    QTest::qWait(200);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Scalar("select count(*) from wz"), "0");
    EXPECT_EQ(Scalar("select count(*) from uomtrans"), "0");
    EXPECT_EQ(w->DataSource1()->RecordCount(), 0);
}

struct TDeleteCase {
    const char* Name;
    const char* Setup;    // rows naming the part D1
    const char* KindKey;  // the kind named by the refusal; empty: deleted, or "fk" for the server's refusal
};

class GoodsDelete : public GoodsList, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(GoodsDelete, UsageDecides) {
    bAutoCompletePartNumber = true;
    const TDeleteCase& c = GetParam();
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"D1\",\"d\",5),(\"ASM\",\"assembly\",5);"
            "insert into uomtrans (PartNumber,ID,UOMDescribe,TransRate) values (\"D1\",1,\"box\",12);"
            "insert into cus_wz (CustomerNO,PartNumber,SalePrice) values (\"C\",\"D1\",3);"
            "insert into attachments (PartNumber,FileName) values (\"D1\",\"a.txt\")");
    if (*c.Setup) db.exec(QString("set foreign_key_checks=0;") + c.Setup + ";set foreign_key_checks=1");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    ClickRow(w, "D1");
    const QString kind = QString::fromLatin1(c.KindKey);
    WhenModal<QMessageBox>([this, kind](QMessageBox* sure) {
        boxes << sure->text();
        if (!kind.isEmpty()) AnswerBox(QMessageBox::Ok);
        QTest::mouseClick(sure->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
    if (kind.isEmpty()) {
        ASSERT_TRUE(WaitFor([&] { return Scalar("select count(*) from wz where PartNumber='D1'") == "0"; }));
        EXPECT_EQ(Scalar("select (select count(*) from uomtrans)+(select count(*) from cus_wz)+"
                         "(select count(*) from attachments)"),
                  "0");
        EXPECT_FALSE(DM->WzCache.Get("D1") != nullptr);
        return;
    }
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 2; }));
    if (kind == "fk") EXPECT_NE(boxes[1], FormatLangText(GetLangString("DeleteTigerError"), {QString()}));
    else if (kind == "unreadable")
        EXPECT_TRUE(boxes[1].startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << boxes[1].toStdString();
    else EXPECT_EQ(boxes[1], FormatLangText(GetLangString("DeleteTigerError"), {GetLangString(kind)}));
    EXPECT_EQ(Scalar("select count(*) from wz where PartNumber='D1'"), "1");
    EXPECT_EQ(Scalar("select count(*) from uomtrans"), "1");
    EXPECT_TRUE(DM->WzCache.Get("D1") != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodsDelete,
    ::testing::Values(TDeleteCase{"Unused", "", ""},
                      TDeleteCase{"StockIn", "insert into rkd (VoucherNO,NO,PartNumber) values (\"R1\",1,\"D1\")", "rkd"},
                      TDeleteCase{"Component", "insert into bom (PartNumber,PartNumberList,Quantity) values (\"ASM\",\"D1\",1)",
                                  "bomcomponent"},
                      // The component count fails (the bills are read through a view without the
                      // component column); the deletion itself would go through.
                      TDeleteCase{"ComponentCountFails",
                                  "insert into bom (PartNumber,PartNumberList,Quantity) values (\"ASM\",\"D1\",1);"
                                  "rename table bom to bom_rows;"
                                  "create view bom as select PartNumber,Quantity from bom_rows",
                                  "unreadable"},
                      TDeleteCase{"JobAssignmentOnly",
                                  "insert into scpgd (VoucherNO,NO,PartNumber) values (\"J1\",1,\"D1\")", "fk"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GoodsList, NumberingDialogOpensFromTheDialog) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"N1\",\"n\",5)");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    ClickRow(w, "N1");
    bool opened = false;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        WhenModal<TFrmAutoPartNumber>([&](TFrmAutoPartNumber* a) {
            opened = true;
            QTest::mouseClick(a->BitBtn2, Qt::LeftButton);
            QTimer::singleShot(0, d, [d] { QTest::mouseClick(d->BitBtn2, Qt::LeftButton); });
        });
        QTest::mouseClick(d->btnMoreAutoPartNumber, Qt::LeftButton);
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return opened && !QApplication::activeModalWidget(); }));
}

// The first node stands for all goods: New, Import and Delete category are refused there, also
// while it has no category below it yet, as in a new account set.
TEST_F(GoodsList, TheFirstNodeRefusesNewImportAndDelete) {
    db.exec("delete from wz_catg where I_CATG_ID<>1");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "All");
    for (QAction* a : {w->Action_New, w->Action_Import, w->ActionDeleteNode}) {
        AnswerBox(QMessageBox::Ok);
        a->trigger();
    }
    EXPECT_EQ(boxes, (QStringList{GetLangString("PlsSelectClassBeforAddGoods"), GetLangString("PlsSelectClassBeforImport"),
                                  GetLangString("RootCannotBeDelete")}));
}

// A category is renamed in place through the tree's editor; one with goods stays, and so does
// one whose sub-category another workstation added since the tree was read; a category
// dragged with the mouse under another takes the path the cache builds ("/1/5/12/") and the
// contain-child filter of its new parent lists its goods, also in the list opened again (the
// categories read anew within the same second); a goods row dropped onto a category moves
// there. Offscreen a drop carries no source, which tells a grid's rows from the tree's own
// node, so the row's drop is handed to the tree's drop handler as the tree hands it.
TEST_F(GoodsList, CategoriesAreRenamedKeptWhileUsedAndMoved) {
    db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (12,9,\"Nails\",\"/1/9/12/\");"
            "insert into wz (PartNumber,Name,I_CATG_ID) values (\"N1\",\"nail\",12),(\"B1\",\"bolt\",5)");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    // The name typed into the node's editor.
    ClickNode(w, "Paint");
    w->M1->trigger();
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : w->TreeView1->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Lacquer");
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the typed name once the editor's Enter has been handled.
    EXPECT_TRUE(WaitFor([&] { return Scalar("select C_CATG_NAME from wz_catg where I_CATG_ID=9") == "Lacquer"; }));
    EXPECT_EQ(getCatg(*CatgCacheOf(*DM, "wz_catg"), "9")->FName, "Lacquer");
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), "Lacquer");

    QTest::keyClick(w->TreeView1, Qt::Key_Right);  // shows Nails under Lacquer
    ClickNode(w, "Nails");  // holds N1
    AnswerBox(QMessageBox::Yes);
    AnswerBox(QMessageBox::Ok);
    w->ActionDeleteNode->trigger();
    EXPECT_EQ(boxes, QStringList({GetLangString("SureDelete"), GetLangString("ClassCannnotBeDeleteForGoods")}));
    // Nails has no sub-category in the tree; another workstation adds one.
    db.exec("insert into wz_catg (I_CATG_ID,I_CATG_PID,C_CATG_NAME,C_CATG_PATH) values (30,12,\"Late\",\"/1/9/12/30/\")");
    boxes.clear();
    AnswerBox(QMessageBox::Yes);
    AnswerBox(QMessageBox::Ok);
    w->ActionDeleteNode->trigger();
    EXPECT_EQ(boxes, QStringList({GetLangString("SureDelete"), GetLangString("HasChildClass")}));
    db.exec("delete from wz_catg where I_CATG_ID=30");
    EXPECT_EQ(Scalar("select count(*) from wz_catg"), "5");

    QTreeWidgetItem* hardware = w->TreeView1->findItems("Hardware", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QTreeWidgetItem* nails = w->TreeView1->findItems("Nails", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    treedrag::DragNode(w->TreeView1, nails, hardware);
    EXPECT_EQ(Scalar("select concat(I_CATG_PID,'|',C_CATG_PATH) from wz_catg where I_CATG_ID=12"), "5|/1/5/12/");
    EXPECT_EQ(w->TreeView1->findItems("Nails", Qt::MatchExactly | Qt::MatchRecursive).value(0)->parent(), hardware);
    ASSERT_TRUE(w->btnContainChild->isChecked());
    ClickNode(w, "Hardware");
    EXPECT_EQ(Shown(w), QStringList({"B1", "N1"}));
    // Opened again: the categories are read anew, the move included.
    w->parentWidget()->close();
    ASSERT_TRUE(WaitFor([] { return FrmMain->MdiArea->subWindowList().isEmpty(); }));
    w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(getCatg(*CatgCacheOf(*DM, "wz_catg"), "12")->FPath, "/1/5/12/");
    ClickNode(w, "Hardware");
    EXPECT_EQ(Shown(w), QStringList({"B1", "N1"}));

    ClickNode(w, "All");  // every goods item
    ClickRow(w, "B1");
    w->TreeView1DragDrop(w->TreeView1->findItems("Lacquer", Qt::MatchExactly | Qt::MatchRecursive).value(0), true);
    EXPECT_EQ(Scalar("select I_CATG_ID from wz where PartNumber='B1'"), "9");
}

// The goods of a category cannot be counted (the goods table renamed on the server for the
// command): the category stays, in the table, the cache and the tree, and the refusal says why.
TEST_F(GoodsList, ACategoryWhoseGoodsCannotBeCountedStays) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"P1\",\"paint\",9)");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Paint");
    db.exec("rename table wz to wz_kept");
    AnswerBox(QMessageBox::Yes);
    AnswerBox(QMessageBox::Ok);
    w->ActionDeleteNode->trigger();
    db.exec("rename table wz_kept to wz");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], GetLangString("SureDelete"));
    EXPECT_TRUE(boxes[1].startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << boxes[1].toStdString();
    EXPECT_EQ(Scalar("select C_CATG_NAME from wz_catg where I_CATG_ID=9"), "Paint");
    EXPECT_NE(getCatg(*CatgCacheOf(*DM, "wz_catg"), "9"), nullptr);
    EXPECT_FALSE(w->TreeView1->findItems("Paint", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

// Without the goods right no category changes, its name included.
TEST_F(GoodsList, CategoriesNeedTheGoodsRight) {
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    CurrentUser.GoodsInfo = 0;
    CurrentUser.GoodsInfoRead = 1;
    ClickNode(w, "Paint");
    AnswerBox(QMessageBox::Ok);
    w->M1->trigger();
    AnswerBox(QMessageBox::Ok);
    w->ActionNewSubNode->trigger();
    EXPECT_EQ(boxes, (QStringList{GetLangString("NoRightPlsContactAdmin"), GetLangString("NoRightPlsContactAdmin")}));
    for (QLineEdit* e : w->TreeView1->viewport()->findChildren<QLineEdit*>()) EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(Scalar("select count(*) from wz_catg"), "4");
}

// Deleting all goods of a category runs the checks of a single deletion and names the first
// goods item in use; otherwise the goods go with their companion rows and cache entries.
TEST_F(GoodsList, DeleteAllOfACategoryChecksEveryItem) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"G1\",\"a\",9),(\"G2\",\"b\",9),(\"G3\",\"c\",5);"
            "insert into uomtrans (PartNumber,ID,UOMDescribe,TransRate) values (\"G1\",1,\"box\",12);"
            "set foreign_key_checks=0;insert into rkd (VoucherNO,NO,PartNumber) values (\"R9\",1,\"G2\");"
            "set foreign_key_checks=1");
    bAutoCompletePartNumber = true;
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Paint");
    ASSERT_TRUE(w->ActionDeleteAll->isEnabled());
    AnswerBox(QMessageBox::Yes);
    AnswerBox(QMessageBox::Ok);
    w->ActionDeleteAll->trigger();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], "'G2'" + FormatLangText(GetLangString("DeleteTigerError"), {GetLangString("rkd")}));
    EXPECT_EQ(Scalar("select count(*) from wz"), "3");
    db.exec("set foreign_key_checks=0;delete from rkd;set foreign_key_checks=1");
    AnswerBox(QMessageBox::Yes);
    w->ActionDeleteAll->trigger();
    EXPECT_EQ(Scalar("select group_concat(PartNumber) from wz"), "G3");
    EXPECT_EQ(Scalar("select count(*) from uomtrans"), "0");
    EXPECT_EQ(DM->WzCache.Get("G1"), nullptr);
    EXPECT_FALSE(w->DataSource1()->Locate("PartNumber", {"G2"}));
}

// The type filter: item 1 ("step") shows the goods whose type is 1.
TEST_F(GoodsList, TypeFilter) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,step,SupplierNO,ProdDept) values "
            "(\"T1\",\"a\",5,1,\"S1\",\"D1\"),(\"T2\",\"b\",5,1,\"S1\",null),(\"T3\",\"c\",5,0,\"S1\",\"D1\"),"
            "(\"T4\",\"d\",5,1,null,\"D1\")");
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    const auto codes = [w] {
        QStringList c;
        tarvik::data::TDataSet* ds = w->DataSource1();
        for (ds->First(); !ds->Eof(); ds->Next()) c << ds->FieldByName("PartNumber").AsString();
        c.sort();
        return c;
    };
    ASSERT_EQ(codes().size(), 4);
    w->cboFilterStep->setFocus();
    QTest::keyClick(w->cboFilterStep, Qt::Key_Down);  // "step"
    EXPECT_EQ(codes(), (QStringList{"T1", "T2", "T4"}));
    w->cboFilterStep->setFocus();
    QTest::keyClick(w->cboFilterStep, Qt::Key_Up);
    EXPECT_EQ(codes().size(), 4);
}

// A file added on the attachments page of a new item is stored under the part number the
// item was committed with (typed with blanks, stored trimmed), and the item counts it.
TEST_F(GoodsList, AnAttachmentOfANewItemIsStoredUnderItsNumber) {
    QTemporaryDir files;
    TFrmwz* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddAT1WithAFile(w, files));
    EXPECT_EQ(Scalar("select concat(PartNumber,'|',hasAtch) from wz"), "AT1|1");
    EXPECT_EQ(Scalar("select concat(PartNumber,'|',FileName) from attachments"), "AT1|datasheet.txt");
    ASSERT_TRUE(w->DataSource1()->Locate("PartNumber", {"AT1"}));
    EXPECT_EQ(w->DataSource1()->FieldByName("hasAtch").AsInteger(), 1);
}

// The attachments of an item saved again cannot be counted: the item is saved, its mark is
// left as it was (a failed count is not "no attachments"), and the operator reads the error.
TEST_F(GoodsList, AnAttachmentMarkThatCannotBeCountedIsLeftAsItWas) {
    QTemporaryDir files;
    TFrmwz* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddAT1WithAFile(w, files));
    ASSERT_EQ(Scalar("select hasAtch from wz where PartNumber='AT1'"), "1");
    ClickRow(w, "AT1");
    bool done = false;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        Activate(d);
        d->cboName->lineEdit()->setFocus();
        d->cboName->lineEdit()->selectAll();
        QTest::keyClicks(d->cboName->lineEdit(), "Angle bracket");
        AnswerBox(QMessageBox::Ok);
        db.exec("rename table attachments to attachments_kept");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        done = true;
    });
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    const bool closed = WaitFor([&] { return done && !QApplication::activeModalWidget(); });
    db.exec("rename table attachments_kept to attachments");
    ASSERT_TRUE(closed);
    EXPECT_EQ(Scalar("select concat(Name,'|',hasAtch) from wz where PartNumber='AT1'"), "Angle bracket|1");
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(GetLangString("AttachMarkReadFailed").section("%s", 0, 0)))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(".attachments'")) << boxes[0].toStdString();
    ASSERT_TRUE(w->DataSource1()->Locate("PartNumber", {"AT1"}));
    EXPECT_EQ(w->DataSource1()->FieldByName("hasAtch").AsInteger(), 1);
}

// What each operator profile may do and see in the goods list: New, Delete and Import and the
// dialog's OK with the goods right only; the prices and encrypted texts masked by the hiding
// rights, and a masked value never found by the keyword; without either right the menu entry
// is not offered.
struct TGoodsProfile {
    const char* Name;
    quint8 Write, Read, HidePrice, HideSelling, HideEncrypt;
    bool UnitMasked, SellingMasked, NameMasked;
};

class GoodsProfiles : public GoodsList, public ::testing::WithParamInterface<TGoodsProfile> {
protected:
    TDataExchange exchange;
    int imports = 0;
    void SetUp() override {
        exchange = DataExchange();
        DataExchange().ImportFromExcel = [this](const QString&, QWidget*, const TFieldsEx&, const QStringList&,
                                                const QStringList&, std::vector<QVariantMap>*) { ++imports; };
        GoodsList::SetUp();
    }
    void TearDown() override {
        GoodsList::TearDown();
        DataExchange() = exchange;
    }
};

TEST_P(GoodsProfiles, ButtonsMasksAndTheKeyword) {
    const TGoodsProfile& p = GetParam();
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,UnitPrice,SellingPrice,encrypt) values "
            "(\"G1\",\"Bolt\",5,12.34,56.78,0),(\"G2\",\"Secret alloy\",5,1,2,1)");
    CurrentUser.UserName = QStringLiteral("clerk");
    CurrentUser.GoodsInfo = p.Write;
    CurrentUser.GoodsInfoRead = p.Read;
    CurrentUser.HidePrice = p.HidePrice;
    CurrentUser.HideSellingPrice = p.HideSelling;
    CurrentUser.HideEncryptGoods = p.HideEncrypt;
    CurrentUser.HideProhibited = 1;
    FrmMain->UpdateActions();
    QAction* action = FrmMain->Action("wzwf");
    ASSERT_NE(action, nullptr);
    if (!p.Read && !p.Write) {
        EXPECT_FALSE(action->isVisible());
        EXPECT_FALSE(FrmMain->ExecuteAction("wzwf"));
        return;
    }
    TFrmwz* w = OpenFromMenu();
    ASSERT_NE(w, nullptr);
    ClickNode(w, "Hardware");
    tarvik::data::TDataSet* ds = w->DataSource1();
    ASSERT_TRUE(ds->Locate("PartNumber", {"G1"}));
    EXPECT_EQ(ds->FieldByName("UnitPrice").DisplayText() == TBaseDataForm::MaskText, p.UnitMasked);
    EXPECT_EQ(ds->FieldByName("SellingPrice").DisplayText() == TBaseDataForm::MaskText, p.SellingMasked);
    ASSERT_TRUE(ds->Locate("PartNumber", {"G2"}));
    EXPECT_EQ(ds->FieldByName("Name").DisplayText() == "***", p.NameMasked);

    const QString noRight = GetLangString("NoRightPlsContactAdmin");
    // New: the dialog for the writer, the refusal else.
    bool dialog = false;
    if (p.Write) {
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            dialog = true;
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
    } else {
        AnswerBox(QMessageBox::Ok);
    }
    QTest::mouseClick(w->BtnAdd, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return (dialog || !boxes.isEmpty()) && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(dialog, p.Write != 0);
    if (!p.Write) {
        EXPECT_EQ(boxes.value(0), noRight);
    }
    // Delete: the question (answered No) for the writer, the refusal else.
    ClickRow(w, "G1");
    boxes.clear();
    AnswerBox(QMessageBox::No);
    QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(boxes.value(0), p.Write ? GetLangString("SureDelete") : noRight);
    EXPECT_EQ(Scalar("select count(*) from wz"), "2");
    // Import: the wizard for the writer only.
    boxes.clear();
    if (!p.Write) AnswerBox(QMessageBox::Ok);
    QTest::mouseClick(w->btnImport, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return (imports > 0 || !boxes.isEmpty()) && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(imports, p.Write ? 1 : 0);
    // Edit: the dialog opens; its OK only for the writer.
    bool okEnabled = !p.Write;
    WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
        okEnabled = d->BitBtn1->isEnabled();
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    ClickRow(w, "G1");
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(okEnabled, p.Write != 0);
    // The keyword finds what is shown, never a masked value.
    const struct {
        const char* Word;
        bool Masked;
        const char* Part;
    } searches[] = {{"12.34", p.UnitMasked, "G1"}, {"56.78", p.SellingMasked, "G1"}, {"Secret", p.NameMasked, "G2"},
                    {"Bolt", false, "G1"}};
    for (const auto& k : searches) {
        KeyWord(w, k.Word);
        EXPECT_EQ(Shown(w), k.Masked ? QStringList() : QStringList{k.Part}) << k.Word;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, GoodsProfiles,
                         ::testing::Values(TGoodsProfile{"Writer", 1, 1, 0, 0, 0, false, false, false},
                                           TGoodsProfile{"Reader", 0, 1, 0, 0, 0, false, false, false},
                                           TGoodsProfile{"HidePrice", 1, 1, 1, 0, 0, true, false, false},
                                           TGoodsProfile{"HideSellingPrice", 1, 1, 0, 1, 0, false, true, false},
                                           TGoodsProfile{"HideEncryptGoods", 0, 1, 0, 0, 1, false, false, true},
                                           TGoodsProfile{"Neither", 0, 0, 0, 0, 0, false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- the dialog's OK checks ------------------------------------------------------------------

class GoodsDialogChecks : public GoodsList {
protected:
    // Edits the item through the list's Edit button; AInDialog works the dialog and ends it.
    void EditItem(const QString& APart, const std::function<void(TFrmWzInput*)>& AInDialog) {
        TFrmwz* w = OpenFromMenu();
        ASSERT_NE(w, nullptr);
        ClickNode(w, "Hardware");
        ClickRow(w, APart);
        bool done = false;
        WhenModal<TFrmWzInput>([&](TFrmWzInput* d) {
            Activate(d);
            AInDialog(d);
            done = true;
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }));
    }
    // Moves the pick-mode box by keys to AIndex.
    static void PickModeByKeys(TFrmWzInput* d, int AIndex) {
        QComboBox* box = d->cboPickMode;
        box->setFocus();
        while (box->currentIndex() < AIndex) QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > AIndex) QTest::keyClick(box, Qt::Key_Up);
    }
};

// An item with stock keeps its pick mode 0; an item picked by batch may go back to 0.
TEST_F(GoodsDialogChecks, PickModeLeavesZeroOnlyWithoutStock) {
    db.exec("insert into pdate (System_Year,System_Month) values (2024,5)");
    ASSERT_TRUE(posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(2024, 5), 255));
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,PickMode) values (\"S0\",\"s\",5,0),(\"B2\",\"b\",5,2)");
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main')");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf')");
    db.exec("insert into `202405` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','S0',3)");
    EditItem("S0", [&](TFrmWzInput* d) {
        PickModeByKeys(d, 2);
        AnswerBox(QMessageBox::Ok);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(boxes, QStringList{GetLangString("PickModeCannotBeChangedAfterHappen")});
    EXPECT_EQ(Scalar("select PickMode from wz where PartNumber='S0'"), "0");
    boxes.clear();
    EditItem("B2", [&](TFrmWzInput* d) {
        PickModeByKeys(d, 0);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(Scalar("select PickMode from wz where PartNumber='B2'"), "0");
}

// The checks of OK whose read fails (the table or column renamed on the server while the dialog
// is open) refuse with the error: a new number is not taken for free, and an item's stock is not
// taken for none, so its pick mode stays.
TEST_F(GoodsDialogChecks, ChecksThatCannotReadRefuseOK) {
    db.exec("insert into pdate (System_Year,System_Month) values (2024,5)");
    ASSERT_TRUE(posting::CreateMonthTable(DM->dmglobal, posting::MonthTableName(2024, 5), 255));
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,PickMode) values (\"S0\",\"s\",5,0)");
    db.exec("insert into kfm (WarehouseCode,WarehouseName) values ('W1','Main')");
    db.exec("insert into hw (WarehouseCode,PositionCode,PositionName) values ('W1','P1','Shelf')");
    db.exec("insert into `202405` (WarehouseCode,PositionCode,PartNumber,FinalQuantity) values ('W1','P1','S0',3)");
    const QString refusal = GetLangString("CheckReadFailed").section("%s", 0, 0);
    ASSERT_FALSE(refusal.isEmpty());
    const struct {
        const char* Name;
        const char* Break;    // makes the check's read fail
        const char* Mend;     // undoes it
        const char* Named;    // in the server's error
        bool Renumber;        // a new number typed, else the pick mode moved to batches
    } cases[] = {
        {"number", "rename table wz to wz_kept", "rename table wz_kept to wz", ".wz'", true},
        {"stock", "alter table `202405` rename column FinalQuantity to FinalQuantity_kept",
         "alter table `202405` rename column FinalQuantity_kept to FinalQuantity", "FinalQuantity", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        boxes.clear();
        QString said;
        EditItem("S0", [&](TFrmWzInput* d) {
            if (c.Renumber) TypeInto(d->DBEdit1, "S9");
            else PickModeByKeys(d, 2);
            if (!c.Renumber) AnswerBox(QMessageBox::Ok);
            db.exec(c.Break);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            db.exec(c.Mend);
            if (c.Renumber) said = shelltest::BalloonTextOn(d->DBEdit1);
            EXPECT_TRUE(d->isVisible());
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
        if (!c.Renumber) {
            ASSERT_EQ(boxes.size(), 1);
            said = boxes[0];
        }
        EXPECT_TRUE(said.startsWith(refusal)) << said.toStdString();
        EXPECT_TRUE(said.contains(c.Named)) << said.toStdString();
        EXPECT_EQ(Scalar("select concat(group_concat(PartNumber),'|',max(PickMode)) from wz"), "S0|0");
    }
}

// A locked item is changed by the Administrator alone; anyone else is told and nothing is stored.
TEST_F(GoodsDialogChecks, ALockedItemIsKeptFromAnyoneButTheAdministrator) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,locked) values (\"L1\",\"old\",5,1)");
    const QString administrator = CurrentUser.UserName;
    ASSERT_TRUE(IsAdministrator(administrator));
    CurrentUser.UserName = QStringLiteral("clerk");
    EditItem("L1", [&](TFrmWzInput* d) {
        EXPECT_FALSE(d->dbchkLocked->isEnabled());
        TypeInto(d->cboName->lineEdit(), "new");
        AnswerBox(QMessageBox::Ok);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    CurrentUser.UserName = administrator;
    EXPECT_EQ(boxes, QStringList{GetLangString("itemlocked")});
    EXPECT_EQ(Scalar("select Name from wz where PartNumber='L1'"), "old");
    boxes.clear();
    EditItem("L1", [&](TFrmWzInput* d) {
        EXPECT_TRUE(d->dbchkLocked->isEnabled());
        TypeInto(d->cboName->lineEdit(), "new");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(Scalar("select concat(Name,'|',locked) from wz where PartNumber='L1'"), "new|1");
}

// OK checks the part number before the name: each refusal names the first fault left.
TEST_F(GoodsDialogChecks, OKNamesTheFirstFaultInItsOrder) {
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID) values (\"D1\",\"d\",5),(\"D2\",\"e\",5)");
    EditItem("D2", [&](TFrmWzInput* d) {
        QStringList balloons;
        TypeInto(d->DBEdit1, "   ");
        TypeInto(d->cboName->lineEdit(), "");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << shelltest::BalloonTextOn(d->DBEdit1);
        TypeInto(d->DBEdit1, "D1");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << shelltest::BalloonTextOn(d->DBEdit1);
        TypeInto(d->DBEdit1, "D3");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        balloons << shelltest::BalloonTextOn(d->cboName);
        EXPECT_EQ(balloons, (QStringList{GetLangString("PartNumberEmpty"),
                                         FormatLangText(GetLangString("GoodsExists"), {"D1"}),
                                         GetLangString("GoodsNameEmpty")}));
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(Scalar("select group_concat(concat(PartNumber,':',Name) order by PartNumber) from wz"), "D1:d,D2:e");
}

// An operator whose rights hide prices sees the dialog's hidden prices and rates masked as the
// goods list shows them, cannot type into them, and OK keeps what is stored; the arithmetic he
// may still run reads the stored value behind a mask, never the mask.
struct THiddenPriceCase {
    const char* Right;          // the user column set for the operator
    const char* Masked;         // the edits shown masked, by name
    const char* SellingPrice;   // typed into the selling price when it may be seen, else nullptr
    const char* StoredAfter;    // UnitPrice|SellingPrice|FCPrice|ProfitRate|RoyaltyRate|BOMCostPrice|BOMProcessPrice
};

class GoodsDialogHiddenPrices : public GoodsDialogChecks, public ::testing::WithParamInterface<THiddenPriceCase> {
protected:
    void TearDown() override {
        CurrentUser.HidePrice = CurrentUser.HideSellingPrice = 0;
        GoodsDialogChecks::TearDown();
    }
};

TEST_P(GoodsDialogHiddenPrices, MaskedInTheDialogAndKeptOnOK) {
    const THiddenPriceCase& c = GetParam();
    db.exec("insert into wz (PartNumber,Name,I_CATG_ID,TaxRate,UnitPrice,SellingPrice,FCPrice,ProfitRate,RoyaltyRate,"
            "BOMCostPrice,BOMProcessPrice) values (\"H1\",\"Hinge\",5,0,12.34,56.78,7.5,20,3,4.25,1.75)");
    // The operator's hiding right, as his rights row gives it.
    for (const TUserRightColumn& column : UserRightColumns())
        if (QLatin1String(column.Column) == QLatin1String(c.Right)) CurrentUser.*column.Field = 1;
    ASSERT_EQ(CurrentUser.HidePrice + CurrentUser.HideSellingPrice, 1);
    const QStringList masked = QString::fromLatin1(c.Masked).split(',');
    EditItem("H1", [&](TFrmWzInput* d) {
        for (const char* name : {"DBEdit5", "DBEdit4", "dbedtFCPrice", "dbedtProfitRate", "DBEdit11",
                                 "dbeBOMCostPrice", "dbeBOMProcessPrice"}) {
            auto* e = d->findChild<QLineEdit*>(name);
            ASSERT_NE(e, nullptr) << name;
            const bool hidden = masked.contains(QLatin1String(name));
            EXPECT_EQ(e->text() == TBaseDataForm::MaskText, hidden) << name << " " << e->text().toStdString();
            if (hidden) {
                EXPECT_TRUE(e->isReadOnly()) << name;
            }
        }
        if (c.SellingPrice) {
            TypeInto(d->DBEdit4, c.SellingPrice);
            QTest::keyClick(d->DBEdit4, Qt::Key_Tab);
        }
        TypeInto(d->cboName->lineEdit(), "Hinge 2");
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(Scalar("select concat_ws('|',Name,round(UnitPrice,2),round(SellingPrice,2),round(FCPrice,2),"
                     "round(ProfitRate,2),round(RoyaltyRate,2),round(BOMCostPrice,2),round(BOMProcessPrice,2)) "
                     "from wz where PartNumber='H1'"),
              QStringLiteral("Hinge 2|") + c.StoredAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, GoodsDialogHiddenPrices,
    ::testing::Values(
        // The selling price typed gives the profit rate over the hidden cost: (1 - 12.34 / 20) x 100.
        THiddenPriceCase{"HidePrice", "DBEdit5,dbedtFCPrice,dbedtProfitRate,dbeBOMCostPrice,dbeBOMProcessPrice", "20",
                         "12.34|20.00|7.50|38.30|3.00|4.25|1.75"},
        THiddenPriceCase{"HideSellingPrice", "DBEdit4,DBEdit11,dbedtProfitRate", nullptr,
                         "12.34|56.78|7.50|20.00|3.00|4.25|1.75"}),
    [](const auto& info) { return std::string(info.param.Right); });

} // namespace

} // namespace goods_list_test
