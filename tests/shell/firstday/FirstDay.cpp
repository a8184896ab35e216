/*
 * Starts the program on a fresh account set, keeps the expected stock in a book and drives the
 * widgets with mouse and keyboard events. SetUp leaves the program signed in on a fixed business
 * day, and TearDown ends it before the database goes. Opening, Moved and Sold change the book
 * beside what the day's steps enter in the program, and BookRows turns it into text for comparison
 * with what Scalar reads from the same database. The input helpers build on each other: EnterPart
 * falls back on Retype, which clicks through ClickCell.
 */
#include "FirstDay.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/DBSettings.h"
#include "shell/BusinessClock.h"
#include "shell/PeriodActions.h"
#include "shell/ProgramModules.h"
#include "platform/mysql/MyQuery.h"

#include <QComboBox>
#include <QPushButton>

namespace firstday {

void FirstDay::SetUp() {
    UseFolder(dir, Language());
    // The account set exactly as the shipped creation script of the language makes it.
    db = std::make_unique<tarvik::test::TestDatabase>(tarvik::test::TestDatabase::Source::CreationScript, Language());
    database = db->name();
    // The settings carry the database's name, so the database is made before this file is written,
    // and the file before the sign-in.
    dir.writeFile("stock.ini", StockIniFor(database).toUtf8());
    EXPECT_EQ(Scalar("select count(*) from pdate"), "0");
    InitProgramModules();
    RegisterShellActions();
    StartSignedIn(start);
    // The day is a fixed working day in the middle of a month, so that every figure and every
    // month table is the same whenever the test runs.
    DateFollowsClock = false;
    // March 2026 also fixes the names of the month tables the steps read: `202603`, and `202604`
    // after the carry-over.
    BusinessDateTime = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
}

void FirstDay::TearDown() {
    EndProgram(start);
    RemovePeriodActions();
    DateFollowsClock = true;
    ProgramFolderTest::TearDown();
    // The database is released last, after the program that works on it has ended.
    db.reset();
}

// A part other than B1 and N1 costs 8, the kit's material of 2 x 2 + 4 x 1, so further goods need
// a case of their own.
double FirstDay::CostOf(const QString& APart) {
    return APart == "B1" ? 2 : APart == "N1" ? 1 : 8;
}

void FirstDay::Opening(const QString& APart, const QString& APosition, double AQty) {
    TBookLine& l = Book[APart + "@" + APosition];
    l.First += AQty;
    l.Held += AQty;
}

// The quantity is signed and changes Held alone: the stock-take loss passes -1 and its undoing 1.
void FirstDay::Moved(const QString& APart, const QString& APosition, double AQty) {
    Book[APart + "@" + APosition].Held += AQty;
}

void FirstDay::Sold(const QString& APart, const QString& APosition, double AQty) {
    TBookLine& l = Book[APart + "@" + APosition];
    l.Sold += AQty;
    l.Held -= AQty;
}

// Key "B1@001" with 5 held and figures of quantity and amount gives "B1|01|001|5|10". Lines whose
// figures are zero are kept, while the month-table queries leave zero quantities out.
QStringList FirstDay::BookRows(const std::function<QString(const TBookLine&, double)>& AFigures) const {
    QStringList rows;
    for (const auto& [key, line] : Book)
        rows << QStringLiteral("%1|01|%2|%3").arg(key.section('@', 0, 0), key.section('@', 1), AFigures(line, CostOf(key.section('@', 0, 0))));
    rows.sort();
    return rows;
}

// Each call opens a connection of its own, so it reads what the program has stored, not what its
// session holds. No row and a null value both give "<null>", which keeps them apart from an empty
// text.
QString FirstDay::Scalar(const QString& ASql) const {
    QString value = QStringLiteral("<null>");
    tarvik::mysql::TMyConnection conn;
    conn.Open(tarvik::test::connectionParams(database));
    tarvik::mysql::TMyQuery q(conn);
    q.Open(ASql);
    if (q.RecordCount() > 0 && !q.Value(0, 0).IsNull()) value = q.Value(0, 0).AsString();
    return value;
}

void FirstDay::TreeAction(TBaseDataFLInputForm* AList, QAction* AAction) {
    QTest::mouseClick(AList->btnTreeOP, Qt::LeftButton);
    QMenu* menu = AList->Tree->PopupMenu1;
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 5000));
    ASSERT_TRUE(AAction->isEnabled()) << AAction->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(AAction).center());
}

// The click lands on the viewport at the node's rectangle, so the node must not be null and is
// scrolled into view first.
void FirstDay::ClickNode(QTreeWidget* ATree, QTreeWidgetItem* ANode) {
    ATree->scrollToItem(ANode);
    QTest::mouseClick(ATree->viewport(), Qt::LeftButton, {}, ATree->visualItemRect(ANode).center());
    QApplication::processEvents();
}

QTreeWidgetItem* FirstDay::NodeByText(QTreeWidget* ATree, const QString& AText) {
    const auto found = ATree->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void FirstDay::TypeInto(QLineEdit* AEdit, const QString& AText) {
    AEdit->setFocus();
    QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(AEdit, Qt::Key_Backspace);
    QTest::keyClicks(AEdit, AText);
}

int FirstDay::RowOf(TDBGridH* AGrid, const QString& AField, const QString& AValue) {
    tarvik::data::TDataSet* ds = AGrid->DataSet();
    for (int r = 0; ds && r < ds->RecordCount(); ++r) {
        tarvik::data::TDataSet::TRecordScope scope(*ds, r);
        if (ds->FieldByName(AField).AsString() == AValue) return r;
    }
    return -1;
}

void FirstDay::TypeInCell(TDBGridH* AGrid, int ARow, const QString& AField, const QString& AText) {
    const int column = AGrid->DataSet()->FieldByName(AField).Index();
    QApplication::setActiveWindow(AGrid->window());
    AGrid->setFocus();
    AGrid->setCurrentIndex(AGrid->model()->index(ARow, column));
    // The first key goes to the grid and opens the editor, the rest go to the editor: for "12" the
    // grid gets 1 and the editor 2. AText must not be empty.
    QTest::keyClick(AGrid, AText.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : AGrid->findChildren<QLineEdit*>(QStringLiteral("CellEdit")))
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr) << "no editor opened on " << AField.toStdString();
    QTest::keyClicks(editor, AText.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // processEvents may leave deferred deletions waiting; sending them here removes a closed
    // editor before the next cell is searched for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString FirstDay::Shown(TDBGridH* AGrid, int ARow, const QString& AField) {
    const int column = AGrid->DataSet()->FieldByName(AField).Index();
    return AGrid->model()->index(ARow, column).data(Qt::DisplayRole).toString();
}

void FirstDay::ChooseInSelector(TSelectorEdit* AEdit, const QString& ACode) {
    QApplication::setActiveWindow(AEdit->window());
    QTest::mouseClick(AEdit, Qt::LeftButton);
    AEdit->selectAll();
    QTest::keyClick(AEdit, Qt::Key_Backspace);
    QTest::keyClicks(AEdit, ACode);
    // The selector filters half a second after the last key.
    QTest::qWait(800);
    QTest::keyClick(AEdit, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(AEdit->KeyText(), ACode) << AEdit->objectName().toStdString() << ": " << AEdit->text().toStdString();
}

void FirstDay::ClickCell(TImpStringgrid* AGrid, int ACol, int ARow) {
    QApplication::setActiveWindow(AGrid->window());
    // ARow counts the fixed rows and the model does not: with one fixed row, grid row 1 is model
    // row 0.
    AGrid->scrollTo(AGrid->model()->index(ARow - AGrid->FixedRows(), ACol));
    QTest::mouseClick(AGrid->viewport(), Qt::LeftButton, {}, AGrid->CellRect(ACol, ARow).center());
    QApplication::processEvents();
}

void FirstDay::Retype(TImpStringgrid* AGrid, int ACol, int ARow, const QString& AText) {
    ClickCell(AGrid, ACol, ARow);
    QWidget* target = AGrid;
    if (AGrid->InplaceEditor() && AGrid->InplaceEditor()->isVisible()) {
        AGrid->InplaceEditor()->selectAll();
        target = AGrid->InplaceEditor();
    }
    QTest::keyClicks(target, AText);
    // Looked up again, because the first key typed into the grid may have opened the editor, and
    // Enter has to go where the text is.
    target = AGrid->InplaceEditor() && AGrid->InplaceEditor()->isVisible() ? static_cast<QWidget*>(AGrid->InplaceEditor())
                                                                         : static_cast<QWidget*>(AGrid);
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
}

void FirstDay::EnterPart(TBaseVoucherForm* AEditor, int ACol, int ARow, const QString& APart) {
    TImpStringgrid* g = AEditor->sgVoucherDetail;
    ClickCell(g, ACol, ARow);
    if (!WaitFor([&] { return AEditor->edtPartNumber->isVisible(); }, 1000)) return Retype(g, ACol, ARow, APart);
    AEditor->edtPartNumber->selectAll();
    QTest::keyClicks(AEditor->edtPartNumber, APart);
    QTest::qWait(800);
    QTest::keyClick(AEditor->edtPartNumber, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(g->Cells(ACol, ARow), APart);
}

void FirstDay::SaveAndPost(TBaseVoucherForm* AEditor) {
    {
        // This answerer's block ends before the one that says Yes is made, so a box shown on
        // saving is not answered Yes, and its text fails the test.
        MessageAnswerer ok;
        QTest::mouseClick(AEditor->ToolBtnSave, Qt::LeftButton);
        ASSERT_TRUE(WaitFor(NoDialog));
        ASSERT_TRUE(ok.Texts.isEmpty()) << ok.Texts.join(" | ").toStdString();
    }
    ASSERT_EQ(AEditor->nowStatus, TEditStatus::desBrow);
    MessageAnswerer yes(QMessageBox::Yes);
    ASSERT_TRUE(AEditor->btnKeepAccount->isVisible() && AEditor->btnKeepAccount->isEnabled());
    QTest::mouseClick(AEditor->btnKeepAccount, Qt::LeftButton);
    ASSERT_TRUE(WaitFor(NoDialog));
    // The one question is whether to post.
    ASSERT_LE(yes.Texts.size(), 1) << yes.Texts.join(" | ").toStdString();
    // The editor shows the document posted.
    ASSERT_NE(AEditor->LbKADate->text(), GetLangString(QStringLiteral("notka"))) << yes.Texts.join(" | ").toStdString();
}

} // namespace firstday
