// The message panel of the status bar follows the window the operator works in: the record
// position in a master-data list, the hint of the focused field in a document editor, the
// welcome text elsewhere. Offscreen, with real key and mouse events.

#include "tests/support/SignedInFixture.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TDblClickTabControl.h"
#include "foundation/forms/TBaseMDIChildForm.h"
#include "foundation/lists/TBaseDataForm.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace shelltest;

// Stand-ins of the master-data list and document editor bases, which the main window knows
// by class name only.
class TBaseDataInputForm : public TBaseDataForm {
    Q_OBJECT
public:
    TBaseDataInputForm() { setWindowTitle(QStringLiteral("仓库信息")); }
    QString GetBaseSQLStr() override {
        return QStringLiteral("select * from (select 'A' as Code union all select 'B' union all select 'C') t");
    }
    void FormatStringText(TField& Sender, QString& Text, bool) override { Text = Sender.AsString(); }
};

class TBaseVoucherForm : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TBaseVoucherForm() {
        setWindowTitle(QStringLiteral("入库单"));
        auto* layout = new QVBoxLayout(this);
        edtCustomer = new QLineEdit(this);
        edtCustomer->setToolTip(QStringLiteral("输入往来单位代码或名称"));
        edtMemo = new QLineEdit(this);
        layout->addWidget(edtCustomer);
        layout->addWidget(edtMemo);
    }
    QLineEdit* edtCustomer;
    QLineEdit* edtMemo;
};

class TFrmPlainPage : public TBaseMDIChildForm {
    Q_OBJECT
public:
    TFrmPlainPage() { setWindowTitle(QStringLiteral("系统提醒")); }
};

class StatusMessage : public SignedIn {
protected:
    template <class T>
    T* Open() {
        FrmMain->ShowMDIChild(&T::staticMetaObject, [](QWidget*) { return new T; });
        T* child = nullptr;
        WaitFor([&] { return (child = FrmMain->findChild<T*>()) && child->isVisible() && FrmMain->TabCtrlWindows->count() > 0; }, 5000);
        return child;
    }
    QString PanelAfterIdle() {
        RunEventLoop(100);
        return FrmMain->PanelStatusMessage->text();
    }
};

QString RecordText(int recNo, int count) {
    QString text = GetLangString("record");
    text.replace(text.indexOf("%d"), 2, QString::number(recNo));
    text.replace(text.indexOf("%d"), 2, QString::number(count));
    return text;
}

TEST_F(StatusMessage, FollowsTheCurrentRecordOfAMasterDataList) {
    ASSERT_EQ(PanelAfterIdle(), GetLangString("Welcome"));
    auto* list = Open<TBaseDataInputForm>();
    ASSERT_NE(list, nullptr);
    list->DoSearch();
    ASSERT_EQ(list->DataSource1()->RecordCount(), 3);
    EXPECT_EQ(PanelAfterIdle(), RecordText(1, 3));

    list->DBGrid1->setFocus();
    QTest::keyClick(list->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(PanelAfterIdle(), RecordText(2, 3));
    QTest::keyClick(list->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(PanelAfterIdle(), RecordText(3, 3));
    QTest::keyClick(list->DBGrid1, Qt::Key_Up);
    EXPECT_EQ(PanelAfterIdle(), RecordText(2, 3));

    // Closing the last window brings the welcome text back.
    auto* close = qobject_cast<QAbstractButton*>(FrmMain->TabCtrlWindows->tabButton(0, QTabBar::RightSide));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return FrmMain->TabCtrlWindows->count() == 0; }, 5000));
    EXPECT_EQ(PanelAfterIdle(), GetLangString("Welcome"));
}

TEST_F(StatusMessage, ShowsTheHintOfTheFocusedFieldOfADocumentEditorAndTheWelcomeElsewhere) {
    auto* editor = Open<TBaseVoucherForm>();
    ASSERT_NE(editor, nullptr);
    struct Case {
        QLineEdit* field;
        QString shown;
    } const cases[] = {
        {editor->edtCustomer, editor->edtCustomer->toolTip()},
        {editor->edtMemo, GetLangString("Welcome")},  // a field without a hint
        {editor->edtCustomer, editor->edtCustomer->toolTip()},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.field, Qt::LeftButton);
        EXPECT_EQ(PanelAfterIdle(), c.shown);
    }

    // Another kind of window shows the welcome text; back in the editor, its field's hint.
    Open<TFrmPlainPage>();
    ASSERT_EQ(FrmMain->TabCtrlWindows->count(), 2);
    EXPECT_EQ(PanelAfterIdle(), GetLangString("Welcome"));
    const QRect editorTab = FrmMain->TabCtrlWindows->tabRect(0);
    QTest::mouseClick(FrmMain->TabCtrlWindows, Qt::LeftButton, {}, editorTab.center());
    ASSERT_EQ(FrmMain->TabCtrlWindows->currentIndex(), 0);
    QTest::mouseClick(editor->edtCustomer, Qt::LeftButton);
    EXPECT_EQ(PanelAfterIdle(), editor->edtCustomer->toolTip());
}

TEST_F(StatusMessage, ShowsTheHintOfTheControlTheMouseEntersUntilTheIdleTextChanges) {
    ASSERT_EQ(PanelAfterIdle(), GetLangString("Welcome"));
    QToolButton* button = nullptr;
    for (QToolButton* b : FrmMain->ToolBarCommon->findChildren<QToolButton*>())
        if (b->isVisible() && !b->toolTip().isEmpty()) button = b;
    ASSERT_NE(button, nullptr);

    QTest::mouseMove(button, button->rect().center());
    EXPECT_EQ(PanelAfterIdle(), button->toolTip());

    // Opening a list changes what the idle handler reports, which replaces the hint.
    auto* list = Open<TBaseDataInputForm>();
    ASSERT_NE(list, nullptr);
    list->DoSearch();
    EXPECT_EQ(PanelAfterIdle(), RecordText(1, 3));
}

} // namespace

#include "StatusMessageTest.moc"
