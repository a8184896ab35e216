#include "reports/TDeptTreeFLViewForm.h"

#include "datamodule/DM.h"
#include "datamodule/DMErrors.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "foundation/lists/CategoryTree.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QTreeWidget>

namespace {

// A node not loaded yet carries one placeholder child without data.
void AddPlaceholder(QTreeWidgetItem* ANode) { new QTreeWidgetItem(ANode); }

bool HasPlaceholder(const QTreeWidgetItem* ANode) {
    return ANode->childCount() > 0 && !ANode->child(0)->data(0, kCatgIdRole).isValid();
}

QString OwnCompanyName() {
    if (!DM) return {};
    DM->LoadOurCompany(false);
    const tarvik::data::TField* name = DM->OurCompanyCDataSet.FindField(QStringLiteral("CropName"));
    return name && !DM->OurCompanyCDataSet.IsEmpty() ? name->AsString() : QString();
}

}  // namespace

QString DepartmentLevelSQL(const QString& AParent) {
    // One statement per level: the children and whether each can be expanded.
    return QStringLiteral("select b.DepartmentNO,b.DepartmentName,exists(select 1 from bm c where "
                          "c.DepartmentPNO=b.DepartmentNO) as HasSub from bm b where ifnull(b.DepartmentPNO,\"\")=\"%1\" "
                          "order by b.DepartmentNO")
        .arg(EscapeSQLStr(AParent));
}

TDeptTreeFLViewForm::TDeptTreeFLViewForm(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseDataFLViewForm(parent, AOpenQueryWhenShowForm) {
    // The search box searches goods categories: nothing to search in departments.
    cboTreeSearchKeyWord->hide();
    // Every node is one line of text with its folder: a level of hundreds of departments is
    // laid out without measuring each.
    TreeView1->setUniformRowHeights(true);
}

void TDeptTreeFLViewForm::LoadTreeLevel(QTreeWidgetItem* ANode) {
    if (!DM) return;
    if (!ANode) {
        TreeView1->clear();
        auto* root = new QTreeWidgetItem(TreeView1, {OwnCompanyName()});
        root->setData(0, kCatgIdRole, QString(""));
        // Whether the root has departments at all: when that cannot be read the root can still
        // be expanded, and the expansion reads the level or says why it cannot.
        bool any = true;
        try {
            tarvik::mysql::TMyQuery q(DM->dmglobal);
            q.Open(QStringLiteral("select 1 from bm where DepartmentPNO is null or DepartmentPNO=\"\" limit 1"));
            any = q.RecordCount() > 0;
        } catch (const std::exception& e) {
            ReadFailedText(e, QStringLiteral("DeptLevelReadFailed"));
        }
        if (any) AddPlaceholder(root);
        return;
    }
    if (!HasPlaceholder(ANode)) return;
    // The level is read before the node changes: a read that fails leaves the node as it was,
    // closed with its placeholder, so that expanding it again reads the level again.
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    try {
        q.Open(DepartmentLevelSQL(ANode->data(0, kCatgIdRole).toString()));
    } catch (const std::exception& e) {
        const QString error = ReadFailedText(e, QStringLiteral("DeptLevelReadFailed"));
        ANode->setExpanded(false);
        tarvik::ui::MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")),
                               tarvik::ui::TMsgIcon::Warning);
        return;
    }
    TreeView1->setUpdatesEnabled(false);
    qDeleteAll(ANode->takeChildren());
    // The level is built aside and added at once: the view takes it in one insertion.
    QList<QTreeWidgetItem*> children;
    children.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString code = q.Value(r, 0).AsString();
        auto* child = new QTreeWidgetItem(QStringList{QStringLiteral("[%1]%2").arg(code, q.Value(r, 1).AsString())});
        child->setData(0, kCatgIdRole, code);
        child->setIcon(0, Panelleft->FolderClose);
        if (q.Value(r, 2).AsInteger() != 0) AddPlaceholder(child);
        children << child;
    }
    ANode->addChildren(children);
    ANode->sortChildren(0, Qt::AscendingOrder);
    TreeView1->setUpdatesEnabled(true);
}

void TDeptTreeFLViewForm::SetCategoryFilter(const QString& AId) { FCatgKey = AId; }

void TDeptTreeFLViewForm::CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) {
    const TField* dept = DataSet.FindField(QStringLiteral("DepartmentNO"));
    Accept = (dept && !dept->IsNull() ? dept->AsString() : QString()) == FCatgKey;
}
