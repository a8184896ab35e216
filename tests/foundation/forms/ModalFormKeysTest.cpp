// The keys of the dialog bases (Enter moves on, the arrows walk the controls of a small
// dialog but not of an input dialog) and the minimising rule of modal dialogs.

#include "foundation/forms/TBaseModalForm.h"
#include "foundation/forms/TBaseModalInputForm.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A code edit, a unit box with three units, a name edit and a memo, on the dialog's client.
template <class Base>
class TFrmKeysProbe : public Base {
public:
    explicit TFrmKeysProbe(QWidget* parent = nullptr) : Base(parent) {
        QWidget* client = this;
        // An input dialog places its controls on PanelClient, other dialogs on the form itself.
        // The member is reached through this because the base is a template parameter, and the
        // branch is dropped for bases without that panel.
        if constexpr (std::is_base_of_v<TBaseModalInputForm, Base>) client = this->PanelClient;
        auto* layout = new QVBoxLayout(client);
        edtCode = new QLineEdit(client);
        cbUnit = new QComboBox(client);
        cbUnit->addItems({"pcs", "box", "kg"});
        edtName = new QLineEdit(client);
        memo = new QPlainTextEdit(client);
        for (QWidget* w : {static_cast<QWidget*>(edtCode), static_cast<QWidget*>(cbUnit),
                           static_cast<QWidget*>(edtName), static_cast<QWidget*>(memo)})
            layout->addWidget(w);
        // The tab order is fixed here because Enter and the arrows are expected to follow it:
        // code, unit, name, memo.
        QWidget::setTabOrder(edtCode, cbUnit);
        QWidget::setTabOrder(cbUnit, edtName);
        QWidget::setTabOrder(edtName, memo);
        this->resize(300, 260);
    }
    QLineEdit* edtCode;
    QComboBox* cbUnit;
    QLineEdit* edtName;
    QPlainTextEdit* memo;
};

// Q_OBJECT sits in the concrete classes because moc does not accept it in a class template.
class TFrmSmallProbe : public TFrmKeysProbe<TBaseModalForm> {
    Q_OBJECT
    using TFrmKeysProbe::TFrmKeysProbe;
};
class TFrmInputProbe : public TFrmKeysProbe<TBaseModalInputForm> {
    Q_OBJECT
    using TFrmKeysProbe::TFrmKeysProbe;
};

struct ModalKeys : ::testing::Test {
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }

    // Keys reach a control only in an active window, so this waits for activation before it sets
    // the starting focus.
    template <class Form>
    void ShowActive(Form& form) {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.edtCode->setFocus();
    }
    // Presses the key in whatever control has the focus; names the control that has it after.
    static QWidget* Press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        return QApplication::focusWidget();
    }

    tarvik::test::TempProgramDir dir;
};

} // namespace

TEST_F(ModalKeys, TheArrowsWalkASmallDialogAndAComboBoxLeavesOnlyAtItsEnds) {
    TFrmSmallProbe form;
    ShowActive(form);
    // The focus and the unit index are those expected after the key, and each step starts from
    // where the previous one ended.
    struct Step { Qt::Key key; QWidget* focus; int unit; };
    // The first Down enters the box without changing its unit. The next two choose units 1 and 2,
    // and only the fourth, with no unit left below, moves on to the name edit. Up mirrors this and
    // leaves the box only from unit 0.
    const Step steps[] = {
        {Qt::Key_Down, form.cbUnit, 0}, {Qt::Key_Down, form.cbUnit, 1}, {Qt::Key_Down, form.cbUnit, 2},
        {Qt::Key_Down, form.edtName, 2}, {Qt::Key_Up, form.cbUnit, 2}, {Qt::Key_Up, form.cbUnit, 1},
        {Qt::Key_Up, form.cbUnit, 0}, {Qt::Key_Up, form.edtCode, 0}, {Qt::Key_Return, form.cbUnit, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Press(s.key), s.focus) << "key " << s.key;
        EXPECT_EQ(form.cbUnit->currentIndex(), s.unit) << "key " << s.key;
    }
    form.memo->setFocus();
    QTest::keyClicks(form.memo, "a");
    // In the memo Enter belongs to the text: it adds a line and the focus stays.
    EXPECT_EQ(Press(Qt::Key_Return), form.memo);
    EXPECT_EQ(form.memo->toPlainText(), "a\n");
}

TEST_F(ModalKeys, AnInputDialogMovesOnWithEnterButLeavesTheArrowsToTheControls) {
    TFrmInputProbe form;
    ShowActive(form);
    // In the small dialog the same key would have moved to the unit box.
    EXPECT_EQ(Press(Qt::Key_Down), form.edtCode);
    EXPECT_EQ(Press(Qt::Key_Return), form.cbUnit);
    // The box takes Down itself and goes from unit 0 to 1, while Enter in the next step leaves it
    // without changing the unit.
    EXPECT_EQ(Press(Qt::Key_Down), form.cbUnit);
    EXPECT_EQ(form.cbUnit->currentIndex(), 1);
    EXPECT_EQ(Press(Qt::Key_Return), form.edtName);
    EXPECT_EQ(Press(Qt::Key_Return), form.memo);
    EXPECT_EQ(Press(Qt::Key_Return), form.memo);
}

// A dialog that gives no control the focus opens in its first field, not on its OK button,
// in both bases; a dialog that chose a control keeps it.
TEST_F(ModalKeys, ADialogOpensInItsFirstFieldUnlessItChoseOne) {
    TFrmSmallProbe small;
    TFrmInputProbe input;
    for (TBaseModalForm* form : {static_cast<TBaseModalForm*>(&small), static_cast<TBaseModalForm*>(&input)}) {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // The two probes share only the dialog base, which does not know the code edit, so it is
        // picked by address.
        QWidget* code = form == &small ? small.edtCode : input.edtCode;
        EXPECT_EQ(QApplication::focusWidget(), code);
        // Typing shows that the focused field really takes input, not merely that it is reported
        // as focused.
        QTest::keyClicks(QApplication::focusWidget(), "A1");
        EXPECT_EQ(static_cast<QLineEdit*>(code)->text(), "A1");
        // Hidden so that it does not compete with the next dialog for activation.
        form->hide();
    }
    TFrmSmallProbe chosen;
    // Chosen before the dialog is shown; Qt remembers it as the window's focus widget, and opening
    // must not replace it.
    chosen.edtName->setFocus();
    chosen.show();
    chosen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chosen));
    EXPECT_EQ(QApplication::focusWidget(), chosen.edtName);
}

TEST_F(ModalKeys, MinimisingAModalDialogMinimisesTheProgramAndAModelessOneOnlyItself) {
    // Exactly one of the two windows ends up minimised: the main window for a modal dialog, the
    // dialog itself for a modeless one.
    struct Case { bool modal; bool mainMinimised; bool dialogMinimised; };
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        QWidget mainWindow;
        mainWindow.resize(400, 300);
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        // Declared after its parent, so it is destroyed first and the parent does not try to
        // delete an object on the stack.
        TFrmSmallProbe dialog(&mainWindow);
        // open() makes the dialog modal but returns at once, whereas exec() would block before the
        // minimise command below.
        if (c.modal) dialog.open();
        else dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.setWindowState(dialog.windowState() | Qt::WindowMinimized); // the window's minimise command
        // Lets the window state changes be handled before either window is asked for its state.
        QApplication::processEvents();
        EXPECT_EQ(mainWindow.isMinimized(), c.mainMinimised) << "modal " << c.modal;
        EXPECT_EQ(dialog.isMinimized(), c.dialogMinimised) << "modal " << c.modal;
        dialog.reject();
    }
}

#include "ModalFormKeysTest.moc"
