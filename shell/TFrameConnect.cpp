/*
 * Edits the server settings of one account set and checks or creates the database behind it. The
 * steps share the fields and MyConnection1: OpenConnection reads the fields afresh through Entry,
 * so a typed correction counts from the next open. Choosing a database leads through SetDBCharSet
 * to a table check, and an empty one is filled by RunCreationScript once the operator agrees; the
 * new-database button creates the database first and then runs the same script. The table check
 * and the script both need MyConnection1 to stand on the target database. ApplyUpdate is the step
 * that writes the choice to stock.ini.
 */
#include "shell/TFrameConnect.h"

#include "datamodule/DM.h"
#include "foundation/common/CryptStr.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"
#include "platform/mysql/MyScript.h"
#include "shell/AccountSets.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <functional>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// Ties the wait cursor to a scope, so early returns and exceptions restore it too. Qt stacks
// override cursors, so each set needs exactly one restore.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// DM is null while no data module exists, as when the data manager runs alone; the exception's own
// text is shown then.
QString ErrorText(const std::exception& e) {
    return DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what());
}

// The server's own schemas are never an account set.
bool IsSystemSchema(const QString& name) {
    // Compared without regard to case, so "MySQL" is left out just like "mysql".
    for (const char* s : {"mysql", "information_schema", "performance_schema", "sys"})
        if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A drop-down list that lets its owner refill it each time it is opened.
class TDropDownComboBox : public QComboBox {
public:
    TDropDownComboBox(QWidget* parent, std::function<void()> onDropDown)
        : QComboBox(parent), OnDropDown(std::move(onDropDown)) {}
    // The refill comes before the base call, so the popup opens on the new items; the list stays
    // closed until the callback returns.
    void showPopup() override {
        OnDropDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> OnDropDown;
};

// The label's parent is taken from the grid, so the grid must already be installed on a widget.
// The buddy lets a mnemonic in the label move the focus to the field.
QLabel* AddRow(QGridLayout* grid, int row, const char* name, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, grid->parentWidget());
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

} // namespace

TFrameConnect::TFrameConnect(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameConnect1"));
    setProperty("langClass", QStringLiteral("Frame"));
    auto* grid = new QGridLayout(this);
    cboHostName = new QComboBox(this);
    cboHostName->setObjectName(QStringLiteral("cboHostName"));
    cboHostName->setEditable(true);
    EdtPort = new QLineEdit(QStringLiteral("3306"), this);
    EdtPort->setObjectName(QStringLiteral("EdtPort"));
    // A port is a number: the field takes digits only (any server port, typed or stored).
    EdtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), EdtPort));
    EdtUserName = new QLineEdit(QStringLiteral("root"), this);
    EdtUserName->setObjectName(QStringLiteral("EdtUserName"));
    EdtPassword = new QLineEdit(this);
    EdtPassword->setObjectName(QStringLiteral("EdtPassword"));
    EdtPassword->setEchoMode(QLineEdit::Password);
    cboDatabaseName = new TDropDownComboBox(this, [this] { cboDatabaseNameDropDown(); });
    cboDatabaseName->setObjectName(QStringLiteral("cboDatabaseName"));
    BtnNewDatabase = new QPushButton(QStringLiteral("新建数据库"), this);
    BtnNewDatabase->setObjectName(QStringLiteral("BtnNewDatabase"));
    AddRow(grid, 0, "Label1", QStringLiteral("主机："), cboHostName);
    AddRow(grid, 1, "Label2", QStringLiteral("端口："), EdtPort);
    AddRow(grid, 2, "Label3", QStringLiteral("用户名："), EdtUserName);
    AddRow(grid, 3, "Label4", QStringLiteral("口令："), EdtPassword);
    AddRow(grid, 4, "Label5", QStringLiteral("数据库："), cboDatabaseName);
    grid->addWidget(BtnNewDatabase, 4, 2);
    // activated fires only when the operator picks an item. The setCurrentIndex calls in this
    // class therefore never start the table check or the offer to create tables.
    connect(cboDatabaseName, &QComboBox::activated, this, [this] { cboDatabaseNameChange(); });
    connect(BtnNewDatabase, &QPushButton::clicked, this, [this] { BtnNewDatabaseClick(); });
}

// Snapshot of the fields as they stand now, used both for connecting and for saving.
TConnEntry TFrameConnect::Entry() const {
    TConnEntry e;
    e.host = cboHostName->currentText();
    e.port = EdtPort->text();
    e.UserName = EdtUserName->text();
    // Enciphered here with the same key with which LoadSetting deciphers, so the plain password
    // stays in the edit field and the entry never carries it.
    e.Password = CryptStr(EdtPassword->text(), CipherKey(), true);
    // Index -1 means that nothing is chosen and gives an empty name.
    e.DatabaseName = cboDatabaseName->currentIndex() >= 0 ? cboDatabaseName->currentText() : QString();
    return e;
}

// ADatabase replaces the choice in the list. An empty name connects to the server alone, which
// listing and creating databases need because there may be no database to open yet.
void TFrameConnect::OpenConnection(const QString& ADatabase) {
    TConnEntry e = Entry();
    e.DatabaseName = ADatabase;
    MyConnection1.Open(ParamsOf(e, true));
}

// Fills the fields before asking the server, because GetDBList connects with what the fields hold.
// The stored database is selected last, since reading the list clears any selection.
void TFrameConnect::LoadSetting() {
    const TMemIniFile ini(StockIniFileName());
    TConnEntry e = ReadConnEntry(ini, "Database", "root");
    // Without a stored account set (a first start) there is no server to ask yet: the operator
    // types it first and the list is read when the database field is opened.
    const bool hasSettings = !e.DatabaseName.isEmpty();
    if (e.UserName.isEmpty()) e.UserName = QStringLiteral("root");
    cboHostName->setEditText(e.host);
    EdtPort->setText(e.port);
    EdtUserName->setText(e.UserName);
    try {
        EdtPassword->setText(CryptStr(e.Password, CipherKey(), false));
    } catch (const std::exception&) {
        EdtPassword->clear();  // a password enciphered under another key is entered again
    }
    if (!hasSettings) {
        cboDatabaseName->clear();
        return;
    }
    GetDBList();
    // MatchFixedString ignores case, so a stored "Stock" finds "stock". A database that is gone,
    // or a list that could not be read, gives -1 and leaves nothing chosen.
    cboDatabaseName->setCurrentIndex(cboDatabaseName->findText(e.DatabaseName, Qt::MatchFixedString));
    if (cboDatabaseName->currentIndex() >= 0) SetDBCharSet();
}

// Leaves the list without a selection in every case; a caller that wants to keep a choice must
// remember it beforehand and set it again. On an error the message is shown here and not passed
// on.
void TFrameConnect::GetDBList() {
    TWaitCursor wait;
    cboDatabaseName->clear();
    try {
        OpenConnection(QString());
        tarvik::mysql::TMyQuery q(MyConnection1);
        q.Open("show databases");
        for (int r = 0; r < q.RecordCount(); ++r) {
            const QString name = q.Value(r, 0).AsString();
            if (!IsSystemSchema(name)) cboDatabaseName->addItem(name);
        }
        // Qt selects the first item added to an empty, non-editable list by itself. Without this
        // reset, that database would count as chosen although nobody picked it.
        cboDatabaseName->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        MessageBox(nullptr, ErrorText(e), TMsgCaption::Error, TMsgIcon::Error);
    }
}

void TFrameConnect::cboDatabaseNameDropDown() {
    // Host, port or user may have been corrected since the list was read: read it again, with a
    // new connection, and keep the chosen database when the server still has it.
    const QString chosen = cboDatabaseName->currentIndex() >= 0 ? cboDatabaseName->currentText() : QString();
    GetDBList();
    if (!chosen.isEmpty()) cboDatabaseName->setCurrentIndex(cboDatabaseName->findText(chosen, Qt::MatchFixedString));
}

// Besides returning the character set, this moves MyConnection1 to the chosen database, and
// cboDatabaseNameChange relies on that. Empty when nothing is chosen or when the database cannot
// be opened or asked.
QString TFrameConnect::SetDBCharSet() {
    const QString db = cboDatabaseName->currentText();
    if (cboDatabaseName->currentIndex() < 0 || db.isEmpty()) return QString();
    try {
        // The connection itself always talks utf8mb4; the database's own set only decides
        // whether it can hold the system's texts.
        OpenConnection(db);
        return DatabaseCharset(MyConnection1, db);
    } catch (const std::exception&) {
        return QString();
    }
}

// Takes back a refused choice in the list and on the connection, so that later statements do not
// run in the refused database. A failed reconnect stays silent: every caller has just shown the
// operator a message or question.
void TFrameConnect::UndoChoice() {
    cboDatabaseName->setCurrentIndex(-1);
    try {
        OpenConnection(QString());
    } catch (const std::exception&) {
    }
}

QString TFrameConnect::ScriptFileName() const {
    return GetExePath() + "dbSQL/" + GetLanguageName() + "/stock.sql";
}

// Runs in whatever database MyConnection1 has open, so callers must open the target first. Errors
// leave as exceptions, and the callers show them.
void TFrameConnect::RunCreationScript() {
    QFile file(ScriptFileName());
    if (!file.open(QIODevice::ReadOnly))
        throw tarvik::mysql::EMyFileError(FormatLangText(GetLangString("FileDoesNotExist"), {ScriptFileName()}));
    tarvik::mysql::TMyScript script(MyConnection1);
    script.SQL = QString::fromUtf8(file.readAll());
    // The script runs a few seconds: the operator sees it advance instead of a frozen window.
    // The steps cannot be cancelled halfway, so the bar has no cancel button.
    QProgressDialog progress(GetLangString("creatingaccountset"), QString(), 0, 100, window());
    progress.setObjectName(QStringLiteral("CreationProgress"));
    progress.setWindowTitle(GetLangString("MTInformation"));
    progress.setWindowModality(Qt::WindowModal);
    // Qt would otherwise wait a few seconds before showing the bar; zero shows it at once.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setValue(0);
    // The callback holds a reference to the local bar, which is valid because Execute finishes
    // before the bar goes out of scope.
    script.OnProgress = [&progress](int percent) { progress.setValue(percent); };
    script.Execute();
}

// Sorts the picked database into one of two cases. With tables, it must contain every name in
// "tablelist" or the choice is undone; without tables, the operator is asked whether to create
// them, with No as the default button.
void TFrameConnect::cboDatabaseNameChange() {
    TWaitCursor wait;
    const QString db = cboDatabaseName->currentText();
    try {
        QString charset = SetDBCharSet();
        tarvik::mysql::TMyQuery q(MyConnection1);
        q.Open("show tables");
        if (q.RecordCount() > 0) {
            QStringList present;
            for (int r = 0; r < q.RecordCount(); ++r) present << q.Value(r, 0).AsString();
            // The names are separated by commas and compared without case or surrounding blanks.
            // With "a, b" in the list and only B present, the message names a and the check stops
            // there. Additional tables do not matter.
            for (const QString& raw : GetLangString("tablelist").split(',', Qt::SkipEmptyParts)) {
                const QString name = raw.trimmed();
                if (!present.contains(name, Qt::CaseInsensitive)) {
                    MessageBox(nullptr, GetLangString("InvalidDB") + " (" + name + ")", TMsgCaption::Information,
                               TMsgIcon::Information);
                    UndoChoice();
                    return;
                }
            }
            return;
        }
        if (MessageBox(nullptr, GetLangString("AskCreateDatabase"), TMsgCaption::Information, TMsgIcon::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            UndoChoice();
            return;
        }
        // Altered before the script runs, because a database's default set applies only to tables
        // created afterwards. It is then read back, so the decision rests on what the server
        // reports.
        if (!IsAcceptedCharset(charset)) {
            q.ExecSQL("alter database " + QuoteIdent(db) + " DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
            charset = SetDBCharSet();
            if (!IsAcceptedCharset(charset)) {
                MessageBox(nullptr, GetLangString("isnotlatin1"), TMsgCaption::Information, TMsgIcon::Information);
                UndoChoice();
                return;
            }
        }
        if (!QFile::exists(ScriptFileName())) {
            MessageBox(nullptr, FormatLangText(GetLangString("FileDoesNotExist"), {ScriptFileName()}), TMsgCaption::Error,
                       TMsgIcon::Error);
            return;
        }
        RunCreationScript();
        MessageBox(nullptr, GetLangString("Finished"), TMsgCaption::Information, TMsgIcon::Information);
    } catch (const std::exception& e) {
        MessageBox(nullptr, ErrorText(e), TMsgCaption::Error, TMsgIcon::Error);
    }
}

// Checks the script file before asking for a name, so that a missing script does not leave an
// empty database behind.
void TFrameConnect::BtnNewDatabaseClick() {
    if (!QFile::exists(ScriptFileName())) {
        MessageBox(nullptr, FormatLangText(GetLangString("FileDoesNotExist"), {ScriptFileName()}), TMsgCaption::Error,
                   TMsgIcon::Error);
        return;
    }
    QString name;
    if (!InputQueryEx(GetLangString("inputdbname"), GetLangString("inputdbnamedesc"), name)) return;
    name = name.trimmed();
    if (name.isEmpty()) return;
    if (!IsValidDatabaseName(name)) {
        MessageBox(nullptr, FormatLangText(GetLangString("invaliddbname"), {name}), TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    TWaitCursor wait;
    try {
        OpenConnection(QString());
        // An identifier cannot be bound as a parameter, so the checked name is quoted into the
        // statement. This needs the connection without a database; the script then needs the one
        // reopened on the new name.
        MyConnection1.ExecSQL("create database " + QuoteIdent(name) +
                              " DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
        OpenConnection(name);
        // The server may treat names that differ only in case as one, and the search ignores case
        // as well, so no second entry appears.
        if (cboDatabaseName->findText(name, Qt::MatchFixedString) < 0) cboDatabaseName->addItem(name);
        RunCreationScript();
        cboDatabaseName->setCurrentIndex(cboDatabaseName->findText(name, Qt::MatchFixedString));
        MessageBox(nullptr, GetLangString("Finished"), TMsgCaption::Information, TMsgIcon::Information);
    } catch (const std::exception& e) {
        MessageBox(nullptr, ErrorText(e), TMsgCaption::Error, TMsgIcon::Error);
    }
}

// A false result can also come from SaveStockIni, and bSilent suppresses only the message about
// the missing choice.
bool TFrameConnect::ApplyUpdate(bool bSilent) {
    if (cboDatabaseName->currentIndex() < 0 || cboDatabaseName->currentText().isEmpty()) {
        if (!bSilent) MessageBox(nullptr, GetLangString("PlsSelDB"), TMsgCaption::Information, TMsgIcon::Error);
        return false;
    }
    TMemIniFile ini(StockIniFileName());
    WriteConnEntry(ini, "Database", Entry());
    return SaveStockIni(ini);
}
