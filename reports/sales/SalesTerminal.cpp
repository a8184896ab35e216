/*
 * Turns the operator's choice in a combo box into a SQL condition on deliveries, and adds the
 * database column that condition compares. The constructor builds the combo box in the form's top
 * panel, and the other methods then read its current index. The column step needs only a
 * connection, not a panel.
 */
#include "reports/sales/SalesTerminal.h"

#include "foundation/common/SqlText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/lists/TBaseDataViewForm.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyQuery.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

void AddSalesTerminalColumn(tarvik::mysql::TMyConnection& AConn) {
    tarvik::mysql::TMyQuery q(AConn);
    q.Open(QStringLiteral("select 1 from information_schema.COLUMNS where TABLE_SCHEMA=database() and "
                          "TABLE_NAME='xsdhz' and COLUMN_NAME='posno'"));
    if (q.RecordCount() > 0) return;
    q.Open(QStringLiteral("select 1 from information_schema.TABLES where TABLE_SCHEMA=database() and "
                          "TABLE_NAME='xsdhz'"));
    // Altering a missing table would fail, so a database without xsdhz is left unchanged.
    if (q.RecordCount() == 0) return;
    // "if not exists" tolerates a column added by another connection since the check above.
    AConn.ExecSQL(QStringLiteral("alter table xsdhz add column if not exists posno varchar(20) NULL"));
}

TTerminalPanel::TTerminalPanel(TBaseDataViewForm& AForm, bool AShown) {
    PanelPOS = new QWidget;
    PanelPOS->setObjectName(QStringLiteral("PanelPOS"));
    auto* layout = new QHBoxLayout(PanelPOS);
    layout->setContentsMargins(4, 0, 4, 0);
    lbPOS = new QLabel(QStringLiteral("收银终端"), PanelPOS);
    lbPOS->setObjectName(QStringLiteral("lbPOS"));
    cboPOS = new QComboBox(PanelPOS);
    cboPOS->setObjectName(QStringLiteral("cboPOS"));
    cboPOS->setMinimumContentsLength(8);
    lbPOS->setBuddy(cboPOS);
    layout->addWidget(lbPOS);
    layout->addWidget(cboPOS);
    AForm.PanelTop->AddControl(PanelPOS);
    PanelPOS->setVisible(AShown);
}

void TTerminalPanel::ChooseNoneAtFirstShow() {
    if (FShown) return;
    FShown = true;
    // Clearing the index would otherwise emit change signals to connected slots.
    const QSignalBlocker quiet(cboPOS);
    cboPOS->setCurrentIndex(-1);
}

// Index 0 is already a terminal; -1 means none, also for an empty list.
bool TTerminalPanel::Chosen() const { return cboPOS->currentIndex() >= 0; }

QString TTerminalPanel::Condition(const QString& AColumn) const {
    // The list comes from a language file the operator may edit: its text is data.
    if (!Chosen()) return {};
    // Item A1 with the default column gives posno="A1", without a leading "and".
    return AColumn + QStringLiteral("=\"") + EscapeSQLStr(cboPOS->currentText()) + QLatin1Char('"');
}
