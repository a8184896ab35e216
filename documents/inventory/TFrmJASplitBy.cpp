/*
 * Lets the operator tick entries of a check list and remembers the ticks between uses. The caller
 * adds the items first; showing the dialog then lays the stored ticks over them, and OK writes
 * them back before closing. Afterwards the caller reads the result by item index.
 */
#include "documents/inventory/TFrmJASplitBy.h"

#include "foundation/language/ProgramFolder.h"
#include "platform/ini/TMemIniFile.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

QString LayoutFile() { return GetExePath() + QStringLiteral("ColWidth.ini"); }

// Ticks are stored by position, not by title, so a changed item order gives a stored tick to
// another item.
QString CheckedKey(int AIndex) { return QStringLiteral("CheckListBoxColumns.Checked[%1]").arg(AIndex); }

} // namespace

TFrmJASplitBy::TFrmJASplitBy(QWidget* parent) : TBaseModalForm(parent) {
    setObjectName(QStringLiteral("FrmJASplitBy"));
    setWindowTitle(QStringLiteral("派工单生成规则"));
    auto* grid = new QGridLayout(this);
    CheckListBoxColumns = new QListWidget(this);
    CheckListBoxColumns->setObjectName(QStringLiteral("CheckListBoxColumns"));
    CheckListBoxColumns->setMinimumSize(260, 280);
    grid->addWidget(CheckListBoxColumns, 0, 0, 1, 4);
    grid->setColumnStretch(0, 1);
    grid->addWidget(BitBtn1, 1, 1);
    grid->addWidget(BitBtn2, 1, 2);
    grid->addWidget(btnHelp, 1, 3);
    // The direct link from OK to accept is cut, so that the dialog closes only through
    // BitBtn1Click, after the ticks are written.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

void TFrmJASplitBy::AddItem(const QString& ATitle, bool AChecked) {
    auto* item = new QListWidgetItem(ATitle, CheckListBoxColumns);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
    if (CheckListBoxColumns->count() == 1) CheckListBoxColumns->setCurrentRow(0);
}

// An index outside the list counts as unticked.
bool TFrmJASplitBy::Checked(int AIndex) const {
    const QListWidgetItem* item = CheckListBoxColumns->item(AIndex);
    return item && item->checkState() == Qt::Checked;
}

void TFrmJASplitBy::SetChecked(int AIndex, bool AChecked) {
    if (QListWidgetItem* item = CheckListBoxColumns->item(AIndex))
        item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

int TFrmJASplitBy::Count() const { return CheckListBoxColumns->count(); }

// Only items already present get their stored tick, so AddItem must be called before the dialog is
// shown.
void TFrmJASplitBy::FormShow() {
    TBaseModalForm::FormShow();
    const TMemIniFile ini(LayoutFile());
    for (int i = 0; i < Count(); ++i) SetChecked(i, ini.ReadBool(Section(), CheckedKey(i), Checked(i)));
}

void TFrmJASplitBy::BitBtn1Click() {
    TMemIniFile ini(LayoutFile());
    for (int i = 0; i < Count(); ++i) ini.WriteBool(Section(), CheckedKey(i), Checked(i));
    // The changes are held in memory until this call writes the file.
    ini.UpdateFile();
    accept();
}
