// Export from a list window as the operator does it: the window's export action, the save
// dialog answered with a name, the progress dialog, and what lands on disk.

#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "reports/exchange/ExportGridsToFile.h"
#include "reports/exchange/TFrmExportToExcelProc.h"
#include "tests/foundation/lists/ListWindowFixture.h"
#include "tests/platform/export/ExportTestSupport.h"
#include "tests/reports/exchange/ExchangeTestSupport.h"
#include "tests/reports/exchange/XlsxReader.h"
#include "tests/support/WindowShot.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace export_window_test {

using namespace tarvik::exchange::test;
using tarvik::exporting::test::BiffRecords;
using tarvik::exporting::test::ReadAll;
using tarvik::exporting::test::Word;

namespace {

// Answers a dialog of type T whenever one shows, from a timer that waits for nothing (a
// nested wait would hold the dialogs before it open); stops after the first answer.
template <typename T, typename F>
void AnswerWhenShown(QObject* AOwner, F AAnswer) {
    // As a child of AOwner the timer ends with it, even if no dialog ever showed. AAnswer is
    // copied into the timer, but variables it captures by reference must live until the answer is
    // given or AOwner goes.
    auto* poll = new QTimer(AOwner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, AAnswer] {
        // Only the topmost modal dialog is looked at; while it is of another type, the next tick
        // tries again.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // An answer returning false keeps the timer running, so a caller can wait for progress
            // or deal with one box and go on to the next.
            if (!AAnswer(*d)) return;
            poll->stop();
            // The timer is still running its own handler here, so its deletion waits for the event
            // loop.
            poll->deleteLater();
        }
    });
    poll->start();
}

// Gives each test a list window fixture with the export installed, Chinese texts and a fresh user.
// Files the export would open are recorded in `opened` instead, and `filters` and `suffix` keep
// what the latest save dialog offered.
class ExportFromList : public ListWindow {
protected:
    void SetUp() override {
        ListWindow::SetUp();
        SetInterfaceLanguage(QStringLiteral("CHINESE_SIMPLIFIED"));
        CurrentUser = RecUSER();
        InstallGridExport();
        ExportOpenFile() = [this](const QString& AFile) {
            opened << AFile;
            return true;
        };
        QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    }
    void TearDown() override {
        // The routine set in SetUp captures this fixture, so it must not stay behind when the
        // fixture goes.
        ExportOpenFile() = nullptr;
        DataExchange() = TDataExchange();
        CurrentUser = RecUSER();
        ListWindow::TearDown();
    }
    // Exports through the window's action, answering the save dialog with `AName` (or
    // cancelling it when empty); returns the name the dialog proposed.
    QString Export(TGoodsList& AWindow, const QString& AName) {
        // The answer is arranged before the action is triggered, because the save dialog runs
        // inside trigger(); `asked` then tells whether it came up at all.
        QString proposed;
        bool asked = false;
        WhenModal<QFileDialog>([&](QFileDialog& d) {
            asked = true;
            // This is the object name of the edit field in Qt's own file dialog, so the lookup
            // depends on that dialog being shown and not the platform's.
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = edit->text();
            filters = d.nameFilters();
            suffix = d.defaultSuffix();
            if (AName.isEmpty()) {
                d.reject();
                return;
            }
            edit->setText(AName);
            // Return accepts the name as typing does, so the dialog's own checks, such as the
            // question whether to replace a file, still run.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        AWindow.Action_SaveAs->trigger();
        EXPECT_TRUE(asked);
        return proposed;
    }
    // The list shows so many goods rows of its own (a long export).
    static void ShowGoodsRows(TGoodsList& AWindow, int ARows) {
        // Call it after DoSearch, whose rows it replaces. Each row has five values, in the order
        // of the list's fields.
        std::vector<tarvik::data::TDataSet::TRow> rows;
        for (int i = 0; i < ARows; ++i)
            rows.push_back({QStringLiteral("P%1").arg(i), QStringLiteral("Goods %1").arg(i), QStringLiteral("1"),
                            QStringLiteral("2"), QStringLiteral("3")});
        AWindow.DataSource1()->EmptyDataSet();
        AWindow.DataSource1()->LoadRows(std::move(rows));
    }
    QTemporaryDir out;
    QStringList opened, filters;
    QString suffix;
};

} // namespace

// The same masked list goes out in all four forms. The upper-case .TXT also shows that the ending
// is recognised in either case.
TEST_F(ExportFromList, EveryFormKeepsMaskedPricesMaskedAndOnlyWorkbooksAreOpened) {
    auto& w = Open();
    w.MaskPrices = true;
    w.DoSearch();
    ASSERT_TRUE(w.BtnSaveAs->isVisible());
    const QString xls = out.filePath("goods.xls"), xlsx = out.filePath("goods.xlsx"), csv = out.filePath("goods.csv"),
                  txt = out.filePath("goods.TXT");
    for (const QString& f : {xls, xlsx, csv, txt}) Export(w, f);
    EXPECT_EQ(suffix, "xls");
    EXPECT_EQ(filters.value(0), "Excel File (*.xls)");
    EXPECT_EQ(filters.value(1), "Excel 2007 File (*.xlsx)");
    // Both text files are missing from this list, as only workbooks are handed on for opening.
    EXPECT_EQ(opened, QStringList({xls, xlsx}));
    // .xls: the price column's cells are the label "*****", the quantities numbers.
    int masked = 0;
    // The key is row and column from zero: column 2 holds the prices, and row 0 is left out
    // because it holds the titles.
    for (const auto& [at, cell] : tarvik::exporting::test::BiffCells(BiffRecords(ReadAll(xls))))
        if (cell.id == tarvik::exporting::test::kBiffLabel && at.second == 2 && at.first > 0) {
            EXPECT_EQ(cell.text, "*****");
            ++masked;
        }
    EXPECT_EQ(masked, 4);
    const TXlsxBook book = ReadXlsx(xlsx);
    auto cells = book.Cells(1);
    EXPECT_EQ(cells["C2"].Value, "*****");
    EXPECT_EQ(cells["C2"].Type, "inlineStr");
    EXPECT_EQ(book.NumberFormat(cells["D2"].Style), "0.000_)");
    for (const QString& f : {csv, txt}) {
        std::vector<QStringList> rows;
        QString why;
        // The first three bytes are skipped, so the reader sees the text after them and this test
        // does not check what they are.
        ASSERT_TRUE(ReadStrictCsv(ReadAll(f).mid(3), rows, why)) << why.toStdString();
        // Five lines are the titles and four goods, matching the four masked cells counted in the
        // .xls.
        ASSERT_EQ(rows.size(), 5u);
        for (size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r][2], "*****");
        // The Chinese letters and the apostrophe must come through the encoding unchanged.
        EXPECT_EQ(rows[2][1], "上海 O'Neil 垫片");
    }
}

TEST_F(ExportFromList, TheProposedNameIsTheCaptionWithDashesCutTo220) {
    auto& w = Open();
    w.DoSearch();
    w.setWindowTitle(QStringLiteral("Goods: a/b/c"));
    // The colon and both slashes each become a dash. The empty name makes Export cancel the
    // dialog, so the proposal is checked without writing a file.
    EXPECT_EQ(Export(w, QString()), "Goods- a-b-c");
    w.setWindowTitle(QString(300, QLatin1Char('x')));
    EXPECT_EQ(Export(w, QString()), QString(220, QLatin1Char('x')));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportFromList, CancelDuringALongTextExportKeepsTheLinesWrittenSoFar) {
    auto& w = Open();
    w.DoSearch();
    // The list must be long enough for the export to be still running when the timer finds the bar
    // past 1000.
    ShowGoodsRows(w, 100000);
    // Cancel once the progress dialog has shown some rows.
    AnswerWhenShown<TFrmExportToExcelProc>(&w, [](TFrmExportToExcelProc& d) {
        if (d.ProgressBar1->value() <= 1000) return false;
        QTest::mouseClick(d.btnClose, Qt::LeftButton);
        return true;
    });
    const QString csv = out.filePath("long.csv");
    Export(w, csv);
    const QByteArray bytes = ReadAll(csv);
    const qsizetype lines = bytes.count("\r\n");
    // Cancel comes after the bar passes 1000, which gives the lower bound. A finished export would
    // have 100001 lines, the titles and 100000 rows, so fewer means that it stopped early.
    EXPECT_GT(lines, 1000);
    EXPECT_LT(lines, 100001);
    // Stopping falls between lines, so the last one kept is whole.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(opened.isEmpty());
}

// The progress window as the operator sees it in each language: the bar and the Cancel
// button inside it, the button's text from the language file.
TEST_F(ExportFromList, TheProgressWindowShowsItsBarAndCancelInEitherLanguage) {
    for (const char* language : {"CHINESE_SIMPLIFIED", "ENGLISH"}) {
        SCOPED_TRACE(language);
        // The language is switched before the window opens and the export starts, so both take
        // their texts from the new one.
        SetInterfaceLanguage(QString::fromLatin1(language));
        auto& w = Open();
        w.DoSearch();
        ShowGoodsRows(w, 20000);
        QString button;
        bool inside = false;
        AnswerWhenShown<TFrmExportToExcelProc>(&w, [&](TFrmExportToExcelProc& d) {
            if (d.ProgressBar1->value() <= 100) return false;
            button = d.btnClose->text();
            const QRect area = d.rect();
            // Both child rectangles must lie in the dialog's own area, and a button at least as
            // wide as its size hint has room for its whole text.
            inside = area.contains(d.ProgressBar1->geometry()) && area.contains(d.btnClose->geometry()) &&
                     d.btnClose->width() >= d.btnClose->sizeHint().width();
            // The picture is taken before the click, since Cancel ends the export and with it this
            // dialog.
            tarvik::test::SaveWindowShot(&d, QStringLiteral("%1-export-progress").arg(QString::fromLatin1(language)));
            QTest::mouseClick(d.btnClose, Qt::LeftButton);
            return true;
        });
        Export(w, out.filePath(QStringLiteral("progress-%1.csv").arg(QString::fromLatin1(language))));
        EXPECT_EQ(button, ReadLangString(QStringLiteral("FrmExportToExcelProc"), QStringLiteral("btnClose.Caption"), QString()));
        EXPECT_TRUE(inside);
    }
    // The loop ends with English, so the texts loaded now are the English ones.
    EXPECT_EQ(ReadLangString(QStringLiteral("FrmExportToExcelProc"), QStringLiteral("btnClose.Caption"), QString()),
              "Cancel (ES&C)");
}

TEST_F(ExportFromList, AFolderThatCannotTakeTheFileShowsTheTranslatedError) {
    auto& w = Open();
    w.DoSearch();
    // The folder "missing" is never made, so the file cannot be created in it.
    const QString target = out.filePath("missing/goods.xlsx");
    QString message;
    AnswerWhenShown<QMessageBox>(&w, [&](QMessageBox& box) {
        message = box.text();
        box.accept();
        return true;
    });
    Export(w, target);
    // Only the beginning is compared; the message may go on after the file name. It is Chinese
    // because SetUp chose that language.
    EXPECT_TRUE(message.startsWith(QStringLiteral("无法写入文件 %1").arg(target))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(opened.isEmpty());
}

// A folder nobody may write into, also root: without write permission for others, made
// immutable for root. Undone when it goes.
class TUnwritableFolder {
public:
    // Permissions alone stop an ordinary user, but root passes over them. The probe in Holds
    // decides whether the immutable flag is needed too. Where neither works the object still
    // exists, so callers must ask Holds before relying on it.
    explicit TUnwritableFolder(const QString& APath) : FPath(APath) {
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::ExeOther);
        if (Holds()) return;
        FImmutable = SetImmutable(true);
    }
    ~TUnwritableFolder() {
        // The flag has to go first: while it is set, the permissions of the folder cannot be
        // changed either. It is cleared only if this object set it.
        if (FImmutable) SetImmutable(false);
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Whether a file can no longer be made in the folder.
    bool Holds() const {
        // Tries to make a file instead of reading the permissions, which say nothing about root. A
        // probe that succeeds is removed, so the folder's listing stays as it was.
        QFile probe(FPath + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly)) return true;
        probe.remove();
        return false;
    }

private:
    // Reads the folder's flags and writes them back with one bit changed, so its other flags
    // survive. False means that the folder could not be opened, its file system has no such flags,
    // or the process may not set them.
    bool SetImmutable(bool AOn) const {
        const int fd = ::open(QFile::encodeName(FPath).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = AOn ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QString FPath;
    bool FImmutable = false;
};

// Locking a folder stops new, renamed and deleted entries, but not writing into a file already
// there. A writer that opened the target itself would therefore still change the earlier export,
// and the comparison with `before` would show it.
TEST_F(ExportFromList, AnUnwritableFolderKeepsTheExistingFileAndShowsTheTranslatedError) {
    auto& w = Open();
    w.DoSearch();
    for (const char* name : {"goods.xls", "goods.xlsx", "goods.csv"}) {
        SCOPED_TRACE(name);
        const QString folder = out.filePath(QStringLiteral("locked-") + QLatin1String(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/" + name;
        const QByteArray before("an earlier export");
        {
            // The inner block closes the file, so its content is on disk before the folder is
            // locked.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(before);
        }
        QString message;
        {
            // The lock ends with this block, before the checks below and before the temporary
            // folder has to be removed.
            TUnwritableFolder locked(folder);
            if (!locked.Holds()) GTEST_SKIP() << "no folder can be made unwritable here";
            // The save dialog asks whether to replace the file (yes), then the error shows.
            AnswerWhenShown<QMessageBox>(&w, [&](QMessageBox& box) {
                // Only the question about replacing has a Yes button. Returning false after it
                // keeps the timer waiting for the error box, whose text is the one kept.
                if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
                    QTest::mouseClick(yes, Qt::LeftButton);
                    return false;
                }
                message = box.text();
                box.accept();
                return true;
            });
            Export(w, target);
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("无法写入文件 %1").arg(target))) << message.toStdString();
        EXPECT_EQ(ReadAll(target), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});  // nothing left beside it
    }
    EXPECT_TRUE(opened.isEmpty());
}

// The service's entry for a master with its detail grid: the detail is refilled by its routine
// for each master record the export moves to.
TEST_F(ExportFromList, TheServiceEntryRefillsTheDetailGridForEachMasterRecord) {
    TTestDataGrid master({{"BillNO", tarvik::data::TFieldType::String}}, {{"M1"}, {"M2"}, {"M3"}}, "DBGrid1");
    TTestDataGrid detail({{"Line", tarvik::data::TFieldType::String}}, {}, "DBGrid2");
    // M2 has no lines, which covers a master record with an empty detail.
    const std::map<QString, QStringList> lines{{"M1", {"a", "b"}}, {"M2", {}}, {"M3", {"c"}}};
    int refills = 0;
    const std::function<void()> refill = [&] {
        ++refills;
        std::vector<std::vector<QVariant>> rows;
        // Reads the master's current record, so the export must have moved to it before calling
        // the routine.
        for (const QString& l : lines.at(master.DataSet->FieldByName("BillNO").AsString())) rows.push_back({l});
        detail.DataSet->EmptyDataSet();
        detail.DataSet->LoadRows(std::move(rows));
    };
    ASSERT_TRUE(DataExchange().ExportDetailGridsToFile);
    const QString xls = out.filePath("bills.xls");
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(xls);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    DataExchange().ExportDetailGridsToFile({master.Grid.get(), detail.Grid.get()}, nullptr, {refill});
    EXPECT_EQ(refills, 3);
    QStringList texts;
    for (const auto& [at, cell] : tarvik::exporting::test::BiffCells(BiffRecords(ReadAll(xls))))
        if (cell.id == tarvik::exporting::test::kBiffLabel)
            texts << QStringLiteral("%1,%2:%3").arg(QString::number(at.first), QString::number(at.second), cell.text);
    // Each entry is row,column:text. The titles of both grids share row 0. M1 stands on row 1 with
    // its lines a and b on rows 1 and 2, row 3 has no label, M2 takes row 4 alone, and M3 shares
    // row 5 with c.
    EXPECT_EQ(texts, QStringList({"0,0:BillNO", "0,1:Line", "1,0:M1", "1,1:a", "2,1:b", "4,0:M2", "5,0:M3", "5,1:c"}));
    EXPECT_EQ(opened, QStringList{xls});
}

TEST_F(ExportFromList, WithoutTheExportRightNothingIsAskedOrWritten) {
    auto& w = Open();
    w.DoSearch();
    // Withdrawn after the search, so only the export meets the missing right. SetUp and TearDown
    // put a fresh user back.
    CurrentUser.NoExporting = 1;
    QString message;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        message = box.text();
        box.accept();
    });
    w.Action_SaveAs->trigger();
    EXPECT_EQ(message, GetLangString(QStringLiteral("NoRightPlsContactAdmin")));
    // Hidden files count too, so a temporary file left behind would fail the test.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// An export that writes no file says so once its progress window has gone, and leaves nothing
// under the chosen name or beside it; a grid that fails once is read again and written in the
// form its name asks for. (A text file holds the first grid only, whose reading has no refill.)
TEST_F(ExportFromList, AnExportThatWritesNoFileSaysSoAndClosesItsWindow) {
    TTestDataGrid master({{"BillNO", tarvik::data::TFieldType::String}}, {{"M1"}, {"M2"}}, "DBGrid1");
    TTestDataGrid detail({{"Line", tarvik::data::TFieldType::String}}, {}, "DBGrid2");
    TImpStringgrid lines;
    QLabel notAGrid;
    int failures = 0;  // refills that fail before one succeeds
    const std::function<void()> refill = [&] {
        // Each failing call uses up one failure, so the count set by a case fixes how many
        // readings break before one succeeds.
        if (failures > 0) {
            --failures;
            throw std::runtime_error("the detail cannot be read");
        }
        detail.DataSet->EmptyDataSet();
        detail.DataSet->LoadRows({{QStringLiteral("a")}});
    };
    struct Case {
        const char* name;
        const char* file;
        QList<QWidget*> grids;
        int failures;
        QString message;  // empty: the file is written
    };
    // The expected message carries the text of the thrown exception, so the operator sees the
    // cause.
    const QString broke = FormatLangText(GetLangString(QStringLiteral("ExportFailed")), {"the detail cannot be read"});
    const QString nothing = GetLangString(QStringLiteral("ExportNothingRead"));
    const QList<QWidget*> bills{master.Grid.get(), detail.Grid.get()};
    // The export reads a failing grid a second time. With two failures both readings break and the
    // message shows; with one, the second reading succeeds and the file is written.
    const Case cases[] = {
        {"xls failing twice", "bills.xls", bills, 2, broke},
        {"xlsx failing twice", "bills.xlsx", bills, 2, broke},
        {"no grid", "label.xlsx", {&notAGrid}, 0, nothing},
        {"grids of two kinds", "mixed.csv", {master.Grid.get(), &lines}, 0, nothing},
        {"xlsx failing once", "once.xlsx", bills, 1, QString()},
        {"xls failing once", "once.xls", bills, 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures = c.failures;
        opened.clear();
        // Each case has a folder of its own, so its listing shows just what that export left.
        const QString folder = out.filePath(QString::fromLatin1(c.name).replace(' ', '-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/" + c.file;
        QStringList messages;
        bool progressShownWithMessage = false;
        QObject answering;  // ends the answering with the case
        AnswerWhenShown<QMessageBox>(&answering, [&](QMessageBox& box) {
            messages << box.text();
            // Looked up while the message is open, because the progress window must have gone
            // before it and not merely by the end of the export.
            for (QWidget* w : QApplication::topLevelWidgets())
                progressShownWithMessage = progressShownWithMessage ||
                                           (qobject_cast<TFrmExportToExcelProc*>(w) && w->isVisible());
            box.accept();
            return true;
        });
        WhenModal<QFileDialog>([&](QFileDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(target);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        DataExchange().ExportDetailGridsToFile(c.grids, nullptr, {refill});
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TFrmExportToExcelProc*>(w) && w->isVisible());
        if (c.message.isEmpty()) {
            // Read once more: a real workbook of its kind, opened.
            QTest::qWait(50);
            // The wait above gives the 5 ms timer several turns, so a message that came late would
            // be in this list.
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            EXPECT_EQ(opened, QStringList{target});
            const QByteArray bytes = ReadAll(target);
            if (target.endsWith(".xlsx")) {
                // A workbook of this kind is a zip archive, which begins with these two letters.
                // Reading M1 from A2 then shows that the first master record was written below the
                // titles.
                EXPECT_TRUE(bytes.startsWith("PK"));
                EXPECT_EQ(ReadXlsx(target).Cells(1)["A2"].Value, "M1");
            } else {
                EXPECT_FALSE(BiffRecords(bytes).empty());
            }
            continue;
        }
        // Comparing the whole list also rules out a second message for the same failure.
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_FALSE(progressShownWithMessage);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(opened.isEmpty());
    }
}

} // namespace export_window_test
