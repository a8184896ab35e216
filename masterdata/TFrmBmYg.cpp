/*
 * Maintains departments as a tree and the employees of the selected department as a grid, both
 * over data sets shared through DM. The tree loads level by level: a node with sub-departments
 * carries a placeholder until its level is filled. A change goes to the database first where a
 * whole record is saved, and then to the cached rows, the record caches and the tree, so a refused
 * statement leaves the cached data as it was. Renumbering a department and deleting an employee
 * touch several tables and run inside a transaction. Changes need the DeptEEInfo right.
 */
#include "masterdata/TFrmBmYg.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "datamodule/UnfilteredRead.h"
#include "datamodule/files/HttpFileRoutines.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/WriteLog.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TCategorySidePanel.h"
#include "masterdata/MasterTreeLists.h"
#include "masterdata/TFrmBmwfInput.h"
#include "masterdata/TFrmPersonInput.h"
#include "platform/data/Field.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QDropEvent>
#include <QToolButton>
#include <QTreeWidget>

using tarvik::data::TDataSetState;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

// The item role that holds a node's department number. An empty number is still a valid value,
// which keeps it apart from a placeholder, where nothing is stored.
constexpr int kDeptRole = Qt::UserRole;

void Inform(QWidget* parent, const QString& AText) {
    MessageBox(parent, AText, TMsgCaption::Information, TMsgIcon::Information);
}

void ShowError(QWidget* parent, const std::exception& e) {
    // Without a data module there is nothing to translate the database error, so the exception's
    // own text is shown.
    MessageBox(parent, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
}

// Number D01 and name Sales give "[D01]Sales". The number comes first, so sorting the nodes by
// text sorts them by number.
QString DeptCaption(const QString& ANO, const QString& AName) { return "[" + ANO + "]" + AName; }

// A node whose children are not loaded yet carries one placeholder without data.
bool HasPlaceholder(const QTreeWidgetItem* ANode) {
    return ANode->childCount() == 1 && !ANode->child(0)->data(0, kDeptRole).isValid();
}

void AddPlaceholder(QTreeWidgetItem* ANode) { new QTreeWidgetItem(ANode); }

// The open transaction of an operation ends in a rollback unless it was committed.
class TTransaction {
public:
    explicit TTransaction(tarvik::mysql::TMyConnection& AConn) : FConn(AConn) { FConn.StartTransaction(); }
    // After a commit no transaction is open and nothing happens here. An early return or an
    // exception between start and commit ends in the rollback, so callers need no cleanup of their
    // own.
    ~TTransaction() {
        if (FConn.InTransaction()) FConn.Rollback();
    }
    void Commit() { FConn.Commit(); }

private:
    tarvik::mysql::TMyConnection& FConn;
};

// Every row that names a department by its number takes the new one: its sub-departments,
// its employees, the operators' rights on it and the goods it produces. Otherwise the employees
// leave the tree and a department given the old number later inherits them.
QString DepartmentRenumberSQL(const QString& AOld, const QString& ANew) {
    // Rights rows left under the new number by a department deleted earlier are not this
    // department's rights; they would collide with the ones that move (a change of letter case
    // alone names the same rows and deletes none).
    return QString("update bm set DepartmentPNO=%2 where DepartmentPNO=%1;"
                   "update person set DepartmentNO=%2 where DepartmentNO=%1;"
                   "delete from br where DepartmentNO=%2 and DepartmentNO<>%1;"
                   "update br set DepartmentNO=%2 where DepartmentNO=%1;"
                   "update wz set ProdDept=%2 where ProdDept=%1")
        .arg(QuotedSQLStr(AOld), QuotedSQLStr(ANew));
}

// Puts the new number into the cached rows that hold the old one and rebuilds their records.
void FollowCachedRows(tarvik::data::TClientDataSet& ADataSet, const QString& AField, const QString& AOld,
                      const QString& ANew, TDM::TRowHandler AParse) {
    // A set that was not loaded, or has no such field, holds no old number to replace.
    if (!ADataSet.Active() || !ADataSet.FindField(AField)) return;
    // Every cached row, also those a list's filter hides now.
    TUnfilteredRead whole(ADataSet);
    // Bookmarks first: a changed number may move the row within the set's index.
    std::vector<tarvik::data::TBookmark> rows;
    // SetRecNo counts from 1, unlike the record scopes used elsewhere here, which count from 0.
    for (int r = 1; r <= ADataSet.RecordCount(); ++r) {
        ADataSet.SetRecNo(r);
        if (ADataSet.FieldByName(AField).AsString() == AOld) rows.push_back(ADataSet.GetBookmark());
    }
    for (const tarvik::data::TBookmark& row : rows) {
        if (!ADataSet.GotoBookmark(row)) continue;
        ADataSet.Edit();
        ADataSet.FieldByName(AField).SetAsString(ANew);
        // The handler runs while the row is still in edit, so what it writes is posted together
        // with the new number. A null handler changes the number alone.
        if (AParse) {
            if (tarvik::data::TField* name = ADataSet.FindField(QStringLiteral("_name"))) name->Clear();
            (DM->*AParse)(ADataSet);
        }
        ADataSet.Post();
    }
}

} // namespace

TFrmBmYg::TFrmBmYg(QWidget* parent) : TBaseDataFLInputForm(parent) {
    setObjectName(QStringLiteral("FrmBmYg"));
    setWindowTitle(QStringLiteral("部门及员工信息"));
    if (DM) {
        DM->LoadDept(false);
        DM->LoadEE(false);
        SetDataSource(&DM->EECDataSet);
    }
    // The same right that CheckRight tests before each change; without it the grid cannot be typed
    // into either.
    SetGridReadOnly(CurrentUser.DeptEEInfo == 0);
    HideListPrinting(*this);
    btnContainChild->hide();
    EditCorp = AddTreeAction(*this, "EditCorp", QStringLiteral("修改公司"));
    NewDep = AddTreeAction(*this, "NewDep", QStringLiteral("增加同级部门"));
    NewSubDep = AddTreeAction(*this, "NewSubDep", QStringLiteral("增加下级部门"));
    EditDep = AddTreeAction(*this, "EditDep", QStringLiteral("修改部门"));
    DelDep = AddTreeAction(*this, "DelDep", QStringLiteral("删除部门"));
    connect(EditCorp, &QAction::triggered, this, &TFrmBmYg::EditCorpExecute);
    connect(NewDep, &QAction::triggered, this, &TFrmBmYg::NewDepExecute);
    connect(NewSubDep, &QAction::triggered, this, &TFrmBmYg::NewSubDepExecute);
    connect(EditDep, &QAction::triggered, this, &TFrmBmYg::EditDepExecute);
    connect(DelDep, &QAction::triggered, this, &TFrmBmYg::DelDepExecute);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TFrmBmYg::UpdateTreeActions);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* n) {
        // The company root has no parent, so a double click on it does not open the department
        // dialog.
        if (n && n->parent()) EditDep->trigger();
    });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { TreeView1->setCurrentItem(n); });
    // An employee dragged from the grid onto a department moves there.
    Tree->OnDrop = [this](QTreeWidgetItem* target, QDropEvent* e) {
        // A drop that hits no node moves nobody, but the drop event is accepted all the same.
        if (target) TreeView1DragDrop(target);
        e->acceptProposedAction();
    };
    NewDep->setEnabled(false);
    UpdateTreeActions();
    FormCreate();
}

// Selects more than ListColumns shows. DepartmentNO, for one, has no column, yet the tree filter
// compares it, and deleting an employee needs the photo's url.
QString TFrmBmYg::GetBaseSQLStr() {
    return QStringLiteral("select WorkingNO,Name,Sex,Position,DepartmentNO,addess,phone,idcard,email,block,"
                          "RegularHourWage,OverTimeHourWage,hasAtch,Photograph_md5,Photograph_url,Memo,"
                          "ContractCommencementDate,ContractDiscontinuationDate,EntryDate,ResignDate from person");
}

std::vector<TListColumn> TFrmBmYg::ListColumns() const {
    // The position in this array is passed along as the title's index, so a pair inserted in the
    // middle renumbers the titles of those after it.
    static const std::pair<const char*, const char*> columns[] = {
        {"WorkingNO", "工号"},     {"Name", "姓名"},          {"Sex", "性别"},
        {"Position", "岗位"},      {"addess", "住址"},        {"phone", "电话"},
        {"idcard", "身份证号"},    {"email", "email"},        {"RegularHourWage", "正常时薪"},
        {"OverTimeHourWage", "加班时薪"},                     {"ContractCommencementDate", "合同生效日"},
        {"ContractDiscontinuationDate", "合同到期日"},        {"EntryDate", "入职日期"},
        {"ResignDate", "离职日期"}, {"Memo", "备注"}};
    std::vector<TListColumn> list;
    int i = 0;
    for (const auto& [field, title] : columns)
        list.push_back({QLatin1String(field), ListColumnTitle(QStringLiteral("FrmBmYg"), i++, QString::fromUtf8(title)), 0});
    return list;
}

void TFrmBmYg::FormShow() {
    TBaseDataFLInputForm::FormShow();
    NewDep->setEnabled(true);
    UpdateTreeActions();
}

void TFrmBmYg::DoSearch() {
    // Employees are loaded anew before the base search works on them; the constructor loads them
    // with false instead.
    if (DM) DM->LoadEE(true);
    TBaseDataFLInputForm::DoSearch();
    QStringList fields;
    for (const TListColumn& c : ListColumns()) fields << c.FieldName;
    // Done after the base search, so that the columns it leaves visible are cut down to the listed
    // ones.
    ShowOnlyColumns(*this, fields);
}

QString TFrmBmYg::SelectedDepartment() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // Empty both for the company root and when nothing is selected; a caller cannot tell the two
    // apart.
    return node && node->parent() ? node->data(0, kDeptRole).toString() : QString();
}

bool TFrmBmYg::HasSubDepartments(const QString& ANO) const {
    if (!DM) return false;
    tarvik::data::TDataSet& ds = DM->DeptCDataSet;
    // A full pass over the cached departments unless a match ends it early. AddDeptNode calls this
    // for each node it adds, so a level of 20 departments out of 200 may read 4000 records. A row
    // that names itself as parent does not count, or its node would offer itself as its own child
    // without end.
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const tarvik::data::TDataSet::TRecordScope s(ds, r);
        if (ds.FieldByName(QStringLiteral("DepartmentPNO")).AsString() == ANO &&
            ds.FieldByName(QStringLiteral("DepartmentNO")).AsString() != ANO)
            return true;
    }
    return false;
}

QTreeWidgetItem* TFrmBmYg::AddDeptNode(QTreeWidgetItem* AParent, const QString& ANO, const QString& AName) {
    auto* node = new QTreeWidgetItem(AParent);
    node->setText(0, DeptCaption(ANO, AName));
    node->setData(0, kDeptRole, ANO);
    node->setIcon(0, Tree->FolderClose);
    // The placeholder gives the node its expander although its children are not read yet.
    if (HasSubDepartments(ANO)) AddPlaceholder(node);
    return node;
}

void TFrmBmYg::LoadTreeLevel(QTreeWidgetItem* ANode) {
    if (!DM) return;
    // Without a node the tree starts over: the old nodes go and the company root returns with its
    // level still unloaded.
    if (!ANode) {
        TreeView1->clear();
        QTreeWidgetItem* root = AddCompanyRoot(TreeView1, QString());
        if (HasSubDepartments(QString())) AddPlaceholder(root);
        return;
    }
    // A level is filled once. Later calls find real children, or none, and leave them alone; even
    // a single real child is not mistaken for a placeholder because it carries a number.
    if (!HasPlaceholder(ANode)) return;
    // takeChild detaches the item and hands over its ownership, so it has to be deleted here.
    delete ANode->takeChild(0);
    const QString parent = ANode->data(0, kDeptRole).toString();
    tarvik::data::TDataSet& ds = DM->DeptCDataSet;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const tarvik::data::TDataSet::TRecordScope s(ds, r);
        const QString no = ds.FieldByName(QStringLiteral("DepartmentNO")).AsString();
        // A NULL parent reads as the empty text: a department directly under our company.
        if (ds.FieldByName(QStringLiteral("DepartmentPNO")).AsString() == parent && no != parent)
            AddDeptNode(ANode, no, ds.FieldByName(QStringLiteral("DepartmentName")).AsString());
    }
    // The order is that of text, not of numeric value: "[10]" comes before "[9]".
    ANode->sortChildren(0, Qt::AscendingOrder);
}

void TFrmBmYg::RefreshTree() {
    if (DM) DM->LoadDept(false);
    LoadTreeLevel(nullptr);
    // Clearing the tree lost the selection, and with it the department the grid was filtered by.
    Tree->SelectFirstNode();
}

// The root counts as well: selecting it filters for employees without a department and does not
// show them all.
bool TFrmBmYg::IsCategoryFilterActive() { return TreeView1->currentItem() != nullptr; }

void TFrmBmYg::CategoryAcceptRecord(TDataSet& DataSet, bool& Accept) {
    // A data set without this field shows no rows while the filter is on.
    const TField* f = DataSet.FindField(QStringLiteral("DepartmentNO"));
    // The root (an empty number) shows the employees without a department.
    Accept = f && f->AsString() == FCatgKey;
}

void TFrmBmYg::FormatFloatText(TField& Sender, QString& Text, bool DisplayText) {
    // The mask ignores DisplayText, so an operator with HideWage gets the asterisks in place of
    // the wage for editing as well as for display. Other float fields keep the base format.
    if (CurrentUser.HideWage && (Sender.FieldName().compare(QLatin1String("RegularHourWage"), Qt::CaseInsensitive) == 0 ||
                                 Sender.FieldName().compare(QLatin1String("OverTimeHourWage"), Qt::CaseInsensitive) == 0)) {
        Text = QStringLiteral("*****");
        return;
    }
    TBaseDataFLInputForm::FormatFloatText(Sender, Text, DisplayText);
}

void TFrmBmYg::DefineReportFields(QStringList& AList) {
    TBaseDataFLInputForm::DefineReportFields(AList);
    AList << QStringLiteral("PhotoGraph=") + GetLangString(QStringLiteral("Photograph"));
}

void TFrmBmYg::UpdateTreeActions() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    const bool dept = node && node->parent();
    EditCorp->setEnabled(node && !node->parent());
    NewDep->setEnabled(dept);
    NewSubDep->setEnabled(node != nullptr);
    EditDep->setEnabled(dept);
    // A placeholder counts as a child, so a department with sub-departments cannot be deleted even
    // before its level was opened.
    DelDep->setEnabled(dept && node->childCount() == 0);
}

// --- departments ---------------------------------------------------------------------------

void TFrmBmYg::EditCorpExecute() {
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    if (root) EditOurCompany(this, CurrentUser.DeptEEInfo != 0, root);
}

void TFrmBmYg::NewDepExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    // A sibling is a new child of the current node's parent. The root has no parent and therefore
    // no siblings.
    if (node && node->parent()) NewDepartment(node->parent());
}

void TFrmBmYg::NewSubDepExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !DM) return;
    // Checked before the query, so an operator without the right gets that refusal first;
    // NewDepartment checks it again for its other caller.
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return;
    try {
        // The database decides, not the grid: the keyword may hide the employees.
        if (node->parent() &&
            CountRows(QStringLiteral("person"), "DepartmentNO=" + QuotedSQLStr(node->data(0, kDeptRole).toString())) > 0) {
            Inform(this, GetLangString(QStringLiteral("moveygfirst")));
            return;
        }
    } catch (const std::exception& e) {
        ShowError(this, e);
        // If the employees cannot be counted, no sub-department is created.
        return;
    }
    NewDepartment(node);
}

void TFrmBmYg::NewDepartment(QTreeWidgetItem* AParent) {
    if (!DM || !CheckRight(CurrentUser.DeptEEInfo != 0)) return;
    tarvik::data::TDataSet& ds = DM->DeptCDataSet;
    try {
        const int width = DM->GetFieldLength(QStringLiteral("bm"), QStringLiteral("DepartmentNO"));
        // The number is a proposal that goes into the appended row before the dialog opens.
        const QString number = DM->GetNewNO(QStringLiteral("bm"), QStringLiteral("DepartmentNO"), width, QString());
        ds.Append();
        ds.FieldByName(QStringLiteral("DepartmentPNO")).SetAsString(AParent->data(0, kDeptRole).toString());
        ds.FieldByName(QStringLiteral("DepartmentNO")).SetAsString(number);
        TFrmBmwfInput dialog(this, ds);
        // The insert statement is built from the row while it is still being appended. A cancelled
        // dialog and a refused insert both take the row out of the cached set again.
        if (dialog.exec() != QDialog::Accepted || !InsertRecordSQL(ds, QStringLiteral("bm"), QString())) {
            ds.Cancel();
            return;
        }
        // Posted after the database took the row, so the shared set does not keep a department
        // that the table lacks.
        ds.Post();
        DM->OnParseDeptRecord(DM->DeptCDataSet);
        // Read back from the row, because the number may have been changed in the dialog.
        const QString no = ds.FieldByName(QStringLiteral("DepartmentNO")).AsString();
        const QString name = ds.FieldByName(QStringLiteral("DepartmentName")).AsString();
        // With a placeholder the level is read from the data set, which already holds the new row;
        // adding a node as well would show the department twice. A parent without a placeholder is
        // either loaded or had no children, so the node is added by hand.
        if (HasPlaceholder(AParent)) {
            AParent->setExpanded(true);  // loads the level, the new department with it
        } else {
            AddDeptNode(AParent, no, name);
            AParent->sortChildren(0, Qt::AscendingOrder);
            AParent->setExpanded(true);
        }
        // Sorting may have moved the node, so it is found again by its number before it is
        // selected.
        for (int i = 0; i < AParent->childCount(); ++i)
            if (AParent->child(i)->data(0, kDeptRole).toString() == no) TreeView1->setCurrentItem(AParent->child(i));
    } catch (const std::exception& e) {
        // An exception after Post finds the set in browse state, and the saved row stays.
        if (ds.State() != TDataSetState::Browse) ds.Cancel();
        ShowError(this, e);
    }
}

void TFrmBmYg::EditDepExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!DM || !node || !node->parent()) return;
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return;
    tarvik::data::TDataSet& ds = DM->DeptCDataSet;
    const QString oldNO = node->data(0, kDeptRole).toString();
    try {
        if (!ds.Locate(QStringLiteral("DepartmentNO"), {oldNO})) return;
        // The old values are copied before Edit, since the update statement needs them next to the
        // changed row.
        DM->DataSetToHasMap(ds, FOldDeptValue);
        ds.Edit();
        TFrmBmwfInput dialog(this, ds);
        dialog.FSaveDepNO = oldNO;
        if (dialog.exec() != QDialog::Accepted) {
            ds.Cancel();
            return;
        }
        const QString newNO = ds.FieldByName(QStringLiteral("DepartmentNO")).AsString();
        {
            // The row and the sub-departments that follow a new number change together or not
            // at all.
            TTransaction transaction(DM->dmglobal);
            if (!UpdateRecordSQL(ds, QStringLiteral("bm"), QStringLiteral("DepartmentNO"), QString(), FOldDeptValue,
                                 true)) {
                ds.Cancel();
                return;
            }
            // Renumbering from D01 to D05 rewrites the rows of the other tables that name D01. If
            // that fails, the return rolls back the department's own update too.
            if (newNO != oldNO && !DM->ExecSQL(DepartmentRenumberSQL(oldNO, newNO), true)) {
                ds.Cancel();
                return;
            }
            transaction.Commit();
        }
        // Cleared within the same edit, so that OnParseDeptRecord builds the display name from the
        // changed number and name.
        ds.FieldByName(QStringLiteral("_name")).Clear();
        ds.Post();
        // The cache is keyed by the upper-case number. The entry under the old number has to go
        // before the parse that follows, or lookups would still find the department as it was.
        DM->DeptCache.Remove(oldNO.toUpper());
        DM->OnParseDeptRecord(DM->DeptCDataSet);
        if (newNO != oldNO) {
            // The cached rows follow as the tables' did: sub-departments, employees, goods made
            // by the department, and the operator's own department rights.
            FollowCachedRows(DM->DeptCDataSet, QStringLiteral("DepartmentPNO"), oldNO, newNO, nullptr);
            FollowCachedRows(DM->EECDataSet, QStringLiteral("DepartmentNO"), oldNO, newNO, &TDM::OnParseEERecord);
            FollowCachedRows(DM->WzCDataSet, QStringLiteral("ProdDept"), oldNO, newNO, &TDM::OnParseWzRecord);
            for (RecWZ* goods : DM->WzCache.Values())
                if (goods->ProdDept == oldNO) goods->ProdDept = newNO;
            DM->LoadDeptRights();
        }
        // Following the cached rows may have left the set on another record, so the department is
        // located again before its name is read.
        node->setText(0, DeptCaption(newNO, ds.Locate(QStringLiteral("DepartmentNO"), {newNO})
                                                 ? ds.FieldByName(QStringLiteral("DepartmentName")).AsString()
                                                 : QString()));
        node->setData(0, kDeptRole, newNO);
        // The filter compares with FCatgKey. Were it still D01 after a change to D05, DoFilter
        // would hide the employees who have just moved along.
        FCatgKey = newNO;
        DoFilter();
    } catch (const std::exception& e) {
        if (ds.State() != TDataSetState::Browse) ds.Cancel();
        ShowError(this, e);
    }
}

void TFrmBmYg::DelDepExecute() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!DM || !node || !node->parent()) return;
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return;
    // The cheap test on the tree comes first; the database is asked after the confirmation, since
    // another workstation may have added sub-departments meanwhile.
    if (node->childCount() > 0) {
        Inform(this, GetLangString(QStringLiteral("HasChildClass")));
        return;
    }
    const QString number = node->data(0, kDeptRole).toString();
    try {
        if (MessageBox(this, GetLangString(QStringLiteral("SureDelete")), TMsgCaption::Information, TMsgIcon::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        if (CountRows(QStringLiteral("bm"), "DepartmentPNO=" + QuotedSQLStr(number)) > 0) {
            Inform(this, GetLangString(QStringLiteral("HasChildClass")));
            return;
        }
        // Counted in the database: the keyword or a filter may hide employees in the grid.
        if (CountRows(QStringLiteral("person"), "DepartmentNO=" + QuotedSQLStr(number)) > 0) {
            Inform(this, GetLangString(QStringLiteral("delygfirst")));
            return;
        }
        if (!DeleteRecordSQL(QStringLiteral("bm"), QStringLiteral("DepartmentNO"), number, QString(), QString())) return;
        tarvik::data::TDataSet& ds = DM->DeptCDataSet;
        // The cached row, the cached record and the node follow in turn once the table row is
        // gone; a refused delete returns before them and changes none.
        if (ds.Locate(QStringLiteral("DepartmentNO"), {number})) ds.Delete();
        DM->DeptCache.Remove(number.toUpper());
        delete node;
    } catch (const std::exception& e) {
        ShowError(this, e);
    }
}

// --- employees ---------------------------------------------------------------------------

void TFrmBmYg::AfterEmployeeSaved(TFrmPersonInput& ADialog) {
    // The picture and the attachment list are saved after the employee's row was posted, so both
    // callers reach this with the record already in the database.
    ADialog.SavePicToTable();
    ADialog.SaveAttachmentList();
    Tree->ShowCurrentRow(DataSource1());
}

bool TFrmBmYg::Action_NewExecute() {
    if (!TBaseDataFLInputForm::Action_NewExecute() || !DM) return false;
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return false;
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return false;
    const QString dept = node->data(0, kDeptRole).toString();
    // A new employee needs a department without sub-departments. NewSubDepExecute keeps the same
    // rule from the other side by refusing a sub-department where employees are registered.
    if (!node->parent() || HasSubDepartments(dept)) {
        Inform(this, GetLangString(QStringLiteral("plsseldep")));
        return false;
    }
    tarvik::data::TDataSet& ds = DM->EECDataSet;
    // After each saved employee a fresh record is offered, so several can be entered in a row.
    // Cancelling the dialog ends the loop and an exception leaves it with false; a refused post
    // goes into the next round with a newly proposed number.
    for (;;) {
        try {
            const int width = DM->GetFieldLength(QStringLiteral("person"), QStringLiteral("WorkingNO"));
            const QString number = DM->GetNewNO(QStringLiteral("person"), QStringLiteral("WorkingNO"), width, QString());
            ds.Append();
            ds.FieldByName(QStringLiteral("DepartmentNO")).SetAsString(dept);
            ds.FieldByName(QStringLiteral("WorkingNO")).SetAsString(number);
            // Given explicitly, so a new employee starts with block at 0 and not empty.
            ds.FieldByName(QStringLiteral("block")).SetAsInteger(0);
            TFrmPersonInput dialog(this, ds);
            dialog.FNewWorkingNO = number;
            if (dialog.exec() != QDialog::Accepted) {
                ds.Cancel();
                return true;
            }
            if (!PostRecord(QStringLiteral("person"))) continue;
            DM->OnParseEERecord(DM->EECDataSet);
            AfterEmployeeSaved(dialog);
        } catch (const std::exception& e) {
            if (ds.State() != TDataSetState::Browse) ds.Cancel();
            ShowError(this, e);
            return false;
        }
    }
}

void TFrmBmYg::ReparseEmployee(const QString& AWorkingNO) {
    TDM::TClientDataSet& ds = DM->EECDataSet;
    const bool filtered = ds.Filtered();
    // The filter is lifted because the row may belong to another department by now, and Locate
    // would not find it among the filtered rows.
    ds.SetFiltered(false);
    if (ds.Locate(QStringLiteral("WorkingNO"), {AWorkingNO})) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("_name")).Clear();
        DM->OnParseEERecord(ds);
        ds.Post();
    }
    ds.SetFiltered(filtered);
    // Switching the filter on again can change the current row, so the employee is looked up once
    // more; if the filter hides them, the search simply finds nothing.
    if (filtered) ds.Locate(QStringLiteral("WorkingNO"), {AWorkingNO});
}

bool TFrmBmYg::Action_EditExecute() {
    if (!TBaseDataFLInputForm::Action_EditExecute() || !DM) return false;
    tarvik::data::TDataSet& ds = DM->EECDataSet;
    // Taken from the saved old values and not from the row, whose number the dialog may change.
    const QString number = FOldValue.Get(QStringLiteral("WorkingNO")).toString();
    try {
        ds.Edit();
        TFrmPersonInput dialog(this, ds);
        // Both numbers start out the same, so an unchanged number leads the later lookup to the
        // same employee.
        dialog.FSaveWorkingNO = dialog.FNewWorkingNO = number;
        if (dialog.exec() != QDialog::Accepted) {
            ds.Cancel();
            return false;
        }
        if (!PostRecord(QStringLiteral("person"), QStringLiteral("WorkingNO"))) return false;
        // The record cache changes only once the database took the row. In another department
        // the grid no longer shows it: the row is found in the whole set.
        DM->PersonCache.Remove(number.toUpper());
        // The old number has left the cache, and the row is found by the number that holds after
        // the dialog.
        ReparseEmployee(dialog.FNewWorkingNO);
        AfterEmployeeSaved(dialog);
        return true;
    } catch (const std::exception& e) {
        if (ds.State() != TDataSetState::Browse) ds.Cancel();
        ShowError(this, e);
        return false;
    }
}

bool TFrmBmYg::Action_DeleteExecute() {
    TDataSet* ds = DataSource1();
    if (!DM || !ds || !ds->Active() || ds->IsEmpty()) return false;
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return false;
    PostRecord();
    // Number and photo are read before the base delete, after which the row can no longer be
    // asked.
    const QString number = ds->FieldByName(QStringLiteral("WorkingNO")).AsString();
    const QString photo = ds->FieldByName(QStringLiteral("photograph_url")).AsString();
    if (!TBaseDataFLInputForm::Action_DeleteExecute()) return false;
    QStringList files;
    try {
        tarvik::mysql::TMyQuery query(DM->dmglobal);
        query.Open("select FileURL from attachments_person where WorkingNO=" + QuotedSQLStr(number));
        // The file addresses are collected while the attachment rows exist; the delete below
        // removes the one place they are read from.
        for (int r = 0; r < query.RecordCount(); ++r) files << query.Value(r, 0).AsString();
        // The attachments go with the row: a number proposed again must not inherit them.
        TTransaction transaction(DM->dmglobal);
        if (!DM->ExecSQL("delete from attachments_person where WorkingNO=" + QuotedSQLStr(number), true)) {
            // The base step left the delete pending, so a failure has to withdraw it, or the
            // employee would be missing from the grid but not from the table.
            CancelPendingDelete();
            return false;
        }
        // Posted inside the open transaction: if the employee's row cannot be deleted, the return
        // rolls back and the attachment rows are kept.
        if (!PostRecord(QStringLiteral("person"), QStringLiteral("WorkingNO"), number, QString(), QString(), true))
            return false;
        transaction.Commit();
    } catch (const std::exception& e) {
        CancelPendingDelete();
        ShowError(this, e);
        return false;
    }
    DM->PersonCache.Remove(number.toUpper());
    files << photo;
    // Files go last, after the commit, because a rollback could not bring them back. One that
    // cannot be removed is logged and does not turn the finished delete into a failure.
    for (const QString& url : files) {
        if (url.isEmpty()) continue;
        try {
            DeleteUploadedFile(url);
        } catch (const std::exception& e) {
            WriteLog("The file service kept " + url + ": " + QString::fromUtf8(e.what()));
        }
    }
    return true;
}

void TFrmBmYg::TreeView1DragDrop(QTreeWidgetItem* ATarget) {
    TDataSet* ds = DataSource1();
    if (!DM || !ATarget || !ds || !ds->Active() || ds->IsEmpty()) return;
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return;
    try {
        // The old values must be copied before Edit, as PostRecord has to tell the employee's
        // former row from the changed one.
        DM->DataSetToHasMap(*ds, FOldValue);
        ds->Edit();
        // Dropping on the company root writes an empty number, which leaves the employee without a
        // department.
        ds->FieldByName(QStringLiteral("DepartmentNO")).SetAsString(ATarget->data(0, kDeptRole).toString());
        // The records are rebuilt while the row is current: once moved, the grid no longer shows it.
        ds->FieldByName(QStringLiteral("_name")).Clear();
        DM->OnParseEERecord(DM->EECDataSet);
        // Filtering again takes the moved employee out of the grid of the department still
        // selected. If the post is refused, the grid is left as it is.
        if (PostRecord(QStringLiteral("person"), QStringLiteral("WorkingNO"))) DoFilter();
    } catch (const std::exception& e) {
        if (ds->State() != TDataSetState::Browse) ds->Cancel();
        ShowError(this, e);
    }
}

bool TFrmBmYg::Action_ImportExecute() {
    if (!TBaseDataFLInputForm::Action_ImportExecute()) return false;
    if (!CheckRight(CurrentUser.DeptEEInfo != 0)) return false;
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return false;
    // Imported rows take their department from the selected node, so the company root, which
    // stands for none, is refused.
    if (!node->parent()) {
        Inform(this, GetLangString(QStringLiteral("plsseldep")));
        return false;
    }
    ImportFromExcel(QStringLiteral("person"), {{QStringLiteral("DepartmentNO"), node->data(0, kDeptRole)}},
                    {QStringLiteral("_name")}, {QStringLiteral("WorkingNO")});
    // The search loads the employees again, which brings the imported rows into the cached set and
    // the grid.
    DoSearch();
    return true;
}
