/*
 * Keeps the list of account sets in step with the settings file and lets the operator choose the
 * one to use. LoadConnections builds the rows and FEntries together, and the row number is the
 * shared key between them, so each insertion, change or removal must touch both. SaveConnections
 * writes the whole list back, with the selected row as the default set. Adding and editing go
 * through TFrmConnectMySQLDB, and the OK button tests the selected connection before it saves and
 * closes.
 */
#include "shell/TFrmConnections.h"

#include "foundation/common/LocalSettings.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/TImageList.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "shell/TFrameConnect.h"
#include "shell/TFrmConnectMySQLDB.h"

#include <QAction>
#include <QIcon>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {
// Names the default set's section and, with a number appended, the sections of the other sets.
const QString kDatabase = QStringLiteral("Database");
} // namespace

TFrmConnections::TFrmConnections(QWidget* parent) : TBaseModalInputForm(parent) {
    setWindowTitle(QStringLiteral("帐套（连接）管理"));
    auto* client = new QVBoxLayout(PanelClient);
    auto* tools = new QHBoxLayout;
    Action_New = NamedAction(this, "Action_New", QStringLiteral("增加..."));
    Action_Edit = NamedAction(this, "Action_Edit", QStringLiteral("修改..."));
    Action_Delete = NamedAction(this, "Action_Delete", QStringLiteral("删除"));
    Action_Test = NamedAction(this, "Action_Test", QStringLiteral("测试连接"));
    for (QAction* a : {Action_New, Action_Edit, Action_Delete, Action_Test}) {
        auto* b = new QToolButton(PanelClient);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(b);
    }
    tools->addStretch();
    client->addLayout(tools);
    ConnLV = new TListView(PanelClient);
    ConnLV->setObjectName(QStringLiteral("ConnLV"));
    ConnLV->setProperty("langClass", QStringLiteral("ListView"));
    ConnLV->setRootIsDecorated(false);
    ConnLV->setSelectionBehavior(QAbstractItemView::SelectRows);
    ConnLV->setHeaderLabels({QString(), QStringLiteral("数据库名"), QStringLiteral("主机"), QStringLiteral("端口"),
                             QStringLiteral("用户名")});
    client->addWidget(ConnLV);
    chkAsDefault = new QCheckBox(QStringLiteral("固定使用当前连接"), PanelClient);
    chkAsDefault->setObjectName(QStringLiteral("chkAsDefault"));
    client->addWidget(chkAsDefault);
    connect(Action_New, &QAction::triggered, this, [this] { Action_NewExecute(); });
    connect(Action_Edit, &QAction::triggered, this, [this] { Action_EditExecute(); });
    connect(Action_Delete, &QAction::triggered, this, [this] { Action_DeleteExecute(); });
    connect(Action_Test, &QAction::triggered, this, [this] { Action_TestExecute(); });
    connect(ConnLV, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(ConnLV, &QTreeWidget::itemDoubleClicked, this, [this] { BitBtn1Click(); });
    // Without this the form would close before the selected connection is tested and saved.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    resize(560, 360);
    FormCreate();
    // Nothing is selected yet, so this starts the form with the edit, delete and test actions
    // disabled.
    UpdateActions();
}

void TFrmConnections::FormShow() {
    TBaseModalInputForm::FormShow();
    chkAsDefault->setChecked(false);
    // The user name is kept out of sight; the operator may show it from the list's menu.
    ConnLV->SetColumnWidth(4, 0);
    LoadConnections();
    FitColumns();
}

// The icon column as wide as the picture; the name, host and port columns at least as wide as
// their titles and texts (a wider one the operator chose stays).
void TFrmConnections::FitColumns() {
    ConnLV->SetColumnWidth(0, -1);
    for (int c = 1; c <= 3; ++c) {
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the
        // cast; the call is virtual and still runs the tree's own version.
        const int needed = std::max(static_cast<QAbstractItemView*>(ConnLV)->sizeHintForColumn(c),
                                    ConnLV->header()->sectionSizeHint(c));
        // A width of 0 means a hidden column, which must not be brought back by fitting.
        if (ConnLV->ColumnWidth(c) > 0 && ConnLV->ColumnWidth(c) < needed) ConnLV->SetColumnWidth(c, needed);
    }
}

void TFrmConnections::UpdateActions() {
    const bool selected = SelectedRow() >= 0;
    Action_Edit->setEnabled(selected);
    Action_Delete->setEnabled(selected);
    Action_Test->setEnabled(selected);
}

int TFrmConnections::SelectedRow() const {
    // The selection counts here, not the current item: after clearSelection a current item may
    // remain, yet the result is -1.
    const QList<QTreeWidgetItem*> sel = ConnLV->selectedItems();
    return sel.isEmpty() ? -1 : ConnLV->indexOfTopLevelItem(sel.first());
}

// Replaces both halves of an existing row. The row must already be present in ConnLV and in
// FEntries, which is why AddRow inserts into both before it calls this.
void TFrmConnections::SetRow(int ARow, const TConnEntry& AEntry) {
    FEntries[static_cast<size_t>(ARow)] = AEntry;
    QTreeWidgetItem* item = ConnLV->topLevelItem(ARow);
    // Every set shows the database picture in the first column.
    if (item->icon(0).isNull())
        if (const auto logo = LoadResourceBitmap(QStringLiteral("mysqllogo"))) item->setIcon(0, QIcon(*logo));
    item->setText(1, AEntry.DatabaseName);
    item->setText(2, AEntry.host);
    // The list shows the port as PortOf resolves it, while FEntries keeps the text as it was
    // entered.
    item->setText(3, QString::number(PortOf(AEntry.port)));
    item->setText(4, AEntry.UserName);
}

void TFrmConnections::AddRow(const TConnEntry& AEntry, int APosition) {
    // The tree takes ownership of the new item. APosition may equal the number of rows, which
    // appends.
    ConnLV->insertTopLevelItem(APosition, new QTreeWidgetItem);
    FEntries.insert(FEntries.begin() + APosition, AEntry);
    SetRow(APosition, AEntry);
}

void TFrmConnections::LoadConnections() {
    const TMemIniFile ini(StockIniFileName());
    // The zero-based row the default set had when the list was saved. The set itself is stored
    // apart from the numbered ones, so this index is what puts it back in its place.
    int defaultIndex = ini.ReadInteger(kDatabase, "DefaultConnIndex", 0);
    const int count = ReadConnCount(ini);
    ConnLV->clear();
    FEntries.clear();
    for (int i = 1; i <= count; ++i) {
        const TConnEntry e = ReadConnEntry(ini, kDatabase + QString::number(i), QString());
        // Sections without a database name are skipped, so the list can be shorter than the stored
        // count.
        if (!e.DatabaseName.isEmpty()) AddRow(e, ConnLV->topLevelItemCount());
    }
    const TConnEntry def = ReadConnEntry(ini, kDatabase, QString());
    // Without a default set the numbered ones stay listed, but no row is selected.
    if (def.DatabaseName.isEmpty()) return;
    // With two numbered sets, 0 to 2 are valid: 1 gives Database1, default, Database2, and 2 puts
    // the default last. Anything outside goes to the top, since inserting there would be out of
    // range.
    if (defaultIndex > ConnLV->topLevelItemCount() || defaultIndex < 0) defaultIndex = 0;
    AddRow(def, defaultIndex);
    ConnLV->setCurrentItem(ConnLV->topLevelItem(defaultIndex));
    ConnLV->topLevelItem(defaultIndex)->setSelected(true);
}

bool TFrmConnections::TestConnection(QString& AMessage) {
    const int row = SelectedRow();
    // AMessage stays untouched in this case; BitBtn1Click therefore checks the selection itself
    // and shows its own message.
    if (row < 0) return false;
    try {
        const TConnEntry& e = RowEntry(row);
        bool ok = false;
        // The port text is tested before connecting: "3306" with blanks around it passes, while an
        // empty text or "33x6" ends in the catch below with a readable message.
        e.port.trimmed().toInt(&ok);
        if (!ok) throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(e.port).toStdString());
        MyConnection1.Open(ParamsOf(e, true));
        AMessage = GetLangString("testsucc");
        MyConnection1.Close();
        return true;
    } catch (const std::exception& ex) {
        AMessage = QString::fromUtf8(ex.what());
        // A failed attempt also ends with a close, so the next test starts from a closed
        // connection.
        MyConnection1.Close();
        return false;
    }
}

void TFrmConnections::SaveConnections() {
    if (FEntries.empty()) return;
    // With no selection, as after a deletion, the first row becomes the default set.
    int def = SelectedRow();
    if (def < 0) def = 0;
    TMemIniFile ini(StockIniFileName());
    ini.WriteInteger(kDatabase, "DefaultConnIndex", def);
    // The default set has its own section and is not counted: three rows give a count of 2.
    ini.WriteInteger(kDatabase, "ConnCount", static_cast<int>(FEntries.size()) - 1);
    ini.WriteInteger(kDatabase, "MoreConnections", chkAsDefault->isChecked() ? 0 : 1);
    WriteConnEntry(ini, kDatabase, RowEntry(def));
    int n = 1;
    // The other sets are numbered without a gap in list order. With three rows and row 1 as
    // default, row 0 becomes Database1 and row 2 becomes Database2.
    for (int r = 0; r < static_cast<int>(FEntries.size()); ++r)
        if (r != def) WriteConnEntry(ini, kDatabase + QString::number(n++), RowEntry(r));
    SaveStockIni(ini);
}

void TFrmConnections::Action_NewExecute() {
    {
        // A blank set with the user root is put in the default section before the form opens. The
        // inner block ends the use of this ini object before the form and SaveConnections work
        // with the same file.
        TMemIniFile ini(StockIniFileName());
        TConnEntry blank;
        blank.UserName = QStringLiteral("root");
        WriteConnEntry(ini, kDatabase, blank);
        SaveStockIni(ini);
    }
    TFrmConnectMySQLDB form(this);
    if (form.exec() == QDialog::Accepted) {
        AddRow(form.FrameConnect1->Entry(), ConnLV->topLevelItemCount());
        ConnLV->clearSelection();
        ConnLV->topLevelItem(ConnLV->topLevelItemCount() - 1)->setSelected(true);
    }
    // Runs after a cancel too: the default section was overwritten above, and this writes the
    // listed sets back.
    SaveConnections();
}

void TFrmConnections::Action_EditExecute() {
    const int row = SelectedRow();
    if (row < 0) return;
    {
        TMemIniFile ini(StockIniFileName());
        // The row to edit goes into the default section before the form opens; the save at the end
        // settles that section again, also after a cancel.
        WriteConnEntry(ini, kDatabase, RowEntry(row));
        SaveStockIni(ini);
    }
    TFrmConnectMySQLDB form(this);
    if (form.exec() == QDialog::Accepted) SetRow(row, form.FrameConnect1->Entry());
    SaveConnections();
}

void TFrmConnections::Action_DeleteExecute() {
    const int row = SelectedRow();
    if (row < 0) return;
    // takeTopLevelItem gives up ownership of the item, so it is deleted here. The entry at the
    // same index goes next, before anything is saved.
    delete ConnLV->takeTopLevelItem(row);
    FEntries.erase(FEntries.begin() + row);
    ConnLV->clearSelection();
    SaveConnections();
}

void TFrmConnections::Action_TestExecute() {
    QString message;
    TestConnection(message);
    MessageBox(nullptr, message, TMsgCaption::Information, TMsgIcon::Information);
}

void TFrmConnections::BitBtn1Click() {
    if (SelectedRow() < 0) {
        MessageBox(nullptr, GetLangString("PlsSelDB"), TMsgCaption::Information, TMsgIcon::Error);
        return;
    }
    QString message;
    if (!TestConnection(message)) {
        MessageBox(nullptr, message, TMsgCaption::Information, TMsgIcon::Error);
        return;
    }
    // Saved only after a successful test, so a set that cannot be opened does not become the
    // default through this button.
    SaveConnections();
    accept();
}
