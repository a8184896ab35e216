/*
 * Drives the template manager dialog with real clicks and compares the list it shows with the
 * files on disk. The owner's class name, without its first letter, picks the template set: the
 * standard template is report/ENGLISH/FrmStockList.fr3 and the alternatives lie in a folder of the
 * same name beside it. A test writes its files with Write, calls Open, selects with ClickRow and
 * then reads Rows, Read or Exists. The answer to a message or name dialog is handed to OnNextModal
 * before the click that brings it up, because the click returns only when that dialog has closed.
 */
#include "foundation/lists/ReportFolder.h"
#include "foundation/lists/TFrmRepSetup.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/documents/framework/ModalWindows.h"
#include "tests/support/TempProgramDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

// A list window of its own class: its section is the class name without the first letter.
class TFrmStockList : public QWidget {
    Q_OBJECT
};

namespace {

// Gives an empty text for a window that is not a message box, so a wrong dialog fails the
// comparison in the test.
QString MessageOf(QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    return box ? box->text() : QString();
}

// Expects a message box that has this button; the cast is not checked.
void Answer(QWidget* w, QMessageBox::StandardButton button) {
    QTest::mouseClick(qobject_cast<QMessageBox*>(w)->button(button), Qt::LeftButton);
}

// Types the name into the input dialog and presses its OK button.
void TypeName(QWidget* w, const QString& name) {
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // The dialog opens with a proposed name. Selecting it lets the typed text replace it; with an
    // empty name nothing is typed and the proposal stays.
    edit->selectAll();
    if (!name.isEmpty()) QTest::keyClicks(edit, name);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
}

class TemplateManagerTest : public ::testing::Test {
protected:
    // The order matters: the language file must exist and the program path must be set before the
    // strings are loaded, and the caption of the standard template is one of those strings. The
    // standard file is written last, into the folder of the chosen language.
    void SetUp() override {
        m_dir.writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=ENGLISH\n");
        SetExePath(m_dir.path());
        LoadLanguageStrings();
        EnsureReportLanguageDir();
        m_standard = GetLangString(QStringLiteral("standartReport"));
        Write(QStringLiteral("FrmStockList.fr3"), "standard");
    }
    void TearDown() override { SetExePath(QString()); }

    void Write(const QString& relative, const QByteArray& content) {
        m_dir.writeFile(QStringLiteral("report/ENGLISH/") + relative, content);
    }
    QByteArray Read(const QString& relative) const { return m_dir.readFile(QStringLiteral("report/ENGLISH/") + relative); }
    bool Exists(const QString& relative) const { return QFile::exists(m_dir.path() + QStringLiteral("report/ENGLISH/") + relative); }

    // The dialog has m_owner as its parent but belongs to the returned pointer. It is destroyed at
    // the end of the test body, before the owner, so it is not deleted twice. It is shown with
    // show(), which leaves control with the test.
    std::unique_ptr<TFrmRepSetup> Open() {
        auto dlg = std::make_unique<TFrmRepSetup>(&m_owner);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
    // Joins number and name of each item, as in "01 name", so one comparison covers order,
    // numbering and captions.
    QStringList Rows(const TFrmRepSetup& dlg) const {
        QStringList rows;
        for (int i = 0; i < dlg.ListView1->topLevelItemCount(); ++i)
            rows << dlg.ListView1->topLevelItem(i)->text(0) + QLatin1Char(' ') + dlg.ListView1->topLevelItem(i)->text(1);
        return rows;
    }
    void ClickRow(TFrmRepSetup& dlg, int row) {
        QTreeWidgetItem* item = dlg.ListView1->topLevelItem(row);
        // The row's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the tree itself.
        QTest::mouseClick(dlg.ListView1->viewport(), Qt::LeftButton, {}, dlg.ListView1->visualItemRect(item).center());
    }
    QString Selected(const TFrmRepSetup& dlg) const {
        const auto items = dlg.ListView1->selectedItems();
        return items.isEmpty() ? QString() : items.front()->text(1);
    }

    tarvik::test::TempProgramDir m_dir;
    TFrmStockList m_owner;
    QString m_standard;
};

} // namespace

TEST_F(TemplateManagerTest, FormWithoutAlternativesListsTheStandardTemplateWhichCannotBeRenamedOrDeleted) {
    auto dlg = Open();
    EXPECT_EQ(Rows(*dlg), QStringList{QStringLiteral("01 ") + m_standard});
    // Opening the dialog creates the folder for alternatives even when there are none.
    EXPECT_TRUE(QDir(m_dir.path() + QStringLiteral("report/ENGLISH/FrmStockList")).exists());
    // No row is clicked first, since the dialog opens with the standard template selected. Both
    // buttons must answer with the same refusal and leave the file untouched.
    for (QPushButton* button : {dlg->BtnEdit, dlg->BtnDelete}) {
        QString shown;
        OnNextModal([&shown](QWidget* w) {
            shown = MessageOf(w);
            Answer(w, QMessageBox::Ok);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, GetLangString(QStringLiteral("standreportcannotdel")));
    }
    EXPECT_EQ(Read(QStringLiteral("FrmStockList.fr3")), "standard");
}

TEST_F(TemplateManagerTest, CopyingTheStandardTemplateWithTheProposedNameAddsItemTwo) {
    auto dlg = Open();
    ClickRow(*dlg, 0);
    // Accepts the proposed name as it stands, which is the word for copy followed by the standard
    // caption.
    OnNextModal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton); });
    QTest::mouseClick(dlg->BtnAdd, Qt::LeftButton);
    const QString name = GetLangString(QStringLiteral("copy")) + QLatin1Char(' ') + m_standard;
    EXPECT_EQ(Read(QStringLiteral("FrmStockList/") + name + QStringLiteral(".fr3")), "standard");
    EXPECT_EQ(Rows(*dlg), (QStringList{QStringLiteral("01 ") + m_standard, QStringLiteral("02 ") + name}));
}

// Copying Alpha as Beta gives three items. Once item 02, Alpha, is deleted, Beta moves up from 03
// to 02, so the numbers stay without a gap.
TEST_F(TemplateManagerTest, DeletingItemTwoOfThreeRenumbersTheLastItem) {
    Write(QStringLiteral("FrmStockList/Alpha.fr3"), "a");
    auto dlg = Open();
    ClickRow(*dlg, 1);
    OnNextModal([](QWidget* w) { TypeName(w, QStringLiteral("Beta")); });
    QTest::mouseClick(dlg->BtnAdd, Qt::LeftButton);
    ASSERT_EQ(Rows(*dlg).size(), 3);
    ClickRow(*dlg, 1);
    OnNextModal([](QWidget* w) { Answer(w, QMessageBox::Yes); });
    QTest::mouseClick(dlg->BtnDelete, Qt::LeftButton);
    EXPECT_FALSE(Exists(QStringLiteral("FrmStockList/Alpha.fr3")));
    EXPECT_EQ(Rows(*dlg), (QStringList{QStringLiteral("01 ") + m_standard, QStringLiteral("02 Beta")}));
}

TEST_F(TemplateManagerTest, DeleteAnsweredNoKeepsTheFile) {
    Write(QStringLiteral("FrmStockList/Alpha.fr3"), "a");
    auto dlg = Open();
    ClickRow(*dlg, 1);
    OnNextModal([](QWidget* w) { Answer(w, QMessageBox::No); });
    QTest::mouseClick(dlg->BtnDelete, Qt::LeftButton);
    EXPECT_TRUE(Exists(QStringLiteral("FrmStockList/Alpha.fr3")));
    EXPECT_EQ(Rows(*dlg).size(), 2);
}

TEST_F(TemplateManagerTest, RenameMovesTheFileAndRefusesExistingAndUnsafeNames) {
    Write(QStringLiteral("FrmStockList/Alpha.fr3"), "a");
    Write(QStringLiteral("FrmStockList/Beta.fr3"), "b");
    auto dlg = Open();
    // The row is looked up, not assumed; the two dots stand for its number. Row 0 is the standard
    // template, so a valid result is greater than 0, and -1 for not found fails as well.
    const int alpha = Rows(*dlg).indexOf(QRegularExpression(QStringLiteral(".. Alpha")));
    ASSERT_GT(alpha, 0);
    struct Case {
        QString typed;
        QString shown;  // the item's name afterwards
    };
    // The first three names are refused: Beta exists, and the other two contain a path. Gamma
    // comes last because it succeeds, after which there is no Alpha left to rename.
    for (const Case& c : {Case{QStringLiteral("Beta"), QStringLiteral("Alpha")},
                          Case{QStringLiteral("../../Evil"), QStringLiteral("Alpha")},
                          Case{QStringLiteral("sub/Evil"), QStringLiteral("Alpha")},
                          Case{QStringLiteral("Gamma"), QStringLiteral("Gamma")}}) {
        ClickRow(*dlg, alpha);
        OnNextModal([typed = c.typed](QWidget* w) { TypeName(w, typed); });
        QTest::mouseClick(dlg->BtnEdit, Qt::LeftButton);
        EXPECT_EQ(dlg->ListView1->topLevelItem(alpha)->text(1), c.shown) << c.typed.toStdString();
    }
    // Gamma holds the content of Alpha, so the file was moved, and Beta still has its own.
    EXPECT_EQ(Read(QStringLiteral("FrmStockList/Gamma.fr3")), "a");
    EXPECT_EQ(Read(QStringLiteral("FrmStockList/Beta.fr3")), "b");
    // From the folder of alternatives, ../../Evil would lead past ENGLISH into report, so that is
    // where a stray file would appear.
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("report/Evil.fr3")));
    EXPECT_FALSE(Exists(QStringLiteral("FrmStockList/sub/Evil.fr3")));
}

TEST_F(TemplateManagerTest, ImportKeepsTheFileNameAndListsItWithoutItsExtension) {
    QTemporaryDir outside;
    // The extension is in capitals on purpose: the copy keeps the file name unchanged, while the
    // list must still recognise the extension and drop it.
    const QString source = outside.filePath(QStringLiteral("Invoice.FR3"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("invoice");
    // Closing writes the buffered content out before the import reads the file.
    f.close();
    auto dlg = Open();
    // Supplies the path directly, so no file chooser opens during the test.
    dlg->OnChooseImportFile = [source] { return source; };
    QTest::mouseClick(dlg->BtnImport, Qt::LeftButton);
    EXPECT_EQ(Read(QStringLiteral("FrmStockList/Invoice.FR3")), "invoice");
    EXPECT_EQ(Rows(*dlg).last(), QStringLiteral("02 Invoice"));
}

TEST_F(TemplateManagerTest, ExportCopiesTheSelectedTemplateButNeverOverAnExistingFile) {
    QTemporaryDir outside;
    auto dlg = Open();
    // The first round has no target file and must receive the standard template. The second starts
    // with a file containing older, which must survive the export.
    for (const QByteArray& before : {QByteArray(), QByteArray("older")}) {
        const QString target = outside.filePath(before.isEmpty() ? QStringLiteral("new.fr3") : QStringLiteral("old.fr3"));
        // The file object closes at the end of this block, so its content is on disk before the
        // export is tried.
        if (!before.isEmpty()) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        ClickRow(*dlg, 0);
        QString preset;
        dlg->OnChooseExportFile = [target, &preset](const QString& p) {
            preset = p;
            return target;
        };
        QTest::mouseClick(dlg->btnExport, Qt::LeftButton);
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        EXPECT_EQ(out.readAll(), before.isEmpty() ? QByteArray("standard") : before);
        // The name proposed to the chooser is the standard file name of the form, in both rounds.
        EXPECT_EQ(preset, StdReportFileName(QStringLiteral("FrmStockList")));
    }
}

TEST_F(TemplateManagerTest, OkFromAPreviewRequestPreviewsTheSelectedAlternativeAndFixesItAsDefault) {
    Write(QStringLiteral("FrmStockList/Alpha.fr3"), "a");
    auto dlg = Open();
    // Puts the dialog in the state of a preview request; the same 1 must come back as the mode
    // passed to OnPrintReport.
    dlg->FAction = 1;
    std::vector<std::pair<int, QString>> printed;
    dlg->OnPrintReport = [&printed](int mode, const QString& file) { printed.emplace_back(mode, file); };
    ClickRow(*dlg, 1);
    // A check box reacts to clicks on its indicator and text, not on the empty space beside them,
    // so the click is placed near the left edge.
    QTest::mouseClick(dlg->chkAsDefault, Qt::LeftButton, {}, QPoint(5, dlg->chkAsDefault->height() / 2));
    ASSERT_TRUE(dlg->chkAsDefault->isChecked());
    QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].first, 1);
    // The callback gets the full path of the chosen alternative, while the stored default is its
    // bare name without the extension.
    EXPECT_EQ(printed[0].second, ReportFilesDir(QStringLiteral("FrmStockList")) + QStringLiteral("Alpha.fr3"));
    EXPECT_EQ(DefaultReportName(QStringLiteral("FrmStockList")), QStringLiteral("Alpha"));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // A new dialog must start from the stored default: Alpha is selected and row 1 carries the
    // default mark.
    auto again = Open();
    EXPECT_EQ(Selected(*again), QStringLiteral("Alpha"));
    EXPECT_TRUE(again->ListView1->topLevelItem(1)->data(0, TFrmRepSetup::DefaultRole).toBool());
}

// The stored default matches none of the listed names. The selection falls back to the standard
// template, but no row may be marked, as the stored choice was not this one.
TEST_F(TemplateManagerTest, StandardNameOfAnotherLanguageMarksNoDefault) {
    Write(QStringLiteral("FrmStockList/Alpha.fr3"), "a");
    SetDefaultReportName(QStringLiteral("FrmStockList"), QStringLiteral("标准报表"));
    auto dlg = Open();
    EXPECT_EQ(Selected(*dlg), m_standard);
    for (int i = 0; i < dlg->ListView1->topLevelItemCount(); ++i)
        EXPECT_FALSE(dlg->ListView1->topLevelItem(i)->data(0, TFrmRepSetup::DefaultRole).toBool());
}

TEST_F(TemplateManagerTest, PreviewWithoutASelectionAsksForOne) {
    auto dlg = Open();
    // The dialog opens with a row selected, so the selection has to be cleared to reach this case.
    // The message must appear and the print callback must not run.
    dlg->ListView1->clearSelection();
    bool printed = false;
    dlg->OnPrintReport = [&printed](int, const QString&) { printed = true; };
    QString shown;
    OnNextModal([&shown](QWidget* w) {
        shown = MessageOf(w);
        Answer(w, QMessageBox::Ok);
    });
    QTest::mouseClick(dlg->BtnPreview, Qt::LeftButton);
    EXPECT_EQ(shown, GetLangString(QStringLiteral("plsselreport")));
    EXPECT_FALSE(printed);
}

#include "TemplateManagerTest.moc"
