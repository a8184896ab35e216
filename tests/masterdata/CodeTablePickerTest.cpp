// The code tables kept and chosen in their pickers, each opened as the operator opens it: the
// edit button of the table's selector. New, Edit and Delete through the input dialog, the
// number keys of tax rates, values with quotes, bUpdate, Select and Cancel; the partner
// pickers of the customer and supplier selectors and FindCustomerNO; in the signed-in program,
// the payment way of the supplier and customer dialogs.

#include "tests/masterdata/ColumnWidth.h"
#include "tests/masterdata/MasterWindowFixture.h"
#include "tests/masterdata/PickerTestSupport.h"
#include "tests/masterdata/SelectorFixture.h"

#include "foundation/common/SqlValue.h"
#include "foundation/controls/TDBGridH.h"
#include "masterdata/CodeTables.h"
#include "masterdata/MasterDataModule.h"
#include "masterdata/PickerRoutines.h"
#include "masterdata/SelectorPickers.h"
#include "masterdata/TFrmPartner.h"
#include "masterdata/TFrmPartnerInput.h"
#include "platform/data/Field.h"
#include "tests/support/WindowShot.h"

#include <QComboBox>
#include <QMessageBox>

namespace code_table_picker_test {

using namespace mdtest;
using tarvik::data::TDataSet;

namespace {

class CodeTablePickers : public SelectorTest {
protected:
    static void SetUpTestSuite() {
        SelectorTest::SetUpTestSuite();
        suiteDb->exec(QString::fromUtf8(R"(
insert into taxrate (TaxRate) values (0.13),(0.06);
insert into xsfs (WayOfSale) values ('Retail'),('Wholesale');
insert into purchasetype (WayOfPurchase) values ('Local');
insert into prodtype (ProdType) values ('Batch');
insert into prtype (PrType) values ('Urgent');
insert into ckfs (WayOfWarehouseOut) values ('Issue');
insert into dhfs (WayOfWarehouseTransfer) values ('Move');
insert into fyfs (WayOfDispatch) values ('Truck');
insert into zffs (WayOfPayment) values ('Cash');
insert into thfs (thfs) values ('Self');
insert into currency (Currency) values ('RMB  ');
insert into dw (Unit) values ('  pcs');
)"));
    }
    void SetUp() override {
        SelectorTest::SetUp();
        InstallMasterData();
    }
    void TearDown() override {
        CurrentUser = RecUSER();
        SelectorTest::TearDown();
    }

    // Opens the picker from the selector's edit button; the answer runs inside it.
    template <class T>
    void OpenFromSelector(TSelectorForm& f, TFrameSelector* sel, std::function<void(T*)> answer) {
        bool ran = false;
        WhenModal<T>([&, answer](T* p) {
            ran = true;
            answer(p);
        });
        QTest::mouseClick(f.edtA, Qt::LeftButton);
        EXPECT_TRUE(sel->DroppedDown());
        ASSERT_TRUE(sel->GridPanel1->isVisible());
        QTest::mouseClick(sel->btnEdit, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    void SelectRow(TFrmCodeTable* p, const QString& value) {
        TDataSet* ds = p->DataSource1();
        ASSERT_TRUE(ds->Locate(p->Desc.ValueField, {value}, {}));
    }
};

TEST_F(CodeTablePickers, TaxRateTakesNumberKeysOnlyAndTheAddedRateIsChosen) {
    TSelectorForm f;
    auto* sel = new TFrameTaxRateSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    QString typed;
    bool updated = false;
    OpenFromSelector<TFrmGetTaxRate>(f, sel, [&](TFrmGetTaxRate* p) {
        EXPECT_EQ(p->windowTitle(), "Choose a tax rate");
        EXPECT_FALSE(p->bUpdate);
        // Letters other than E and e are not taken, E is a number key; what is no number or a
        // rate below 0 keeps the input open, its OK refused with the balloon of every number
        // edit; it is cancelled then and nothing is written.
        const struct {
            const char* keys;
            const char* seen;
            const char* key;
        } refused[] = {{"xQ0.1zE", "0.1E", "InvalidNumber"}, {"-0.05", "-0.05", "NumberNegative"}};
        for (const auto& r : refused) {
            QString balloon;
            bool stayed = false;
            WhenModalNamed(QStringLiteral("FrmInputQuery"), [&](QWidget* w) {
                auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                for (const QChar c : QString(r.keys)) QTest::keyClicks(edit, QString(c));
                typed = edit->text();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
                stayed = w->isVisible();
                balloon = shelltest::BalloonTextOn(edit);
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
            });
            QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
            EXPECT_EQ(typed, r.seen);
            EXPECT_TRUE(stayed) << r.keys;
            EXPECT_EQ(balloon, GetLangString(r.key).arg(r.seen));
            EXPECT_FALSE(p->bUpdate);
        }
        AnswerInput("ab0.17", true, &typed);
        QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
        EXPECT_EQ(typed, "0.17");
        updated = p->bUpdate;
        EXPECT_EQ(p->CurrentValue(), "0.17");
        QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    EXPECT_TRUE(updated);
    EXPECT_EQ(f.edtA->text(), "0.17");
    EXPECT_EQ(Scalar("select count(*) from taxrate where TaxRate=0.17"), "1");
    EXPECT_EQ(Scalar("select count(*) from taxrate"), "3");
}

TEST_F(CodeTablePickers, ValuesWithQuotesAreAddedChangedAndDeletedIntact) {
    TSelectorForm f;
    auto* sel = new TFrameXsfsSelector(&f.window);
    sel->Init(f.edtA);
    f.Show();
    bool updated = false;
    OpenFromSelector<TFrmGetxsfs>(f, sel, [&](TFrmGetxsfs* p) {
        AnswerInput(QString::fromUtf8("Say \"hi\" 'x' \\"));
        QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
        // The same value again is not refused.
        AnswerInput("Retail");
        QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
        // A cancelled input changes nothing.
        AnswerInput("Never", false);
        QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
        SelectRow(p, "Wholesale");
        AnswerInput("Whole \"sale\"");
        QTest::mouseClick(p->BtnEdit, Qt::LeftButton);
        SelectRow(p, "Retail");
        AnswerBox(QMessageBox::Yes);
        QTest::mouseClick(p->BtnDelete, Qt::LeftButton);
        updated = p->bUpdate;
        // A keyword stays applied across a refresh, which reloads the shared set.
        p->edtKeyWord->setFocus();
        QTest::keyClicks(p->edtKeyWord, "sale");
        QTest::keyClick(p->edtKeyWord, Qt::Key_Return);
        QTest::mouseClick(p->btnRefresh, Qt::LeftButton);
        EXPECT_EQ(p->DataSource1()->RecordCount(), 1);
        SelectRow(p, "Whole \"sale\"");
        // Enter in the grid chooses.
        p->DBGrid1->setFocus();
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    });
    EXPECT_TRUE(updated);
    EXPECT_EQ(f.edtA->text(), "Whole \"sale\"");
    EXPECT_EQ(Scalar("select group_concat(WayOfSale order by ID separator '|') from xsfs"),
              QString::fromUtf8("Whole \"sale\"|Say \"hi\" 'x' \\|Retail"));
}

struct PickerCase {
    TSelectorMember Member;
    const char* PickerClass;
    const char* Caption;  // English
    const char* Value;    // stored
    const char* Shown;    // put into the edit
};

class EveryCodeTable : public CodeTablePickers, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(EveryCodeTable, SelectorButtonOpensItsPickerSelectChoosesCancelKeeps) {
    const PickerCase c = GetParam();
    TSelectorForm f;
    TFrameSelector* sel = CreateSelector(c.Member, &f.window);
    sel->Init(f.edtA);
    f.Show();
    f.edtA->setText("before");
    OpenFromSelector<TFrmCodeTable>(f, sel, [&](TFrmCodeTable* p) {
        EXPECT_STREQ(p->metaObject()->className(), c.PickerClass);
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8(c.Caption));
        QTest::keyClick(p, Qt::Key_Escape);
    });
    EXPECT_EQ(f.edtA->text(), "before");
    OpenFromSelector<TFrmCodeTable>(f, sel, [&](TFrmCodeTable* p) {
        SelectRow(p, QString::fromUtf8(c.Value));
        QTest::mouseDClick(p->DBGrid1->viewport(), Qt::LeftButton, {},
                           p->DBGrid1->visualRect(p->DBGrid1->currentIndex()).center());
        if (p->isVisible()) QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
    });
    EXPECT_EQ(f.edtA->text(), QString::fromUtf8(c.Shown));
    // A disabled edit's button opens nothing.
    f.edtA->setEnabled(false);
    bool opened = false;
    QPointer<QTimer> answer = WhenModal<TFrmCodeTable>([&](TFrmCodeTable* p) {
        opened = true;
        p->reject();
    });
    FindPickerRoutine(SelectorMemberDesc(c.Member).Picker)(f.edtA);
    EXPECT_FALSE(opened);
    delete answer.data();
}

// The input of every code table, opened with New in its picker: a value takes its column's live
// width and not one character more, and quotes, percent signs, backslashes and comment marks are
// stored exactly; the tax rate, a number, refuses what is no number or below 0 with the balloon
// of every number edit and stores the rate typed.
TEST_P(EveryCodeTable, TheInputTakesTheLiveWidthAndStoresTheValueExactly) {
    const PickerCase c = GetParam();
    TSelectorForm f;
    TFrameSelector* sel = CreateSelector(c.Member, &f.window);
    sel->Init(f.edtA);
    f.Show();
    const QString odd = QStringLiteral("%1 %5 ' \" \\ ;--");
    QString table, field;
    QStringList stored, balloons, expectedBalloons;
    OpenFromSelector<TFrmCodeTable>(f, sel, [&](TFrmCodeTable* p) {
        table = QLatin1String(p->Desc.Table);
        field = QLatin1String(p->Desc.ValueField);
        if (p->Desc.NumbersOnly) {
            const struct {
                const char* typed;
                const char* key;
            } refused[] = {{"1.2.3", "InvalidNumber"}, {"-0.5", "NumberNegative"}};
            for (const auto& r : refused) {
                WhenModalNamed(QStringLiteral("FrmInputQuery"), [&](QWidget* w) {
                    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                    edit->setFocus();
                    QTest::keyClicks(edit, r.typed);
                    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
                    balloons << (w->isVisible() ? shelltest::BalloonTextOn(edit) : QStringLiteral("closed"));
                    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
                });
                QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
                expectedBalloons << GetLangString(r.key).arg(r.typed);
            }
            AnswerInput("0.09");
            QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
            stored << "0.09";
        } else {
            const int width = mdwidth::ColumnWidth(db, table, field);
            ASSERT_GT(width, 0);
            QString seen;
            AnswerInput(QString(width + 1, QLatin1Char('w')), true, &seen);
            QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
            EXPECT_EQ(seen, QString(width, QLatin1Char('w')));
            AnswerInput(odd);
            QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
            stored << QString(width, QLatin1Char('w')) << odd;
        }
        p->reject();
    });
    EXPECT_EQ(balloons.join('|').toStdString(), expectedBalloons.join('|').toStdString());
    // Each value read back as the server keeps it.
    for (const QString& value : stored) {
        const QString where = table == QLatin1String("taxrate") ? QStringLiteral("TaxRate=%1").arg(value)
                                                                : QStringLiteral("%1=%2").arg(field, QuotedSQLStr(value));
        const QString shown = table == QLatin1String("taxrate") ? QStringLiteral("round(TaxRate,2)") : field;
        EXPECT_EQ(db.rows(QStringLiteral("select %1 from %2 where %3").arg(shown, table, where)),
                  QList<QStringList>{QStringList{value}});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, EveryCodeTable,
    ::testing::Values(PickerCase{TSelectorMember::Unit, "TFrmGetJldw", "Choose a unit of measure", "  pcs", "pcs"},
                      PickerCase{TSelectorMember::TaxRate, "TFrmGetTaxRate", "Choose a tax rate", "0.06", "0.06"},
                      PickerCase{TSelectorMember::Currency, "TFrmGetCurrency", "Choose a currency", "RMB  ", "RMB"},
                      PickerCase{TSelectorMember::Xsfs, "TFrmGetxsfs", "Choose a way of sale", "Retail", "Retail"},
                      PickerCase{TSelectorMember::Cglx, "TFrmGetCgfs", "Choose a purchase type", "Local", "Local"},
                      PickerCase{TSelectorMember::Sclx, "TfrmGetSCLX", "Choose a production way", "Batch", "Batch"},
                      PickerCase{TSelectorMember::Sqlx, "TfrmGetSQLX", "Choose a requisition type", "Urgent", "Urgent"},
                      PickerCase{TSelectorMember::Rkfs, "TFrmGetRKFS", "Choose a way of stock-in", "Return in", "Return in"},
                      PickerCase{TSelectorMember::Ckfs, "TFrmGetCkfs", "Choose a way of stock-out", "Issue", "Issue"},
                      PickerCase{TSelectorMember::Dhfs, "TFrmGetDhfs", "Choose a way of transfer", "Move", "Move"},
                      PickerCase{TSelectorMember::Fyfs, "TFrmGetFyfs", "Choose a way of dispatch", "Truck", "Truck"},
                      PickerCase{TSelectorMember::Zffs, "TFrmGetZffs", "Choose a way of payment", "Cash", "Cash"},
                      PickerCase{TSelectorMember::Thfs, "TFrmGetThfs", "Choose a way of pick-up", "Self", "Self"}),
    [](const auto& info) { return std::string(info.param.PickerClass); });

// --- customers and suppliers

TEST_F(CodeTablePickers, PartnerButtonsWriteNumberAndNameAndFireOnSetValueOnce) {
    for (const bool customer : {true, false}) {
        SCOPED_TRACE(customer ? "customer" : "supplier");
        TSelectorForm f;
        TFrameSelector* sel = CreateSelector(customer ? TSelectorMember::Customer : TSelectorMember::Supplier, &f.window);
        sel->Init(f.edtA);
        int fired = 0;
        f.edtA->OnSetValue = [&](QObject*) { ++fired; };
        f.Show();
        QString before;
        OpenFromSelector<TFrmPartner>(f, sel, [&](TFrmPartner* p) {
            before = f.edtA->text();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        EXPECT_EQ(f.edtA->text(), before);
        EXPECT_EQ(fired, 0);
        OpenFromSelector<TFrmPartner>(f, sel, [&](TFrmPartner* p) {
            EXPECT_EQ(p->IsPicker(), true);
            ASSERT_TRUE(p->DataSource1()->Locate(customer ? "CustomerNO" : "SupplierNo", {customer ? "C002" : "S002"}, {}));
            QTest::mouseClick(p->btnSelect, Qt::LeftButton);
        });
        EXPECT_EQ(f.edtA->text(), customer ? QString::fromUtf8("C002 - 北京贸易") : QString("S002 - Bravo Supply"));
        EXPECT_EQ(fired, 1);
    }
}

struct FindCase {
    const char* Name;
    const char* KeyWord;
    bool Dialog;
    const char* Choose;  // the picker closes with Select on this customer; empty: Cancel
    const char* Result;
};

class FindCustomer : public CodeTablePickers, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCustomer, AnswersWithoutDialogForOneMatchAndKeepsTheNumberOnCancel) {
    const FindCase c = GetParam();
    DM->LoadCustomer(false);
    // A filter left on the shared set by someone else does not survive.
    DM->CustomerCDataSet.SetFiltered(true);
    bool dialog = false;
    QString keyShown;
    QPointer<QTimer> answer = WhenModal<TFrmGetCustomer>([&](TFrmGetCustomer* p) {
        dialog = true;
        keyShown = p->edtKeyWord->currentText();
        if (!*c.Choose) return p->reject();

        ASSERT_TRUE(p->DataSource1()->Locate("CustomerNO", {QString::fromUtf8(c.Choose)}, {}));
        QTest::mouseClick(p->btnSelect, Qt::LeftButton);
    });
    QString number = "ENTRY";
    FindCustomerNO(QString::fromUtf8(c.KeyWord), number);
    EXPECT_EQ(dialog, c.Dialog);
    if (dialog) {
        EXPECT_EQ(keyShown, QString::fromUtf8(c.KeyWord));
    }
    EXPECT_EQ(number, QString::fromUtf8(c.Result));
    EXPECT_FALSE(DM->CustomerCDataSet.Filtered());
    delete answer.data();  // not left waiting for another test's windows
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, FindCustomer,
    ::testing::Values(FindCase{"OneMatch", "北京", false, "", "C002"},
                      FindCase{"NoneCancelled", "Nobody", true, "", "ENTRY"},
                      FindCase{"SeveralCancelled", "Ltd", true, "", "ENTRY"},
                      FindCase{"SeveralChosen", "Ltd", true, "C'01", "C'01"},
                      FindCase{"EmptyKeyword", "", true, "C003", "C003"},
                      FindCase{"CaseCounts", "acme", true, "", "ENTRY"}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- the payment way of the supplier and customer dialogs ---------------------------------------

struct PayWayCase {
    const char* Name;
    const char* Language;
    const char* List;      // the list's entry in the basic-data menu
    const char* KeyField;
    const char* Number;    // the partner edited
    const char* Choose;    // a way chosen by its row (clicked, then Enter); empty: Added is added
    const char* Added;     // typed into the input dialog, added and chosen with Select
    const char* Chosen;    // in the dialog's edit, then stored as the partner's PayType
    const char* Ways;      // the ways of payment afterwards
};

class PartnerPayWay : public mdwin::MasterWindowTest, public ::testing::WithParamInterface<PayWayCase> {
protected:
    QString Language() const override { return QString::fromUtf8(GetParam().Language); }
    // The edit buttons run the picker routines that master data registers.
    void RegisterTargets() override { InstallMasterData(); }
};

// The payment way's edit button in the dialog of a partner opened with Edit from the list
// opens the ways-of-payment picker; the way chosen (or added) there lands in the edit and OK
// stores it with the partner.
TEST_P(PartnerPayWay, ButtonOpensThePickerAndTheChosenWayIsStoredWithThePartner) {
    const PayWayCase& c = GetParam();
    db.exec("insert into zffs (WayOfPayment) values ('Cash'),('Credit'),('Cheque');"
            "insert into gfdw (SupplierNo,CropName,PayType) values ('S1','Alpha','Cash');"
            "insert into customer (CustomerNO,CropName,PayType) values ('C1','Acme','Cash')");
    DM->Loadzffs(true);
    auto* list = OpenList<TFrmPartner>(QString::fromUtf8(c.List));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->DataSource1()->Locate(QString::fromUtf8(c.KeyField), {QString::fromUtf8(c.Number)}));
    QString picker, before, chosen;
    TPickedIntoEdit picked;
    bool updated = false;
    WhenModal<TFrmPartnerInput>([&](TFrmPartnerInput* d) {
        before = d->edtZffs->text();
        WhenModal<TFrmCodeTable>([&](TFrmCodeTable* p) {
            picker = p->metaObject()->className();
            tarvik::test::SaveWindowShot(p, QString("PayWayPicker_%1").arg(c.Language));
            if (*c.Choose) {
                EXPECT_TRUE(ClickRowOf(p->DBGrid1, "WayOfPayment", QString::fromUtf8(c.Choose)));
                chosen = p->CurrentValue();
                QTest::keyClick(p->DBGrid1, Qt::Key_Return);
            } else {
                AnswerInput(QString::fromUtf8(c.Added));
                QTest::mouseClick(p->BtnAdd, Qt::LeftButton);
                chosen = p->CurrentValue();
                updated = p->bUpdate;
                QTest::mouseClick(p->BtnSelect, Qt::LeftButton);
            }
            if (p->isVisible()) p->reject();
        });
        picked = PickIntoEdit(d->edtZffs, QString("PartnerDialogPayWay_%1").arg(c.Language));
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        if (d->isVisible()) d->reject();
    });
    QTest::mouseClick(list->BtnEdit, Qt::LeftButton);
    ASSERT_TRUE(shelltest::WaitFor([] { return !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(picked.Opened);
    EXPECT_TRUE(picked.Stayed) << "choosing in the picker does not close the dialog";
    EXPECT_EQ(picker, "TFrmGetZffs");
    EXPECT_EQ(before, "Cash");
    EXPECT_EQ(chosen, QString::fromUtf8(c.Chosen));
    EXPECT_EQ(picked.Shown, QString::fromUtf8(c.Chosen));
    EXPECT_EQ(updated, !*c.Choose);
    const bool customer = QString::fromUtf8(c.KeyField) == "CustomerNO";
    EXPECT_EQ(Scalar(QString("select PayType from %1 where %2='%3'")
                         .arg(customer ? "customer" : "gfdw", c.KeyField, c.Number)),
              QString::fromUtf8(c.Chosen));
    EXPECT_EQ(Scalar("select group_concat(WayOfPayment order by ID separator '|') from zffs"), QString::fromUtf8(c.Ways));
}

INSTANTIATE_TEST_SUITE_P(
    Partners, PartnerPayWay,
    ::testing::Values(PayWayCase{"SupplierChoosesAWay", "CHINESE_SIMPLIFIED", "Gfdw", "SupplierNo", "S1", "Credit", "",
                                 "Credit", "Cash|Credit|Cheque"},
                      PayWayCase{"CustomerAddsAWayWithQuotes", "ENGLISH", "customer", "CustomerNO", "C1", "",
                                 "Net \"30\" 'days'", "Net \"30\" 'days'", "Cash|Credit|Cheque|Net \"30\" 'days'"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace code_table_picker_test
