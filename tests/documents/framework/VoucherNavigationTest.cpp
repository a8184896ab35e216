// The editors' record navigation through the stock-in editor opened from the menu: the stored
// documents in entry order (by operation date, documents of one date by number, documents
// without a date first), the tool buttons enabled after each move, an empty kind, and the
// documents shown after a delete.

#include "tests/documents/inventory/BoxAnswers.h"
#include "tests/documents/inventory/StockInFixture.h"

#include "foundation/common/LangFormat.h"

#include <QAction>
#include <QLineEdit>

#include <vector>

namespace stockintest {
namespace voucher_navigation_test {
namespace {

// A tool button clicked, the document it shows and the navigation buttons enabled afterwards.
struct TMove {
    const char* Button;
    const char* Shown;
    bool Top, Prior, Next, Bottom;
};

class VoucherNavigation : public StockIn {
protected:
    static QToolButton* Button(TFrmIN* f, const QString& AName) {
        if (AName == "Top") return f->ToolBtnTop;
        if (AName == "Prior") return f->ToolBtnPrior;
        if (AName == "Next") return f->ToolBtnNext;
        if (AName == "Bottom") return f->ToolBtnBottom;
        return f->ToolBtnDelete;
    }
    // Clicks the buttons in turn (a delete answered with yes) and checks each move.
    static void Walk(TFrmIN* f, const std::vector<TMove>& AMoves) {
        int step = 0;
        for (const TMove& m : AMoves) {
            SCOPED_TRACE(testing::Message() << "step " << ++step << ": " << m.Button);
            const QString button = QString::fromLatin1(m.Button);
            const bool del = button == "Delete";
            const auto boxes = AnswerBoxes(del ? std::vector{QMessageBox::Yes} : std::vector<QMessageBox::StandardButton>{});
            Click(Button(f, button));
            EXPECT_EQ(boxes->Shown.size(), del ? 1u : 0u);
            EXPECT_EQ(f->EdtDjbh->text(), QString::fromLatin1(m.Shown));
            EXPECT_EQ(f->Action_Top->isEnabled(), m.Top);
            EXPECT_EQ(f->Action_Prior->isEnabled(), m.Prior);
            EXPECT_EQ(f->Action_Next->isEnabled(), m.Next);
            EXPECT_EQ(f->Action_Bottom->isEnabled(), m.Bottom);
        }
    }
};

TEST_F(VoucherNavigation, DocumentsOfOneDateGoByNumberAndUndatedOnesFirst) {
    const QString same = "2024-06-10 08:00:00";
    for (const char* no : {"B3", "A9", "B1", "B2", "N1"}) StoreStockIn(no, same);
    StoreStockIn("A5", "2024-06-01 08:00:00");
    db.exec("update rkdhz set OperatDate=null where VoucherNO='N1'");
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Walk(f, {{"Bottom", "B3", true, true, false, false},
             {"Prior", "B2", true, true, true, true},
             {"Prior", "B1", true, true, true, true},
             {"Next", "B2", true, true, true, true},
             {"Top", "N1", false, false, true, true},
             {"Next", "A5", true, true, true, true},
             {"Next", "A9", true, true, true, true},
             {"Next", "B1", true, true, true, true},
             {"Next", "B2", true, true, true, true},
             {"Next", "B3", true, true, false, false},
             {"Prior", "B2", true, true, true, true},
             {"Prior", "B1", true, true, true, true},
             {"Prior", "A9", true, true, true, true},
             {"Prior", "A5", true, true, true, true},
             {"Prior", "N1", false, false, true, true}});
}

TEST_F(VoucherNavigation, AnEmptyKindShowsNothingWhateverTheMove) {
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Walk(f, {{"Bottom", "", true, true, false, false},
             {"Prior", "", false, false, true, true},
             {"Next", "", true, true, false, false},
             {"Top", "", false, false, true, true},
             {"Next", "", true, true, false, false}});
}

// A delete shows the document before the deleted one; the first deleted, the one that took its
// place; the navigation goes on from there.
TEST_F(VoucherNavigation, ADeleteShowsThePriorDocumentOrTheOneThatTookThePlace) {
    const QString same = "2024-06-10 08:00:00";
    for (const char* no : {"A1", "A2", "A3", "A4"}) StoreStockIn(no, same);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Walk(f, {{"Prior", "A3", true, true, true, true},
             {"Delete", "A2", true, true, true, true},
             {"Top", "A1", false, false, true, true},
             {"Delete", "A2", false, false, true, true},
             {"Next", "A4", true, true, false, false},
             {"Prior", "A2", false, false, true, true}});
    EXPECT_EQ(db.scalar("select group_concat(VoucherNO order by VoucherNO) from rkdhz").value_or(""), "A2,A4");
}

// Moves after a document was added or removed elsewhere go on from the place shown: the Next of
// the last one shows a document added since, a Prior skips none removed since.
TEST_F(VoucherNavigation, MovesGoOnFromThePlaceShownWhileOthersChangeTheKind) {
    const QString same = "2024-06-10 08:00:00";
    for (const char* no : {"A1", "A2", "A3"}) StoreStockIn(no, same);
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EdtDjbh->text(), "A3");
    StoreStockIn("A4", same);
    db.exec("delete from rkd where VoucherNO='A1'; delete from rkdhz where VoucherNO='A1'");
    f->Action_Next->setEnabled(true);
    Walk(f, {{"Next", "A4", true, true, false, false},
             {"Prior", "A3", true, true, true, true},
             {"Prior", "A2", false, false, true, true}});
}

// An operator who may read warehouse W1 and department D1 only: the moves pass over the
// documents with no line in W1 and those whose stocker works in another department, as the list
// does; opening one of those by its number is refused and shows nothing of it.
TEST_F(VoucherNavigation, MovesAndOpeningByNumberKeepToTheWarehousesAndDepartmentsTheOperatorMayRead) {
    db.exec("insert into bm (DepartmentNO,DepartmentName) values ('D1','Stores'),('D2','Works')");
    db.exec("insert into person (WorkingNO,Name,DepartmentNO) values ('E1','Ann','D1'),('E2','Bob','D2')");
    const QString same = "2024-06-10 08:00:00";
    for (const char* no : {"A1", "A2", "A3", "A4", "A5", "A6"}) StoreStockIn(no, same);
    // A2 in W2, A5 stocked by a D2 employee, A6 by a D1 employee.
    db.exec("update rkd set WarehouseCode='W2',PositionCode='C1' where VoucherNO='A2'");
    db.exec("update rkdhz set StockerNO='E2' where VoucherNO='A5'");
    db.exec("update rkdhz set StockerNO='E1' where VoucherNO='A6'");
    db.exec(QString("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W1',1,1),(%1,'W2',0,0)")
                .arg(CurrentUser.ID));
    db.exec(QString("insert into br (ID,DepartmentNO,`read`,`write`) values (%1,'D1',1,1),(%1,'D2',0,0)")
                .arg(CurrentUser.ID));
    // Departments entered after sign-in, as on another workstation: the list is read again.
    DM->LoadDept(true);
    DM->LoadWarehouseRights();
    DM->LoadDeptRights();
    TFrmIN* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    Walk(f, {{"Bottom", "A6", true, true, false, false},
             {"Prior", "A4", true, true, true, true},
             {"Prior", "A3", true, true, true, true},
             {"Prior", "A1", false, false, true, true},
             {"Next", "A3", true, true, true, true},
             {"Next", "A4", true, true, true, true},
             {"Next", "A6", true, true, false, false},
             {"Top", "A1", false, false, true, true}});
    for (const char* no : {"A2", "A5"}) {
        SCOPED_TRACE(no);
        QString text;
        const auto box = AnswerBox(&text);
        TBaseVoucherForm* other = OpenVoucherForm(vtRKD, CMD::cmdVIEW, QString::fromLatin1(no), false);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(WaitFor([&] { return !text.isEmpty(); }, 5000));
        EXPECT_EQ(text, FormatLangText(GetLangString("novoucherreadright"), {QString::fromLatin1(no)}));
        EXPECT_EQ(other->EdtDjbh->text(), "");
        for (int col = 0; col < other->sgVoucherDetail->ColCount(); ++col)
            for (const char* part : {"A", "Bolt"})
                EXPECT_NE(other->sgVoucherDetail->Cells(col, 1), part) << "column " << col;
        other->close();
    }
}

} // namespace

} // namespace voucher_navigation_test
} // namespace stockintest
