/*
 * Lets the operator enter one MySQL connection and accepts it once the embedded connection frame
 * has applied it. FormShow has the frame load its settings, rebuilds the host list from the
 * account sets in the settings file and puts the focus on the first field still missing. The OK
 * button and Enter both end in BitBtn1Click, which leaves the decision to the frame's ApplyUpdate.
 * A caller that gets Accepted can read the result from FrameConnect1.
 */
#include "shell/TFrmConnectMySQLDB.h"

#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/os/DesktopOpen.h"
#include "shell/AccountSets.h"
#include "shell/SupportAddresses.h"
#include "shell/TFrameConnect.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFrmConnectMySQLDB::TFrmConnectMySQLDB(QWidget* parent) : TBaseModalInputForm(parent) {
    setWindowTitle(QStringLiteral("连接MySQL数据库"));
    setProperty("HelpContext", 1);
    auto* client = new QVBoxLayout(PanelClient);
    auto* help = new QLabel(QStringLiteral("请填写数据库服务器的主机名或IP地址、端口、用户名和口令，然后选择账套数据库；"
                                           "没有账套时可点击“新建数据库”创建一个新账套。"),
                            PanelClient);
    help->setObjectName(QStringLiteral("lbHelp"));
    help->setWordWrap(true);
    client->addWidget(help);
    FrameConnect1 = new TFrameConnect(PanelClient);
    client->addWidget(FrameConnect1);
    BindNumberEdit(FrameConnect1->EdtPort);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    static_cast<QVBoxLayout*>(layout())->addWidget(StatusBar1);
    // A first entry for the list; FormShow later replaces the list but keeps the text in the edit
    // part.
    FrameConnect1->cboHostName->addItem(QStringLiteral("localhost"));
    BitBtn4 = new QPushButton(QStringLiteral("在线咨询"), PanelBottom);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5 = new QPushButton(QStringLiteral("Skype"), PanelBottom);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    // This relies on the base form having given PanelBottom a QHBoxLayout; the two inserts put the
    // buttons ahead of what the row already holds.
    auto* bottom = static_cast<QHBoxLayout*>(PanelBottom->layout());
    bottom->insertWidget(0, BitBtn4);
    bottom->insertWidget(1, BitBtn5);
    // Left connected, the direct accept would close the form even when ApplyUpdate fails.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // The database field's hint goes to the status bar when it gets the focus.
    FrameConnect1->cboDatabaseName->setToolTip(QStringLiteral("选择账套数据库，或点击“新建数据库”创建一个新账套"));
    FrameConnect1->cboDatabaseName->installEventFilter(this);
    connect(FrameConnect1->cboDatabaseName, &QComboBox::highlighted, this,
            [this] { StatusBar1->showMessage(FrameConnect1->cboDatabaseName->toolTip()); });
    resize(520, 360);
    FormCreate();
}

void TFrmConnectMySQLDB::FormShow() {
    TBaseModalInputForm::FormShow();
    FrameConnect1->LoadSetting();
    // The host history: the hosts of the further sets, then the default set's, each once.
    const TMemIniFile ini(StockIniFileName());
    QStringList hosts;
    const int count = ReadConnCount(ini);
    // The pass after the last numbered section reads the default one: with a count of 2 the
    // sections are Database1, Database2 and Database. The comparison ignores case, so "Server" is
    // not added after "server".
    for (int i = 1; i <= count + 1; ++i) {
        const QString section = i <= count ? QStringLiteral("Database%1").arg(i) : QStringLiteral("Database");
        const QString host = ini.ReadString(section, "host", QString());
        if (!host.isEmpty() && !hosts.contains(host, Qt::CaseInsensitive)) hosts << host;
    }
    // Clearing the box also empties its edit text, so the host loaded above is kept aside and
    // written back after the list is filled.
    const QString current = FrameConnect1->cboHostName->currentText();
    FrameConnect1->cboHostName->clear();
    FrameConnect1->cboHostName->addItems(hosts);
    FrameConnect1->cboHostName->setEditText(current);
    // The operator starts typing where something is still missing.
    TFrameConnect* f = FrameConnect1;
    // The order of the rows decides the focus: with host and port filled but no user name,
    // EdtUserName gets it. An index below 0 means no database is chosen. With nothing missing the
    // focus stays where it was.
    const std::pair<QWidget*, bool> fields[] = {
        {f->cboHostName, f->cboHostName->currentText().isEmpty()},
        {f->EdtPort, f->EdtPort->text().isEmpty()},
        {f->EdtUserName, f->EdtUserName->text().isEmpty()},
        {f->EdtPassword, f->EdtPassword->text().isEmpty()},
        {f->cboDatabaseName, f->cboDatabaseName->currentIndex() < 0},
    };
    for (const auto& [field, empty] : fields)
        if (empty) {
            field->setFocus();
            break;
        }
}

// Enter confirms the form from any field, as in the operator's other dialogs that ask for one
// thing; a focused button still takes Enter as its own click.
bool TFrmConnectMySQLDB::FormKeyDown(QWidget* AControl, QKeyEvent* e) {
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier &&
        !qobject_cast<QPushButton*>(AControl)) {
        // Going through click() keeps one path for mouse and keyboard, and a disabled button
        // ignores it.
        BitBtn1->click();
        return true;
    }
    return TBaseModalInputForm::FormKeyDown(AControl, e);
}

void TFrmConnectMySQLDB::BitBtn1Click() {
    // A false result keeps the form open with the typed values, so the operator can correct them.
    if (FrameConnect1->ApplyUpdate(false)) accept();
}

void TFrmConnectMySQLDB::BitBtn4Click() { ShellOpen(SupportAddress(TSupportKind::Chat)); }

void TFrmConnectMySQLDB::BitBtn5Click() { ShellOpen(SupportAddress(TSupportKind::Skype)); }
