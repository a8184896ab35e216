/*
 * Manages the data behind the program through one connection, held by FrameConnect1: running
 * scripts, backing up, restoring and widening columns. The constructor builds the pages in a fixed
 * order, on which the page numbers and the help button's slots depend. FormShow fills the
 * connection from the settings, and PageChanging lets the operator leave the first page once a
 * database is chosen. Long jobs borrow the one progress bar and switch their buttons off while it
 * runs, since they process window events in between. Closing through done saves the host list and
 * the connection.
 */
#include "shell/TFrmDataManager.h"

#include "datamodule/DMErrors.h"
#include "foundation/common/ConnEntry.h"
#include "foundation/common/CryptStr.h"
#include "foundation/common/FileDialogFilters.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/ScriptSplitter.h"
#include "foundation/common/ScriptWidths.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyDump.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyScript.h"
#include "platform/ui/MessageBox.h"
#include "shell/FieldLengthBatches.h"
#include "shell/HelpRouter.h"
#include "shell/TFrameConnect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrm_data_manager {

// Tab positions, which must agree with the order in which the constructor calls the Create
// functions; the connection page is 0.
constexpr int kScriptPage = 1, kBackupPage = 2, kRestorePage = 3, kMaintenancePage = 4;

// What a length edit takes as typed: far above every row's maximum, so a width that is too
// large reaches the button and is refused there with its message instead of losing the digit
// typed last.
constexpr int kTypedWidthLimit = 99999;

// Override cursors form a stack, so each set needs exactly one restore. Tying the pair to a scope
// keeps it balanced when an exception leaves the block.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString HostListFileName() { return GetExePath() + QStringLiteral("HostList.txt"); }

// Returns an empty string when the operator cancels, which the callers take as "change nothing".
QString ChooseFile(QWidget* AParent, bool ASave, const QString& AFilterKey, const QString& APreset = QString()) {
    QFileDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(GetLangString(AFilterKey)));
    // A name typed without an extension gets .sql when saving; when opening, the file has to exist
    // already.
    if (ASave) dialog.setDefaultSuffix(QStringLiteral("sql"));
    if (!APreset.isEmpty()) dialog.selectFile(APreset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

// A file name made of names from the connection: no folder separators in it.
QString SafeFileName(QString AName) {
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')}) AName.replace(c, QLatin1Char('_'));
    return AName;
}

// Rounds to the nearest whole percent: 1 of 3 gives 33%, 2 of 3 gives 67%. A whole of 0 counts as
// finished and gives 100%, which also avoids the division.
QString Percent(long long APart, long long AWhole) {
    return QString::number(AWhole > 0 ? std::llround(APart * 100.0 / AWhole) : 100) + QLatin1Char('%');
}

// A statement that may carry a secret is logged by its number only.
QString LoggedStatement(const QString& AStatement) {
    for (const char* word : {"identified", "password"})
        if (AStatement.contains(QLatin1String(word), Qt::CaseInsensitive)) return QString();
    // Long statements, such as inserts with many rows, are cut to their first 200 characters in
    // the log.
    return AStatement.left(200);
}

QPushButton* Button(QWidget* AParent, const char* AName, const char* ACaption) {
    auto* b = new QPushButton(QString::fromUtf8(ACaption), AParent);
    b->setObjectName(QLatin1String(AName));
    return b;
}

QLabel* Label(QWidget* AParent, const char* AName, const char* ACaption) {
    auto* l = new QLabel(QString::fromUtf8(ACaption), AParent);
    l->setObjectName(QLatin1String(AName));
    return l;
}

// Read-only, so the path shown comes from a file dialog and not from typing.
QLineEdit* FileEdit(QWidget* AParent, const char* AName) {
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setReadOnly(true);
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 48);
    return e;
}

// Remembers the buttons' enabled states, disables them, and gives them back when it ends.
class TButtonsOff {
public:
    // The state is read before the button is disabled; the other way round, each one would be
    // remembered as off.
    explicit TButtonsOff(std::initializer_list<QPushButton*> AButtons) {
        for (QPushButton* b : AButtons) {
            FStates.emplace_back(b, b->isEnabled());
            b->setEnabled(false);
        }
    }
    ~TButtonsOff() {
        // A button that was already disabled stays so, which simply enabling them all would break.
        for (const auto& [b, enabled] : FStates) b->setEnabled(enabled);
    }

private:
    std::vector<std::pair<QPushButton*, bool>> FStates;
};

// The bar over the file edit, the button's caption as percent, the hourglass; all given back
// at the end, also after an error.
class TRunning {
public:
    // The caption is copied before a job starts writing percentages over it.
    TRunning(QProgressBar* ABar, QPushButton* AButton) : FBar(ABar), FButton(AButton), FCaption(AButton->text()) {}
    ~TRunning() {
        FBar->hide();
        FButton->setText(FCaption);
    }

private:
    // The hourglass starts with the construction of this member and ends after the destructor's
    // body has put the bar and caption back.
    TWaitCursor FWait;
    QProgressBar* FBar;
    QPushButton* FButton;
    QString FCaption;
};

} // namespace tfrm_data_manager

TFrmDataManager::TFrmDataManager(QWidget* parent) : TBaseForm(parent) {
    setWindowTitle(QStringLiteral("后台数据管理系统"));
    setProperty("HelpContext", 5);
    auto* layout = new QVBoxLayout(this);
    // The help button moves from page to page: the window grows with the page that needs more.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    BtnHelp = tfrm_data_manager::Button(this, "BtnHelp", "帮助");
    // The order of these calls sets the tab positions and the order of FHelpSlots, so a page added
    // between them shifts the page constants too.
    CreateConnectionPage();
    CreateScriptPage();
    CreateBackupPages();
    CreateMaintenancePage();
    // Nothing offers the script, backup and restore pages to the operator.
    for (int page : {tfrm_data_manager::kScriptPage, tfrm_data_manager::kBackupPage, tfrm_data_manager::kRestorePage}) PageControl1->setTabVisible(page, false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    PlaceHelpButton(0);
    // Connected after the pages exist: adding the first tab already emits currentChanged, and
    // PageChanging would then reach for controls not yet created.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageChanging(i); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    FormCreate();
}

QWidget* TFrmDataManager::AddPage(const char* AName, const char* ACaption) {
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QLatin1String(AName));
    PageControl1->addTab(page, QString::fromUtf8(ACaption));
    return page;
}

void TFrmDataManager::CreateConnectionPage() {
    QWidget* page = AddPage("TabSheet1", "数据库配置");
    auto* v = new QVBoxLayout(page);
    auto* hint = tfrm_data_manager::Label(page, "Label1", "指定MYSQL数据库位置，可以在本地主机上，也可以网络服务器上。");
    hint->setWordWrap(true);
    v->addWidget(hint);
    v->addWidget(tfrm_data_manager::Label(page, "Label2", "注意：以后的操作都是针对此数据源"));
    FrameConnect1 = new TFrameConnect(page);
    v->addWidget(FrameConnect1);
    // The row holds nothing but a stretch until PlaceHelpButton puts the help button before it.
    auto* slot = new QHBoxLayout;
    slot->addStretch();
    v->addLayout(slot);
    v->addStretch();
    FHelpSlots.push_back(slot);
}

void TFrmDataManager::CreateScriptPage() {
    QWidget* page = AddPage("TabSheet2", "脚本支持");
    auto* v = new QVBoxLayout(page);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(tfrm_data_manager::Label(page, "lblScriptFile", "脚本文件"));
    edtScriptFile = tfrm_data_manager::FileEdit(page, "edtScriptFile");
    fileRow->addWidget(edtScriptFile, 1);
    v->addLayout(fileRow);
    chkQuiet = new QCheckBox(QStringLiteral("安静模式"), page);
    chkQuiet->setObjectName(QStringLiteral("chkQuiet"));
    v->addWidget(chkQuiet);
    MemoScript = new QPlainTextEdit(page);
    MemoScript->setObjectName(QStringLiteral("MemoScript"));
    // The editor stays hidden until BtnEditScriptClick opens it.
    MemoScript->hide();
    v->addWidget(MemoScript, 1);
    auto* bar = new QHBoxLayout;
    btnLoadScript = tfrm_data_manager::Button(page, "btnLoadScript", "装入脚本");
    BtnNewScript = tfrm_data_manager::Button(page, "BtnNewScript", "创建脚本");
    BtnEditScript = tfrm_data_manager::Button(page, "BtnEditScript", "编辑脚本");
    BtnSaveScript = tfrm_data_manager::Button(page, "BtnSaveScript", "保存脚本");
    BtnRevertScript = tfrm_data_manager::Button(page, "BtnRevertScript", "放弃编辑");
    BtnExcuteScript = tfrm_data_manager::Button(page, "BtnExcuteScript", "执行脚本");
    for (QPushButton* b : {btnLoadScript, BtnNewScript, BtnEditScript, BtnSaveScript, BtnRevertScript, BtnExcuteScript})
        bar->addWidget(b);
    BtnSaveScript->hide();
    // Without a script file there is nothing to edit or run, so loading and creating are the two
    // ways to begin.
    BtnEditScript->setEnabled(false);
    BtnRevertScript->setEnabled(false);
    BtnExcuteScript->setEnabled(false);
    bar->addStretch();
    v->addLayout(bar);
    v->addStretch();
    FHelpSlots.push_back(bar);
    connect(btnLoadScript, &QPushButton::clicked, this, [this] { btnLoadScriptClick(); });
    connect(BtnNewScript, &QPushButton::clicked, this, [this] { BtnNewScriptClick(); });
    connect(BtnEditScript, &QPushButton::clicked, this, [this] { BtnEditScriptClick(); });
    connect(BtnSaveScript, &QPushButton::clicked, this, [this] { BtnSaveScriptClick(); });
    connect(BtnRevertScript, &QPushButton::clicked, this, [this] { BtnRevertScriptClick(); });
    connect(BtnExcuteScript, &QPushButton::clicked, this, [this] { BtnExcuteScriptClick(); });
}

void TFrmDataManager::CreateBackupPages() {
    // Builds a page with a file field, a choose button and a run button, and returns the three
    // controls through the reference parameters. Backup and restore differ in names and texts,
    // while their click handlers are connected below.
    const auto filePage = [this](const char* page, const char* caption, const char* label, const char* labelText,
                                 QLineEdit*& edit, const char* editName, QPushButton*& choose, const char* chooseName,
                                 const char* chooseText, QPushButton*& run, const char* runName, const char* runText) {
        QWidget* w = AddPage(page, caption);
        auto* v = new QVBoxLayout(w);
        auto* row = new QHBoxLayout;
        row->addWidget(tfrm_data_manager::Label(w, label, labelText));
        edit = tfrm_data_manager::FileEdit(w, editName);
        row->addWidget(edit, 1);
        v->addLayout(row);
        auto* bar = new QHBoxLayout;
        choose = tfrm_data_manager::Button(w, chooseName, chooseText);
        run = tfrm_data_manager::Button(w, runName, runText);
        // Enabled by the choose button's handler once a file has been picked.
        run->setEnabled(false);
        bar->addWidget(choose);
        bar->addWidget(run);
        bar->addStretch();
        v->addLayout(bar);
        v->addStretch();
        FHelpSlots.push_back(bar);
    };
    filePage("TabSheet3", "数据备份", "lblBakFile", "备份文件", edtBakFile, "edtBakFile", btnSel, "btnSel", "指定(&O)",
             btnBak, "btnBak", "开始备份(&B)");
    filePage("TabSheet4", "数据恢复", "lblRestoreFile", "最近备份的文件", edtRestoreFile, "edtRestoreFile", btnSel1,
             "btnSel1", "选择(&S)", btnRestore, "btnRestore", "开始恢复(&R)");
    connect(btnSel, &QPushButton::clicked, this, [this] { btnSelClick(); });
    connect(btnBak, &QPushButton::clicked, this, [this] { btnBakClick(); });
    connect(btnSel1, &QPushButton::clicked, this, [this] { btnSel1Click(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { btnRestoreClick(); });
}

void TFrmDataManager::CreateMaintenancePage() {
    QWidget* page = AddPage("TabSheet5", "数据维护");
    auto* v = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    const auto rows = WidenRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TWidenRow& row = rows[i];
        // Drops the three-character prefix of the spin edit's name, so that the label and button
        // names can be built on the same stem.
        const QString kind = QLatin1String(row.SpinName).mid(3);  // "VoucherNOLen"
        auto* label = new QLabel(QString::fromUtf8(row.Caption), page);
        label->setObjectName(QStringLiteral("lbl") + kind);
        auto* spin = new QSpinBox(page);
        spin->setObjectName(QLatin1String(row.SpinName));
        // Any width can be typed: one below the current width or above the largest is refused
        // by the button with its message, never put back by the spin edit in silence.
        spin->setRange(0, tfrm_data_manager::kTypedWidthLimit);
        spin->setValue(row.Design);
        label->setBuddy(spin);
        auto* button = new QPushButton(QStringLiteral("立即更新(&A)"), page);
        button->setObjectName(QStringLiteral("btn") + kind);
        // The first 12 rows fill the left block and the rest the right one: row 14 lands in grid
        // row 2, columns 4 to 6. Column 3 stays empty as the gap between them.
        const int r = static_cast<int>(i < 12 ? i : i - 12), c = i < 12 ? 0 : 4;
        grid->addWidget(label, r, c);
        grid->addWidget(spin, r, c + 1);
        grid->addWidget(button, r, c + 2);
        // The position in LengthEdits and LengthButtons is the row's index in WidenRows;
        // LengthButtonClick and ReadCurrentLengths depend on this match.
        LengthEdits.push_back(spin);
        LengthButtons.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, i] { LengthButtonClick(i); });
    }
    grid->setColumnMinimumWidth(3, 24);
    v->addLayout(grid);
    v->addSpacing(20);
    auto* slot = new QHBoxLayout;
    slot->addStretch();
    v->addLayout(slot);
    v->addStretch();
    FHelpSlots.push_back(slot);
}

// Moves the one help button into the slot of the given page. Indexes without a slot are ignored,
// such as the -1 a tab widget reports when it has no page.
void TFrmDataManager::PlaceHelpButton(int AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<int>(FHelpSlots.size())) return;
    QHBoxLayout* slot = FHelpSlots[static_cast<std::size_t>(AIndex)];
    // The button must leave its old row first, as a widget belongs to one layout at a time.
    if (FHelpSlot) FHelpSlot->removeWidget(BtnHelp);
    FHelpSlot = slot;
    // Beside the last button of the page's group (before the bar's closing stretch).
    slot->insertWidget(slot->count() - 1, BtnHelp);
    // Moving to another page changes the button's parent, and that hides a widget until it is
    // shown again.
    BtnHelp->show();
    // Before the window is on screen there is no size to correct, so the rest is skipped.
    if (!isVisible()) return;
    // Brings the layout up to date first, so that the minimum size already counts the button in
    // its new place. The window then grows where needed and never shrinks here.
    layout()->activate();
    const QSize least = minimumSizeHint();
    if (width() < least.width() || height() < least.height())
        resize(std::max(width(), least.width()), std::max(height(), least.height()));
}

void TFrmDataManager::FormShow() {
    TBaseForm::FormShow();
    QApplication::setApplicationName(windowTitle());
    // Going back to the first page would otherwise run PageChanging, which could refuse the move
    // and show its message. FPage and the help button are set by hand below instead.
    FChangingPage = true;
    PageControl1->setCurrentIndex(0);
    FChangingPage = false;
    FPage = 0;
    PlaceHelpButton(0);
    QComboBox* hosts = FrameConnect1->cboHostName;
    QFile hostList(tfrm_data_manager::HostListFileName());
    // A readable host list replaces the entries of the box; without one the box keeps what it has.
    if (hostList.open(QIODevice::ReadOnly)) {
        hosts->clear();
        for (const QString& line : QString::fromUtf8(hostList.readAll()).split(QLatin1Char('\n'))) {
            // Trimming removes the CR that splitting at LF leaves behind, since done writes CR LF.
            const QString host = line.trimmed();
            if (!host.isEmpty()) hosts->addItem(host);
        }
    }
    const TMemIniFile ini(StockIniFileName());
    TConnEntry entry = ReadConnEntry(ini, QStringLiteral("Database"), QStringLiteral("root"));
    // Covers an entry that comes back with an empty user name despite the default passed above.
    if (entry.UserName.isEmpty()) entry.UserName = QStringLiteral("root");
    hosts->setEditText(entry.host);
    FrameConnect1->EdtPort->setText(entry.port);
    FrameConnect1->EdtUserName->setText(entry.UserName);
    QString password;
    try {
        password = CryptStr(entry.Password, CipherKey(), false);
    } catch (const std::exception&) {
        password.clear();  // enciphered under another key: the operator types it
    }
    // Only a short stored password connects at once; a longer one the operator types again.
    if (password.size() >= 6) {
        FrameConnect1->EdtPassword->clear();
        return;
    }
    FrameConnect1->EdtPassword->setText(password);
    // Host, port, user and password must be in their fields before this call, which fills the list
    // searched below.
    FrameConnect1->GetDBList();
    QComboBox* databases = FrameConnect1->cboDatabaseName;
    // MatchFixedString ignores case. A database no longer on the server gives -1, so nothing is
    // selected and the next two steps are left out.
    databases->setCurrentIndex(entry.DatabaseName.isEmpty() ? -1
                                                           : databases->findText(entry.DatabaseName, Qt::MatchFixedString));
    if (databases->currentIndex() >= 0) FrameConnect1->SetDBCharSet();
}

QStringList TFrmDataManager::HostList() const {
    QStringList list;
    const QComboBox* hosts = FrameConnect1->cboHostName;
    for (int i = 0; i < hosts->count(); ++i) list << hosts->itemText(i);
    // The host in use belongs to the history even when it was typed without Enter.
    const QString current = hosts->currentText().trimmed();
    // The comparison ignores case, so a typed "SERVER" is not added beside a listed "server". New
    // hosts go to the end.
    if (!current.isEmpty() && !list.contains(current, Qt::CaseInsensitive)) list << current;
    return list;
}

void TFrmDataManager::done(int r) {
    // Guards the closing work, so a second call to done neither writes the list nor applies the
    // connection again.
    if (!FClosed) {
        FClosed = true;
        // QSaveFile writes to a temporary file and replaces the list on commit, so a failed write
        // leaves the previous list intact.
        QSaveFile file(tfrm_data_manager::HostListFileName());
        if (file.open(QIODevice::WriteOnly)) {
            const QStringList hosts = HostList();
            // Each host ends with CR LF, the last one too; an empty list gives an empty file
            // rather than one blank line.
            file.write((hosts.join(QStringLiteral("\r\n")) + (hosts.isEmpty() ? QString() : QStringLiteral("\r\n"))).toUtf8());
            if (!file.commit()) WriteLog(QStringLiteral("HostList.txt could not be written: ") + file.errorString());
        }
        // The result is not consulted: the window closes whether or not the connection could be
        // applied.
        FrameConnect1->ApplyUpdate(true);
    }
    TBaseForm::done(r);
}

// Runs when the tab has already changed, so a refusal means going back to FPage, the last page
// that was accepted.
void TFrmDataManager::PageChanging(int AIndex) {
    if (FChangingPage) return;
    if (FrameConnect1->cboDatabaseName->currentIndex() < 0) {
        // Returning to the old tab emits the same signal again; the flag makes that nested call
        // return at once.
        FChangingPage = true;
        PageControl1->setCurrentIndex(FPage);
        FChangingPage = false;
        MessageBox(this, GetLangString(QStringLiteral("PlsSelDB")), TMsgCaption::Information, TMsgIcon::Error);
        return;
    }
    FPage = AIndex;
    PlaceHelpButton(AIndex);
    // The widths are read on each visit, since the connection or the tables may have changed since
    // the last one.
    if (AIndex == tfrm_data_manager::kMaintenancePage) ReadCurrentLengths();
}

void TFrmDataManager::BtnHelpClick() {
    QWidget* page = PageControl1->currentWidget();
    // Each page has its own help topic, set just before use: page 0 asks for 910 and the
    // maintenance page for 914.
    page->setProperty("HelpContext", 910 + PageControl1->currentIndex());
    if (!ShowHelp(page))
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("CannotOpenAddress")),
                                        {QUrl::fromLocalFile(HelpFileName()).toString()}),
                   TMsgCaption::Information, TMsgIcon::Warning);
}

bool TFrmDataManager::DatabaseOpen() {
    // A connection without a chosen database does not count, since the column widths are read from
    // one.
    return FrameConnect1->MyConnection1.Connected() && !FrameConnect1->MyConnection1.Params().Database.isEmpty();
}

void TFrmDataManager::ShowError(const std::exception& e) {
    MessageBox(this, ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
}

// --- scripts ---------------------------------------------------------------------------

void TFrmDataManager::SetScriptButtons(bool ACanRun) {
    // Shared by loading, creating and leaving the editor. Reverting is off in all three cases, as
    // it makes sense only while the editor is open.
    edtScriptFile->setText(FScriptFile);
    btnLoadScript->setEnabled(true);
    BtnNewScript->setEnabled(true);
    BtnEditScript->setEnabled(true);
    BtnExcuteScript->setEnabled(ACanRun);
    BtnRevertScript->setEnabled(false);
}

void TFrmDataManager::btnLoadScriptClick() {
    const QString name = tfrm_data_manager::ChooseFile(this, false, QStringLiteral("dmscriptfilter"));
    if (name.isEmpty()) return;
    FScriptFile = name;
    SetScriptButtons(true);
}

void TFrmDataManager::BtnNewScriptClick() {
    const QString name = tfrm_data_manager::ChooseFile(this, true, QStringLiteral("dmnewscriptfilter"));
    if (name.isEmpty()) return;
    // Only the name is kept here; the file itself appears when the editor saves it. Running is
    // therefore off until the operator has been through the editor.
    FScriptFile = name;
    SetScriptButtons(false);
}

void TFrmDataManager::BtnEditScriptClick() {
    QFile file(FScriptFile);
    // A file that cannot be opened, such as a newly named script, starts as an empty text.
    MemoScript->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    MemoScript->show();
    MemoScript->setFocus();
    BtnEditScript->hide();
    BtnSaveScript->show();
    // While the editor is open, saving and reverting are the only ways on. This stops FScriptFile
    // from changing under the text being edited.
    for (QPushButton* b : {btnLoadScript, BtnNewScript, BtnExcuteScript, BtnEditScript}) b->setEnabled(false);
    BtnSaveScript->setEnabled(true);
    BtnRevertScript->setEnabled(true);
}

void TFrmDataManager::LeaveEditor(bool ASave) {
    if (ASave) {
        QSaveFile file(FScriptFile);
        // Scripts are written for the quiet splitter: every line ends with CR LF.
        const QByteArray text = MemoScript->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n")).toUtf8();
        // The steps run from left to right and stop at the first failure. The target is replaced
        // by commit alone, so an incomplete write does not damage the old script.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            MessageBox(this, FormatLangText(GetLangString(QStringLiteral("dmcannotwrite")), {FScriptFile, file.errorString()}),
                       TMsgCaption::Error, TMsgIcon::Error);
            return;  // the text stays in the editor
        }
    }
    MemoScript->hide();
    BtnSaveScript->hide();
    BtnEditScript->show();
    // Reverting comes here too and drops the edited text without a question. Running is enabled
    // even if the file was never saved; BtnExcuteScriptClick reports a file it cannot open.
    SetScriptButtons(true);
}

void TFrmDataManager::BtnSaveScriptClick() { LeaveEditor(true); }

void TFrmDataManager::BtnRevertScriptClick() { LeaveEditor(false); }

void TFrmDataManager::ShowProgressOver(QWidget* AEdit) {
    // The edit's geometry is relative to its own parent, so the bar needs the same parent to land
    // exactly on it. The change of parent hides the bar, hence the show at the end.
    ProgressBar1->setParent(AEdit->parentWidget());
    ProgressBar1->setGeometry(AEdit->geometry());
    // An earlier job may have left another maximum, so range and value start afresh each time.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->raise();
    ProgressBar1->show();
}

// Runs the script statement by statement and carries on after an error, adding to AFailed and
// writing the log. Errors from probing the widths or splitting are not caught here and end the run
// in the caller.
void TFrmDataManager::RunQuiet(const QByteArray& AScript, int& AFailed) {
    tarvik::mysql::TMyConnection& conn = FrameConnect1->MyConnection1;
    // The widths come from the connected database and are read before splitting, because
    // SplitScript works with them. A field whose width cannot be found is logged.
    const TScriptWidths widths =
        ProbeScriptWidths(conn, [](const QString& table, const QString& field, const std::exception* error) {
            WriteLog(QStringLiteral("TDM.GetFieldLength ") +
                     (error ? ShowDbError(*error) : QStringLiteral("%1.%2: no width").arg(table, field)));
        });
    const QStringList statements = SplitScript(AScript, widths, DataManagerWidthRules(), LegacyScriptEncoding());
    ProgressBar1->setMaximum(static_cast<int>(statements.size()));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        try {
            conn.ExecSQL(statements[i]);
        } catch (const std::exception& e) {
            ++AFailed;
            // Statements are numbered from 1 in the log, so the entry can be matched to its place
            // in the script.
            WriteLog(QStringLiteral("script %1, statement %2 failed: %3 %4")
                         .arg(FScriptFile, QString::number(i + 1), ShowDbError(e), tfrm_data_manager::LoggedStatement(statements[i])));
            continue;
        }
        ProgressBar1->setValue(static_cast<int>(i));
        BtnExcuteScript->setText(tfrm_data_manager::Percent(i, statements.size()));
        // Lets the window repaint during a long script. The caller has switched the script buttons
        // off, so these events cannot start a second run.
        QApplication::processEvents();
    }
}

// Hands over the whole script at once, read as UTF-8. Unlike the quiet run it counts no failures:
// an exception leaves this function and the caller shows it.
void TFrmDataManager::RunNormal(const QByteArray& AScript) {
    tarvik::mysql::TMyScript script(FrameConnect1->MyConnection1);
    script.SQL = QString::fromUtf8(AScript);
    script.OnProgress = [this](int percent) {
        ProgressBar1->setValue(percent);
        QApplication::processEvents();
    };
    script.Execute();
}

void TFrmDataManager::BtnExcuteScriptClick() {
    // "No" is the default button, so pressing Enter by habit does not run the script.
    if (MessageBox(this, GetLangString(QStringLiteral("SureExecSQL")), TMsgCaption::Warning, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const bool quiet = chkQuiet->isChecked();
    if (quiet) FrameConnect1->ApplyUpdate(true);
    QFile file(FScriptFile);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("FileDoesNotExist")), {FScriptFile}), TMsgCaption::Error,
                   TMsgIcon::Error);
        return;
    }
    const QByteArray script = file.readAll();
    int failed = 0;
    try {
        // Both guards live inside the try block, so buttons, caption and cursor are restored
        // before any message appears. They end in reverse order: caption and bar first, then the
        // buttons.
        tfrm_data_manager::TButtonsOff off{btnLoadScript, BtnNewScript, BtnEditScript, BtnSaveScript, BtnRevertScript, BtnExcuteScript};
        tfrm_data_manager::TRunning running(ProgressBar1, BtnExcuteScript);
        ShowProgressOver(edtScriptFile);
        if (quiet) RunQuiet(script, failed);
        else RunNormal(script);
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    // Failures are possible here after a quiet run only; then the message gives their number and
    // is shown as a warning.
    const QString text = failed == 0 ? GetLangString(QStringLiteral("Finished"))
                                     : FormatLangText(GetLangString(QStringLiteral("dmscriptfailures")), {QString::number(failed)});
    MessageBox(this, text, GetLangString(QStringLiteral("Information")),
               failed == 0 ? TMsgIcon::Information : TMsgIcon::Warning);
}

// --- backup and restore ---------------------------------------------------------------

void TFrmDataManager::btnSelClick() {
    const tarvik::mysql::TMyConnectionParams& params = FrameConnect1->MyConnection1.Params();
    const QString server = params.Server.isEmpty() ? QStringLiteral("localhost") : params.Server;
    // The name is built from database, server and time. The time uses dots because a colon is not
    // allowed in Windows file names, and SafeFileName replaces separators that come in with the
    // other parts.
    const QString proposed =
        tfrm_data_manager::SafeFileName(FormatLangText(GetLangString(QStringLiteral("dmbackupname")),
                                    {params.Database, server,
                                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"))}));
    const QString name = tfrm_data_manager::ChooseFile(this, true, QStringLiteral("dmdumpfilter"), proposed);
    if (name.isEmpty()) return;
    // The backup later reads the path from this field, so the field is the only place where it is
    // kept.
    edtBakFile->setText(name);
    btnBak->setEnabled(true);
}

void TFrmDataManager::btnBakClick() {
    try {
        tfrm_data_manager::TButtonsOff off{btnSel, btnBak};
        tfrm_data_manager::TRunning running(ProgressBar1, btnBak);
        ShowProgressOver(edtBakFile);
        // Gives the bar and the disabled buttons a chance to be painted before the backup occupies
        // the program.
        QApplication::processEvents();
        tarvik::mysql::TMyDump dump(FrameConnect1->MyConnection1);
        dump.OnBackupProgress = [this](int n, int count) {
            // With a single object there is no step between first and last: it is all done.
            const int last = std::max(count - 1, 1);
            if (ProgressBar1->maximum() != last) ProgressBar1->setMaximum(last);
            // Repeated reports of the same step are dropped, which saves repainting and event
            // handling.
            if (n == ProgressBar1->value()) return;
            ProgressBar1->setValue(std::min(n, last));
            btnBak->setText(tfrm_data_manager::Percent(std::min(n, last), last));
            QApplication::processEvents();
        };
        dump.BackupToFile(edtBakFile->text());
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    MessageBox(this, GetLangString(QStringLiteral("Finished")), TMsgCaption::Information, TMsgIcon::Information);
}

void TFrmDataManager::btnSel1Click() {
    const QString name = tfrm_data_manager::ChooseFile(this, false, QStringLiteral("dmdumpfilter"));
    if (name.isEmpty()) return;
    edtRestoreFile->setText(name);
    btnRestore->setEnabled(true);
}

void TFrmDataManager::btnRestoreClick() {
    // Asked before anything is touched, with "No" as the default; a backup needs no such question
    // because it writes to a file.
    if (MessageBox(this, GetLangString(QStringLiteral("SureRestore")), TMsgCaption::Warning, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        tfrm_data_manager::TButtonsOff off{btnSel1, btnRestore};
        tfrm_data_manager::TRunning running(ProgressBar1, btnRestore);
        ShowProgressOver(edtRestoreFile);
        QApplication::processEvents();
        tarvik::mysql::TMyDump dump(FrameConnect1->MyConnection1);
        dump.OnRestoreProgress = [this](int p) {
            // Progress is shown one step ahead and capped: p = 49 shows 50%, and both 99 and 100
            // show 100%.
            const int step = std::min(p + 1, 100);
            // Many reports can fall on the same percent; only a change updates the bar and the
            // caption.
            if (step == ProgressBar1->value()) return;
            ProgressBar1->setValue(step);
            btnRestore->setText(QString::number(step) + QLatin1Char('%'));
            QApplication::processEvents();
        };
        dump.RestoreFromFile(edtRestoreFile->text());
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    MessageBox(this, GetLangString(QStringLiteral("Finished")), TMsgCaption::Information, TMsgIcon::Information);
}

// --- maintenance ------------------------------------------------------------------------

void TFrmDataManager::ReadCurrentLengths() {
    // Without an open database the edits keep their present values.
    if (!DatabaseOpen()) return;
    tfrm_data_manager::TWaitCursor wait;
    const auto rows = WidenRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // One reference column stands for the whole row, although the row's batch does the
        // widening.
        const int width = DataManagerFieldLength(FrameConnect1->MyConnection1, QLatin1String(rows[i].RefTable),
                                                 QLatin1String(rows[i].RefColumn));
        QSpinBox* spin = LengthEdits[i];
        // A spin edit clamps a value above its maximum, so the limit is raised first when a column
        // is wider than it. The width shown is then the real one.
        spin->setMaximum(std::max(tfrm_data_manager::kTypedWidthLimit, width));
        spin->setValue(width);
    }
}

// Applies the width typed in one row. RunWidenBatch decides whether it is acceptable, and this
// function turns its answer into a message.
void TFrmDataManager::LengthButtonClick(std::size_t ARow) {
    const TWidenRow& row = WidenRows()[ARow];
    const int n = LengthEdits[ARow]->value();
    TWidenResult result = TWidenResult::Done;
    try {
        // The hourglass ends with the try block, before any of the messages below is shown.
        tfrm_data_manager::TWaitCursor wait;
        result = RunWidenBatch(FrameConnect1->MyConnection1, row, n);
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    if (result == TWidenResult::AboveMaximum) {
        // The spin edit holds the typed number, so the present width is read from the database
        // again; the largest width allowed is worked out from it.
        const int current =
            DataManagerFieldLength(FrameConnect1->MyConnection1, QLatin1String(row.RefTable), QLatin1String(row.RefColumn));
        MessageBox(this,
                   FormatLangText(GetLangString(QStringLiteral("dmwidthabove")),
                                  {QString::number(n), QString::number(WidenMaximum(row, current))}),
                   TMsgCaption::Information, TMsgIcon::Warning);
        return;
    }
    if (result == TWidenResult::Refused) {
        // The message sets the typed width against the present one, telling the operator what the
        // new width was measured by.
        const int current =
            DataManagerFieldLength(FrameConnect1->MyConnection1, QLatin1String(row.RefTable), QLatin1String(row.RefColumn));
        MessageBox(this, FormatLangText(GetLangString(QStringLiteral("dmwidthbelow")), {QString::number(n), QString::number(current)}),
                   TMsgCaption::Information, TMsgIcon::Warning);
        return;
    }
    // Reads all rows again, not just this one, so widths typed in other rows but not yet applied
    // are replaced by the current ones.
    ReadCurrentLengths();
    MessageBox(this, GetLangString(QStringLiteral("Finished")), GetLangString(QStringLiteral("Information")),
               TMsgIcon::Information);
}
