// Any label of a form, also the label of a labelled edit, is renamed by a click and kept in
// the custom text file under the form's section.

#include "foundation/controls/TLabeledEdit.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Clicks labels on a small form, types new text into the editor that appears and checks the label
// and the custom language file. The probe form holds a plain label and a labelled edit, whose
// label belongs to the edit and has a longer key. FormCreate runs last in the constructor, when
// both controls have the object names that the file keys begin with.
class TFrmRenameProbe : public TBaseForm {
    Q_OBJECT
public:
    TFrmRenameProbe() {
        resize(320, 200);
        lblName = new QLabel("Name", this);
        lblName->setObjectName("lblName");
        lblName->setGeometry(20, 20, 80, 20);
        edtCode = new TLabeledEdit(this);
        edtCode->setObjectName("edtCode");
        edtCode->SetEditLabelCaption("Code");
        edtCode->setGeometry(20, 100, 120, 24);
        FormCreate();
    }
    QLabel* lblName;
    TLabeledEdit* edtCode;
};

struct LabelRenaming : ::testing::Test {
    void SetUp() override { SetExePath(dir.path()); }
    void TearDown() override { SetExePath(QString()); }
    tarvik::test::TempProgramDir dir;
};

} // namespace

TEST_F(LabelRenaming, AClickedLabelTakesTheTypedTextAndTheCustomFileKeepsIt) {
    TFrmRenameProbe form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case { QLabel* label; const char* key; const char* text; };
    const Case cases[] = {{form.lblName, "lblName.Caption", "Full name"},
                          {form.edtCode->EditLabel(), "edtCode.EditLabel.Caption", "Item code"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.label->isVisible()) << c.key;
        QTest::mouseClick(c.label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // A click on the label of a labelled edit could simply focus the edit; the renaming editor
        // must be a different widget.
        ASSERT_NE(editor, static_cast<QWidget*>(form.edtCode)) << c.key;
        QTest::keyClicks(editor, c.text);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible()) << c.key;
        EXPECT_EQ(c.label->text(), c.text);
        // Opened anew for each case, so the value is read from the file and not from the form.
        const TMemIniFile custom(GetCustomLanguageFileName());
        EXPECT_EQ(custom.ReadString(form.Section(), c.key, ""), c.text);
    }
    // The new text must also be what the labelled edit itself reports as its caption.
    EXPECT_EQ(form.edtCode->EditLabelCaption(), "Item code");
}

#include "LabelRenamingTest.moc"
