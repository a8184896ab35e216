// Warehouse and department rights of an operator: the dialogs' checks, codes stored as they
// are, two workstations adding the same row, and what the operator then reaches.

#include "OperatorsTestSupport.h"
#include "datamodule/DMTitles.h"
#include "platform/mysql/MyConnection.h"
#include "shell/RightRowDialogs.h"
#include "shell/RightRows.h"

#include <QCheckBox>
#include <QTabWidget>
#include "foundation/controls/TKeyComboBox.h"

namespace right_rows_test {

namespace {

using namespace shelltest;

class RightRows : public OperatorsWindow {
protected:
    // Adds or modifies a row through the window's dialog: the code chosen by typing it in
    // the drop-down, the boxes clicked into the given state; the texts of the message boxes
    // the dialog and the window showed.
    QStringList EditRow(QPushButton* AButton, const QString& ACode, bool ARead, bool AWrite,
                        QString* ACaption = nullptr) {
        MessageAnswerer answer;
        bool shown = false;
        WhenModal<TRightRowDialog>([&](TRightRowDialog* d) {
            shown = true;
            if (ACaption) *ACaption = d->windowTitle();
            if (!ACode.isNull()) {
                d->cboCode->setFocus();
                QTest::keyClicks(d->cboCode, ACode);
            }
            if (d->chkRead->isChecked() != ARead) Tick(d->chkRead);
            if (d->chkWrite->isChecked() != AWrite) Tick(d->chkWrite);
            QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            // A refusal keeps the dialog open.
            if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
        Click(AButton);
        EXPECT_TRUE(shown);
        return answer.Texts;
    }

    QList<QStringList> Rows(const char* ATable, int AID) {
        return db.rows(QStringLiteral("select %1,`read`,`write` from %2 where ID=%3 order by 1")
                           .arg(QLatin1String(ATable) == QLatin1String("wr") ? QStringLiteral("WarehouseCode")
                                                                   : QStringLiteral("DepartmentNO"),
                                QLatin1String(ATable), QString::number(AID)));
    }
};

TEST_F(RightRows, AddRefuseDuplicatesAndModify) {
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "u2");
    QString caption;
    EXPECT_TRUE(EditRow(w->Button3, "W1", true, false, &caption).isEmpty());
    EXPECT_TRUE(caption.endsWith(" - " + GetLangString("zj")));
    EXPECT_EQ(Rows("wr", U2), (QList<QStringList>{{"W1", "1", "0"}}));
    EXPECT_EQ(w->WarehouseRights()->RecordCount(), 1);
    EXPECT_TRUE(w->WarehouseRights()->Fields(0).DisplayText().startsWith("W1 - Main"));

    // The same warehouse again is refused in the dialog.
    EXPECT_EQ(EditRow(w->Button3, "W1", true, true), QStringList{GetLangString("duplicatewhq")});
    // No warehouse chosen.
    EXPECT_EQ(EditRow(w->Button3, QString(), true, true), QStringList{GetLangString("WarehouseCodeEmpty")});
    // Modifying without a change of warehouse needs no check.
    EXPECT_TRUE(EditRow(w->Button4, QString(), true, true, &caption).isEmpty());
    EXPECT_TRUE(caption.endsWith(" - " + GetLangString("xg")));
    EXPECT_EQ(Rows("wr", U2), (QList<QStringList>{{"W1", "1", "1"}}));
    // A code holding a double quote is stored as it is.
    EXPECT_TRUE(EditRow(w->Button3, "W\"", false, true).isEmpty());
    EXPECT_EQ(Rows("wr", U2), (QList<QStringList>{{"W\"", "0", "1"}, {"W1", "1", "1"}}));

    // Departments alike.
    w->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(EditRow(w->Button3, "D1", true, true).isEmpty());
    EXPECT_EQ(EditRow(w->Button3, "D1", true, true), QStringList{GetLangString("duplicateb")});
    EXPECT_EQ(EditRow(w->Button3, QString(), true, true), QStringList{GetLangString("DepartmentNOEmpty")});
    EXPECT_EQ(Rows("br", U2), (QList<QStringList>{{"D1", "1", "1"}}));

    // Delete asks first.
    {
        MessageAnswerer answer(QMessageBox::No);
        Click(w->Button5);
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
    }
    EXPECT_EQ(Rows("br", U2).size(), 1);
    {
        MessageAnswerer answer(QMessageBox::Yes);
        Click(w->Button5);
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts.isEmpty(); }));
    }
    EXPECT_TRUE(Rows("br", U2).isEmpty());
}

TEST_F(RightRows, TwoWorkstationsAddingOneRowStoreItOnce) {
    tarvik::mysql::TMyConnection first, second;
    first.Open(ServerParamsFor(db.name()));
    second.Open(ServerParamsFor(db.name()));
    // Both found the warehouse free; the key decides.
    QString error;
    ASSERT_EQ(RightRowExists(*DM, TRightTable::Warehouse, U2, "W1", error), std::optional<bool>(false));
    int stored = 0;
    QStringList refused;
    for (auto* connection : {&first, &second}) {
        try {
            InsertRightRow(*connection, TRightTable::Warehouse, U2, "W1", true, false);
            ++stored;
        } catch (const std::exception& e) {
            if (IsDuplicateRightRow(e)) refused << RightTableDesc(TRightTable::Warehouse).DuplicateKey;
        }
    }
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(refused, QStringList{"duplicatewhq"});
    EXPECT_EQ(Rows("wr", U2).size(), 1);

    // The window shows the key's refusal when the other workstation came first.
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "u2");
    MessageAnswerer answer;
    WhenModal<TRightRowDialog>([&](TRightRowDialog* d) {
        d->cboCode->setFocus();
        QTest::keyClicks(d->cboCode, "W2");
        second.ExecSQL(QStringLiteral("insert into wr (ID,WarehouseCode,`read`,`write`) values (%1,'W2',1,1)").arg(U2));
        // The dialog's own look saw the row; the key would have refused it as well.
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        if (d->isVisible()) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    Click(w->Button3);
    EXPECT_EQ(answer.Texts, QStringList{GetLangString("duplicatewhq")});
    EXPECT_EQ(Rows("wr", U2).size(), 2);
}

// The dialog's look for the operator's row cannot read the rights table: the row is not stored
// as if the code were free, the dialog says the server's error and stays open.
TEST_F(RightRows, ALookThatCannotReadTheRightsStoresNothingAndSaysTheError) {
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "u2");
    for (const char* table : {"wr", "br"}) {
        SCOPED_TRACE(table);
        const bool warehouse = QLatin1String(table) == QLatin1String("wr");
        w->PageControl1->setCurrentIndex(warehouse ? 0 : 1);
        QStringList boxes;
        bool stillOpen = false;
        {
            MessageAnswerer answer;
            WhenModal<TRightRowDialog>([&](TRightRowDialog* d) {
                d->cboCode->setFocus();
                QTest::keyClicks(d->cboCode, warehouse ? "W1" : "D1");
                db.exec(QString("rename table %1 to %1_kept").arg(table));
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
                db.exec(QString("rename table %1_kept to %1").arg(table));
                stillOpen = d->isVisible();
                if (stillOpen) QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            });
            Click(w->Button3);
            boxes = answer.Texts;
        }
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(GetLangString("CheckReadFailed").section("%s", 0, 0))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QString(".%1'").arg(table))) << boxes[0].toStdString();
        EXPECT_TRUE(Rows(table, U2).isEmpty());
    }
}

TEST_F(RightRows, AnOperatorWithOneWarehouseReachesOnlyThatOne) {
    QStringList all;
    GetWarehouseList(*DM, all, TFilter::fFilter);
    EXPECT_EQ(all.size(), 3);
    TFrmUser* w = OpenUsers();
    ASSERT_NE(w, nullptr);
    SelectUser(w, "u2");
    EXPECT_TRUE(EditRow(w->Button3, "W1", true, false).isEmpty());
    SignInAs("u2", "pw2");
    ASSERT_EQ(CurrentUser.UserName, "u2");
    QStringList reachable;
    GetWarehouseList(*DM, reachable, TFilter::fFilter);
    ASSERT_EQ(reachable.size(), 1);
    EXPECT_TRUE(reachable.first().startsWith("W1 - "));
    EXPECT_TRUE(DM->IsWarehouseReadable("W1"));
    EXPECT_FALSE(DM->IsWarehouseWriteable("W1"));
}

} // namespace

} // namespace right_rows_test
