/*
 * Shows the operators in DBGrid1 and lets the Administrator add, change and delete them and their
 * rights; another operator sees his own row and can change his password. FState (Browse, Insert,
 * Edit) governs the form: UpdateControls enables the controls by it, and ShowRow fills them from
 * the current row only in Browse. Saving collects the controls in RowFromControls, runs an insert
 * or update and calls RefreshUsers, which replaces the dataset FUsers and reloads the right rows.
 * RightBoxes runs parallel to UserRightBoxes(), so an index means the same right in both.
 * Warehouse and department rows are written at once through their own dialogs, outside the edit
 * state.
 */
#include "shell/TFrmUser.h"
#include "shell/TFrmLogin.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValueLists.h"
#include "datamodule/PassWordHash.h"
#include "foundation/controls/NamedAction.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"
#include "platform/ui/MessageBox.h"
#include "datamodule/IsAdministrator.h"
#include "shell/RightRowDialogs.h"
#include "shell/TFrmChangePasswd.h"
#include "shell/TFrmMain.h"
#include "shell/UserRights.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using tarvik::data::TDataEvent;
using tarvik::data::TField;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace tfrm_user {

// What the password edit shows for a row that has one (never the stored value).
const QString kPassWordMask = QStringLiteral("********");

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QAction* Action(QWidget* parent, const char* name, const QString& text) {
    QAction* a = NamedAction(parent, name, text);
    parent->addAction(a);
    return a;
}

// A button that shows and runs an action (its text and state follow the action).
QToolButton* ActionButton(QWidget* parent, QAction* action) {
    auto* b = new QToolButton(parent);
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Runs on DM->dmglobal, the same connection from which ActionSaveExecute reads LastInsertId after
// an insert. Errors go up to the caller, which shows them.
void Exec(const QString& ASQL) {
    tarvik::mysql::TMyQuery q(DM->dmglobal);
    q.ExecSQL(ASQL);
}

void ShowError(const std::exception& e) { MessageBox(nullptr, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error); }

// The result is also valid as an index into RightBoxes; -1 means that no right box has this
// column.
int IndexOfColumn(const QString& AColumn) {
    const auto& boxes = UserRightBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (AColumn.compare(QLatin1String(boxes[i].Column), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

} // namespace tfrm_user

TFrmUser::TFrmUser(QWidget* parent) : TBaseMDIChildForm(parent) {
    setWindowTitle(QStringLiteral("操作员及权限管理"));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);

    // Left: the operators above, their warehouse and department rights below.
    auto* left = new QVBoxLayout;
    DBGrid1 = new TDBGridH(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(DBGrid1, 1);
    left->addWidget(CreateRightTabs(this), 1);
    body->addLayout(left, 1);

    // Right: the shown operator's name, password, limit and rights.
    auto* right = new QVBoxLayout;
    auto* head = new QGridLayout;
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // This edit only displays the mask. A password is changed through Button2, so UpdateControls
    // keeps the edit disabled in every state.
    DBEdit2->setReadOnly(true);
    DBEdit2->setEnabled(false);
    Button2 = tfrm_user::Button(this, "Button2", QStringLiteral("修改口令"));
    dbedtPOLimit = new QLineEdit(this);
    dbedtPOLimit->setObjectName(QStringLiteral("dbedtPOLimit"));
    // The C locale fixes the decimal point as ".", matching QString::number in ShowRow and
    // QLocale::c() where the limit is read back.
    auto* limit = new QDoubleValidator(dbedtPOLimit);
    limit->setLocale(QLocale::c());
    limit->setNotation(QDoubleValidator::StandardNotation);
    dbedtPOLimit->setValidator(limit);
    dbchkHideProhibited = new QCheckBox(QStringLiteral("菜单及导航中隐藏未授权的功能模块"), this);
    dbchkHideProhibited->setObjectName(QStringLiteral("dbchkHideProhibited"));
    chkSelectAll = new QCheckBox(QStringLiteral("全选"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    head->addWidget(tfrm_user::Label(this, "Label1", QStringLiteral("操作员")), 0, 0);
    head->addWidget(DBEdit1, 0, 1);
    head->addWidget(tfrm_user::Label(this, "Label2", QStringLiteral("口令")), 0, 2);
    head->addWidget(DBEdit2, 0, 3);
    head->addWidget(Button2, 0, 4);
    head->addWidget(tfrm_user::Label(this, "Label3", QStringLiteral("采购订单限额")), 1, 0);
    head->addWidget(dbedtPOLimit, 1, 1);
    head->addWidget(dbchkHideProhibited, 1, 2, 1, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    right->addLayout(head);
    CreateRightsGroup(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(GroupBox1);
    right->addWidget(scroll, 1);
    body->addLayout(right, 3);

    // Bottom: the commands.
    ActionNew = tfrm_user::Action(this, "ActionNew", QStringLiteral("增加(&N)"));
    ActionEdit = tfrm_user::Action(this, "ActionEdit", QStringLiteral("修改(&E)"));
    ActionDelete = tfrm_user::Action(this, "ActionDelete", QStringLiteral("删除(&D)"));
    ActionSave = tfrm_user::Action(this, "ActionSave", QStringLiteral("保存(&S)"));
    ActionUndo = tfrm_user::Action(this, "ActionUndo", QStringLiteral("撤销(&Z)"));
    ActionCopy = tfrm_user::Action(this, "ActionCopy", QStringLiteral("复制权限"));
    ActionPaste = tfrm_user::Action(this, "ActionPaste", QStringLiteral("粘贴权限"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkSelectAll);
    for (QAction* a : {ActionNew, ActionEdit, ActionDelete, ActionSave, ActionUndo, ActionCopy, ActionPaste})
        bottom->addWidget(tfrm_user::ActionButton(this, a));
    bottom->addStretch(1);
    Button1 = tfrm_user::Button(this, "Button1", QStringLiteral("退出(ESC)"));
    bottom->addWidget(Button1);
    layout->addLayout(bottom);

    connect(ActionNew, &QAction::triggered, this, &TFrmUser::ActionNewExecute);
    connect(ActionEdit, &QAction::triggered, this, &TFrmUser::ActionEditExecute);
    connect(ActionDelete, &QAction::triggered, this, &TFrmUser::ActionDeleteExecute);
    connect(ActionSave, &QAction::triggered, this, &TFrmUser::ActionSaveExecute);
    connect(ActionUndo, &QAction::triggered, this, &TFrmUser::ActionUndoExecute);
    connect(ActionCopy, &QAction::triggered, this, &TFrmUser::ActionCopyExecute);
    connect(ActionPaste, &QAction::triggered, this, &TFrmUser::ActionPasteExecute);
    connect(Button2, &QPushButton::clicked, this, &TFrmUser::Button2Click);
    // clicked fires for the user only, not for setChecked. With toggled, the reset of chkSelectAll
    // in ShowRow would be taken for a request to change the boxes.
    connect(chkSelectAll, &QCheckBox::clicked, this, &TFrmUser::chkSelectAllClick);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context Escape closes the form only while the focus is in it or in one of its
    // children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    if (FrmMain) connect(FrmMain, &TFrmMain::OperatorSignedIn, this, &TFrmUser::OperatorSignedIn);

    // Fills tsDepartment with "code=name" lines, which the display handler of DBGrid3 set in
    // RefreshRightRows searches; it is loaded before the first refresh for that reason.
    GetFieldCodeCodeValueList(*DM, tsDepartment, QStringLiteral("bm"), QStringLiteral("DepartmentNO"),
                              QStringLiteral("DepartmentName"), QString());
    RefreshUsers();
    UpdateControls();
    FormCreate();
    SetGridTitles();
}

// The grids are child widgets and are deleted by the base class only after the members, the
// datasets among them, are gone. Detaching them here keeps them from pointing at destroyed
// datasets.
TFrmUser::~TFrmUser() {
    DBGrid1->SetDataSet(nullptr);
    DBGrid2->SetDataSet(nullptr);
    DBGrid3->SetDataSet(nullptr);
}

// Builds GroupBox1 from two tables: UserRightGroups() gives the framed groups and their columns,
// UserRightBoxes() the check boxes inside them. r.Group is an index into the groups in table
// order, so the order of the first table matters to the second.
void TFrmUser::CreateRightsGroup(QWidget* AParent) {
    GroupBox1 = new QGroupBox(
        QStringLiteral("权限(每一个复选框代表一个权限，打勾代表拥有权限，反之亦然。只有系统管理员能授权)"), AParent);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* columns = new QHBoxLayout(GroupBox1);
    std::vector<QVBoxLayout*> column;
    std::vector<QGridLayout*> groups;
    for (const TUserRightGroup& g : UserRightGroups()) {
        // Columns are created on demand up to the one asked for: with one column present, a group
        // in column 2 adds columns 1 and 2.
        while (int(column.size()) <= g.Column) {
            column.push_back(new QVBoxLayout);
            columns->addLayout(column.back());
        }
        auto* box = new QGroupBox(QString::fromUtf8(g.Caption), GroupBox1);
        box->setObjectName(QLatin1String(g.Name));
        groups.push_back(new QGridLayout(box));
        groups.back()->setVerticalSpacing(2);
        column[std::size_t(g.Column)]->addWidget(box);
    }
    for (QVBoxLayout* c : column) c->addStretch(1);
    // The next free grid row of each group, counted separately because the boxes of different
    // groups may alternate in the table.
    std::vector<int> rows(groups.size(), 0);
    for (const TUserRightBox& r : UserRightBoxes()) {
        auto* box = new QCheckBox(QString::fromUtf8(r.Caption), GroupBox1);
        box->setObjectName(RightBoxName(r));
        box->setProperty("RightColumn", QString::fromLatin1(r.Column));
        QGridLayout* grid = groups[std::size_t(r.Group)];
        int& row = rows[std::size_t(r.Group)];
        // PairRead does not advance the row, so the PairWrite that follows in the same group lands
        // beside it. PairRead, PairWrite, Line thus give row 0 left, row 0 right and row 1 across
        // both columns. A PairRead without its PairWrite would share its row with the group's next
        // box.
        switch (r.Place) {
        case TRightPlace::PairRead:
            grid->addWidget(box, row, 0);
            break;
        case TRightPlace::PairWrite:
            grid->addWidget(box, row++, 1);
            break;
        case TRightPlace::Line:
            grid->addWidget(box, row++, 0, 1, 2);
            break;
        }
        // Appended in table order, without exception: ShowRow, RowFromControls and
        // chkSelectAllClick all rely on equal indexes.
        RightBoxes.push_back(box);
    }
    for (QGridLayout* grid : groups) grid->setColumnStretch(1, 1);
}

QWidget* TFrmUser::CreateRightTabs(QWidget* AParent) {
    auto* panel = new QWidget(AParent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // grid is a reference to the member pointer, so each call sets DBGrid2 or DBGrid3 itself.
    // Double-clicking a row takes the same path as Button4, including its right check.
    const auto page = [this](const char* name, const QString& caption, TDBGridH*& grid, const char* gridName) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QLatin1String(name));
        auto* l = new QVBoxLayout(sheet);
        grid = new TDBGridH(sheet);
        grid->setObjectName(QLatin1String(gridName));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        l->addWidget(grid);
        PageControl1->addTab(sheet, caption);
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Button4Click(); });
    };
    // The order of the two pages is fixed by ActiveRightTable, which takes index 1 for the
    // departments.
    page("TabSheet1", QStringLiteral("库房权限"), DBGrid2, "DBGrid2");
    page("TabSheet2", QStringLiteral("部门权限"), DBGrid3, "DBGrid3");
    layout->addWidget(PageControl1, 1);
    auto* buttons = new QHBoxLayout;
    Button3 = tfrm_user::Button(panel, "Button3", QStringLiteral("增加(&A)"));
    Button4 = tfrm_user::Button(panel, "Button4", QStringLiteral("修改(&M)"));
    Button5 = tfrm_user::Button(panel, "Button5", QStringLiteral("删除(&R)"));
    for (QPushButton* b : {Button3, Button4, Button5}) buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(Button3, &QPushButton::clicked, this, &TFrmUser::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmUser::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFrmUser::Button5Click);
    return panel;
}

// --- reading --------------------------------------------------------------------------

bool TFrmUser::Editing() const { return FState != TRowState::Browse; }

bool TFrmUser::Inserting() const { return FState == TRowState::Insert; }

// Gives 0 when there is no stored operator: during an insert or with an empty list. In Edit it
// returns the ID remembered at the start rather than asking the dataset, so the save and the
// password dialog keep to the operator whose edit was begun.
int TFrmUser::CurrentID() const {
    if (FState == TRowState::Insert) return 0;
    if (FState == TRowState::Edit) return FEditID;
    if (!FUsers || FUsers->IsEmpty()) return 0;
    return int(FUsers->FieldByName(QStringLiteral("ID")).AsInteger());
}

// Reads the name from the dataset, not from DBEdit1, so text typed during an edit does not affect
// the Administrator checks built on it.
QString TFrmUser::CurrentName() const {
    if (!FUsers || FUsers->IsEmpty() || FState == TRowState::Insert) return QString();
    return FUsers->FieldByName(QStringLiteral("UserName")).AsString();
}

// Asks the table by ID each time; no current operator or no matching row gives an empty string.
QString TFrmUser::StoredPassWord() const {
    const int id = CurrentID();
    if (id == 0) return QString();
    // Read errors propagate: an unreadable password must never read as none.
    auto row = DM->DataFrom(QStringLiteral("select `PassWord` from `user` where `ID`=%1").arg(id));
    return row->IsEmpty() ? QString() : row->Fields(0).AsString();
}

void TFrmUser::RefreshUsers(int AKeepID) {
    // The sign-in dialog offers the operators as they now are.
    ForgetSignInNames();
    // The new list is loaded into a local first. If the query throws, the grid, FUsers and the
    // observer remain as they were.
    auto users = DM->DataFrom(UserListSQL());
    if (FUsers) FUsers->RemoveObserver(FUsersObserver);
    // The grid gets the new dataset before the assignment below destroys the old one, so it never
    // refers to a deleted dataset.
    DBGrid1->SetDataSet(users.get());
    FUsers = std::move(users);
    for (int i = 1; i < DBGrid1->ColumnCount(); ++i) DBGrid1->Columns(i)->SetWidth(-1);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FSignedInID = CurrentUser.ID;
    // Another operator than the Administrator sees only his own row.
    const int id = CurrentUserIsAdministrator() && AKeepID > 0 ? AKeepID : CurrentUser.ID;
    FUsers->First();
    // The name is the second attempt, for when the signed-in or kept ID is not in the list.
    if (!FUsers->Locate(QStringLiteral("ID"), {id}))
        FUsers->Locate(QStringLiteral("UserName"), {CurrentUser.UserName}, {true, false});
    // Added only after the cursor has been placed, so the moves above do not trigger it; ShowRow
    // and RefreshRightRows are therefore called explicitly at the end. Errors are shown inside the
    // observer, whereas those of the final calls go to whoever called RefreshUsers.
    FUsersObserver = FUsers->AddObserver([this](TDataEvent event, int) {
        if (event == TDataEvent::RecordChange) return;
        ShowRow();
        try {
            RefreshRightRows();
        } catch (const std::exception& e) {
            tfrm_user::ShowError(e);
        }
    });
    SetGridTitles();
    ShowRow();
    RefreshRightRows();
}

// Copies the current row into the controls, or empties them when there is none. It does nothing
// outside Browse, because an event from the dataset would otherwise overwrite what is being typed.
void TFrmUser::ShowRow() {
    if (FState != TRowState::Browse) return;
    const bool any = FUsers && !FUsers->IsEmpty();
    // Returns null when there is no row, so each use must test "any" first, as the && conditions
    // below do.
    const auto value = [&](const char* name) -> TField* {
        return any ? &FUsers->FieldByName(QLatin1String(name)) : nullptr;
    };
    DBEdit1->setText(any ? value("UserName")->AsString() : QString());
    FHasPassWord = any && value("HasPassWord")->AsInteger() != 0;
    DBEdit2->setText(FHasPassWord ? tfrm_user::kPassWordMask : QString());
    // A limit that is NULL is shown as blank, unlike a stored 0, which appears as "0". Saving a
    // blank limit makes it 0, see RowFromControls.
    dbedtPOLimit->setText(any && !value("POLimit")->IsNull() ? QString::number(value("POLimit")->AsFloat(), 'g', 15)
                                                             : QString());
    dbchkHideProhibited->setChecked(any && value("HideProhibited")->AsInteger() != 0);
    const auto& boxes = UserRightBoxes();
    // Each right's column name doubles as a field name, so the list query has to deliver all
    // columns of UserRightBoxes().
    for (std::size_t i = 0; i < boxes.size(); ++i)
        RightBoxes[i]->setChecked(any && value(boxes[i].Column)->AsInteger() != 0);
    chkSelectAll->setChecked(false);
}

// Loads both right tables for the current operator, using ID 0 during an insert. As in
// RefreshUsers, each grid receives its new dataset before the old one is released; pointers
// obtained earlier from ActiveRightRows are invalid afterwards.
void TFrmUser::RefreshRightRows() {
    const int id = CurrentID();
    auto wr = DM->DataFrom(RightRowsSQL(TRightTable::Warehouse, id));
    // Only the displayed text changes. AsString still returns the code, which EditRightRow and
    // Button5Click need to address the row.
    wr->Fields(0).OnGetText = [](TField& f, QString& text, bool) { text = GetWarehouseTitl(*DM, f.AsString()); };
    DBGrid2->SetDataSet(wr.get());
    FWr = std::move(wr);
    auto br = DM->DataFrom(RightRowsSQL(TRightTable::Department, id));
    br->Fields(0).OnGetText = [this](TField& f, QString& text, bool) {
        const QString code = f.AsString();
        text = code;
        // Including "=" in the prefix keeps code "1" from matching a line such as "10=Stores". For
        // "01=Sales" code "01" shows "Sales"; a code without a line is shown as it is.
        for (const QString& line : tsDepartment)
            if (line.startsWith(code + QLatin1Char('='))) text = line.mid(code.size() + 1);
    };
    DBGrid3->SetDataSet(br.get());
    FBr = std::move(br);
    for (TDBGridH* grid : {DBGrid2, DBGrid3}) {
        grid->Columns(3)->SetWidth(-1);
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    SetGridTitles();
}

// Sets the titles from the language texts, with the built-in caption passed along as the default.
// It is called again after each change of dataset or language.
void TFrmUser::SetGridTitles() {
    const auto title = [this](TDBGridH* grid, int column, const QString& builtIn) {
        if (column >= grid->ColumnCount()) return;
        // The key is made from the object name, for example "DBGrid2.Columns[1].Title.Caption", so
        // renaming a grid also changes the keys of its titles.
        const QString key = grid->objectName() + QStringLiteral(".Columns[%1].Title.Caption").arg(column);
        grid->Columns(column)->SetTitleCaption(ReadLangString(Section(), key, builtIn));
    };
    title(DBGrid1, 0, QStringLiteral("操作员"));
    title(DBGrid2, 0, QStringLiteral("库房代码"));
    title(DBGrid3, 0, QStringLiteral("部门编号"));
    for (TDBGridH* grid : {DBGrid2, DBGrid3}) {
        title(grid, 1, QStringLiteral("读"));
        title(grid, 2, QStringLiteral("写"));
    }
}

void TFrmUser::LanguageChanged(QObject* Sender) {
    TBaseMDIChildForm::LanguageChanged(Sender);
    SetGridTitles();
}

void TFrmUser::FormShow() {
    TBaseMDIChildForm::FormShow();
    // Showing the form again rereads the list and keeps the selected operator, but an edit in
    // progress is left untouched, since a refresh would replace the dataset beneath it.
    if (!Editing()) RefreshUsers(CurrentID());
    UpdateControls();
}

void TFrmUser::OperatorSignedIn() {
    // What the previous operator left in edit is not the new operator's to save.
    if (Editing()) {
        if (FState == TRowState::Insert && FUsers) FUsers->Cancel();
        FState = TRowState::Browse;
        FNewPassWord.reset();
    }
    // Rights copied by the previous operator are dropped too, which leaves ActionPaste disabled
    // until something is copied again.
    FCopyUser.clear();
    RefreshUsers();
    UpdateControls();
}

void TFrmUser::UpdateControls() {
    const bool admin = CurrentUserIsAdministrator();
    const bool editing = Editing();
    // The list is locked during an edit so the selection cannot leave the row being edited, and
    // for all but the Administrator, who alone may move between operators.
    DBGrid1->setEnabled(admin && !editing);
    // The Administrator's name cannot be changed in an edit, because IsAdministrator recognises
    // him by it.
    DBEdit1->setEnabled(editing && !(FState == TRowState::Edit && IsAdministrator(CurrentName())));
    DBEdit2->setEnabled(false);
    dbedtPOLimit->setEnabled(editing);
    dbchkHideProhibited->setEnabled(editing);
    chkSelectAll->setEnabled(editing);
    for (QCheckBox* box : RightBoxes) box->setEnabled(editing);
    const bool row = FUsers && !FUsers->IsEmpty();
    ActionNew->setEnabled(admin && !editing);
    ActionEdit->setEnabled(admin && !editing && row);
    ActionDelete->setEnabled(admin && !editing && row);
    ActionSave->setEnabled(admin && editing);
    ActionUndo->setEnabled(admin && editing);
    // Copying also works during an edit and then takes the boxes as they stand, saved or not.
    ActionCopy->setEnabled(admin && (row || editing));
    ActionPaste->setEnabled(admin && editing && !FCopyUser.empty());
}

void TFrmUser::SetEditing(TRowState AState) {
    FState = AState;
    UpdateControls();
}

// --- operators ------------------------------------------------------------------------

void TFrmUser::ActionNewExecute() {
    if (!CheckRight(CurrentUserIsAdministrator()) || Editing()) return;
    // Set before Append(), so that an event from the dataset already finds Insert: ShowRow then
    // leaves the controls alone and CurrentID gives 0. SetEditing below sets the same state again
    // and enables the controls.
    FState = TRowState::Insert;
    FNewPassWord.reset();
    FClearLogManage = false;
    FHasPassWord = false;
    FUsers->Append();
    DBEdit1->clear();
    DBEdit2->clear();
    dbedtPOLimit->clear();
    dbchkHideProhibited->setChecked(false);
    chkSelectAll->setChecked(false);
    for (QCheckBox* box : RightBoxes) box->setChecked(false);
    SetEditing(TRowState::Insert);
    // Must follow SetEditing, as a disabled edit cannot take the focus.
    DBEdit1->setFocus();
}

void TFrmUser::ActionEditExecute() {
    if (!CheckRight(CurrentUserIsAdministrator()) || Editing() || !FUsers || FUsers->IsEmpty()) return;
    // Must be read before the state changes: in Edit, CurrentID returns FEditID itself and would
    // yield the ID of an earlier edit.
    FEditID = CurrentID();
    FNewPassWord.reset();
    FClearLogManage = false;
    SetEditing(TRowState::Edit);
    if (DBEdit1->isEnabled()) DBEdit1->setFocus();
}

// Gathers the shown values for the SQL builders without checking them; ActionSaveExecute tests
// name and limit beforehand. A blank limit becomes 0, the rights follow the order of
// UserRightBoxes(), and an unset PassWordHash means that no new password was entered in this edit.
TUserRow TFrmUser::RowFromControls() const {
    TUserRow row;
    row.UserName = DBEdit1->text().trimmed();
    row.POLimit = QLocale::c().toDouble(dbedtPOLimit->text().trimmed());
    row.HideProhibited = dbchkHideProhibited->isChecked() ? 1 : 0;
    for (QCheckBox* box : RightBoxes) row.Rights.push_back(box->isChecked() ? 1 : 0);
    row.ClearLogManage = FClearLogManage;
    row.PassWordHash = FNewPassWord;
    return row;
}

void TFrmUser::ActionSaveExecute() {
    if (!CheckRight(CurrentUserIsAdministrator()) || !Editing()) return;
    if (DBEdit1->text().trimmed().isEmpty()) {
        DBEdit1->setFocus();
        ShowBalloonTip(DBEdit1, GetLangString("NameEmpty"), "MTInformation", TBalloonIcon::Info);
        return;
    }
    const QString limit = dbedtPOLimit->text().trimmed();
    bool number = true;
    // A blank limit is allowed and skips the conversion; other text must convert completely, or
    // the save stops with a hint at the edit.
    if (!limit.isEmpty()) QLocale::c().toDouble(limit, &number);
    if (!number) {
        dbedtPOLimit->setFocus();
        ShowBalloonTip(dbedtPOLimit, GetLangString("InvalidNumber").arg(limit), "MTInformation", TBalloonIcon::Info);
        return;
    }
    try {
        // A row must keep a password: the one set now, or the one it has.
        const QString stored = FNewPassWord ? *FNewPassWord : (Inserting() ? QString() : StoredPassWord());
        if (IsEmptyPassWord(stored)) {
            ShowBalloonTip(DBEdit2, GetLangString("shouldsetpasswd"), "MTInformation", TBalloonIcon::Info);
            return;
        }
        // The form leaves the edit state only after the statement has succeeded. If it throws,
        // state and entries are kept and the save can be repeated.
        const TUserRow row = RowFromControls();
        int id = FEditID;
        if (Inserting()) {
            tfrm_user::Exec(UserInsertSQL(row));
            // Read directly after the insert, before RefreshUsers issues further queries; the ID
            // then selects the new operator in the refreshed list.
            id = int(DM->dmglobal.LastInsertId());
        } else {
            tfrm_user::Exec(UserUpdateSQL(id, row));
        }
        // Copied because FNewPassWord is reset below, before the comparison with the signed-in
        // operator needs it.
        const std::optional<QString> newHash = FNewPassWord;
        if (FState == TRowState::Insert) FUsers->Cancel();
        // Must be Browse before RefreshUsers, or ShowRow would return at once and leave the old
        // entries in the controls.
        FState = TRowState::Browse;
        FNewPassWord.reset();
        RefreshUsers(id);
        UpdateControls();
        // The signed-in operator's own row applies at once.
        if (id == CurrentUser.ID) {
            if (newHash) CurrentUser.PassWord = *newHash;
            if (FrmMain) FrmMain->RightsChanged();
        }
    } catch (const std::exception& e) {
        tfrm_user::ShowError(e);
    }
}

// Discards the entries by rereading the stored row. After an abandoned insert the ID is 0, so
// RefreshUsers returns to the signed-in operator's row; after an edit the same operator stays
// selected.
void TFrmUser::ActionUndoExecute() {
    if (!Editing()) return;
    const int id = FState == TRowState::Edit ? FEditID : 0;
    if (FState == TRowState::Insert) FUsers->Cancel();
    FState = TRowState::Browse;
    FNewPassWord.reset();
    try {
        RefreshUsers(id);
    } catch (const std::exception& e) {
        tfrm_user::ShowError(e);
    }
    UpdateControls();
}

void TFrmUser::ActionDeleteExecute() {
    if (!CheckRight(CurrentUserIsAdministrator()) || Editing() || !FUsers || FUsers->IsEmpty()) return;
    // Tested before the question, so the Administrator's row is refused without asking for
    // confirmation.
    if (IsAdministrator(CurrentName().trimmed())) {
        MessageBox(nullptr, GetLangString("AdminCannotBeDeleted"), TMsgCaption::Information, TMsgIcon::Error);
        return;
    }
    if (MessageBox(nullptr, GetLangString("SureDelete"), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The operator's warehouse and department rows stay.
    try {
        tfrm_user::Exec(QStringLiteral("delete from `user` where `ID`=%1").arg(CurrentID()));
        // Called without an ID because the deleted row no longer exists; the selection goes to the
        // signed-in operator.
        RefreshUsers();
    } catch (const std::exception& e) {
        tfrm_user::ShowError(e);
    }
    UpdateControls();
}

// Takes a snapshot of the right boxes only, as 1 or 0 in their order; name, password, limit and
// dbchkHideProhibited are not copied. The snapshot outlives a change of operator in the list,
// which is what allows pasting to another one.
void TFrmUser::ActionCopyExecute() {
    if (!CheckRight(CurrentUserIsAdministrator())) return;
    FCopyUser.clear();
    for (QCheckBox* box : RightBoxes) FCopyUser.push_back(box->isChecked() ? 1 : 0);
    UpdateControls();
}

// Changes only the boxes on screen; the rights are stored by the next save and dropped by an undo.
void TFrmUser::ActionPasteExecute() {
    if (!CheckRight(CurrentUserIsAdministrator()) || !Editing() || FCopyUser.empty()) return;
    for (std::size_t i = 0; i < RightBoxes.size() && i < FCopyUser.size(); ++i) RightBoxes[i]->setChecked(FCopyUser[i] != 0);
}

// Sets all right boxes to the new state of chkSelectAll, then unticks those named by
// SelectAllClearedColumns(). These end up unticked whether "select all" was switched on or off,
// and can be ticked singly afterwards.
void TFrmUser::chkSelectAllClick() {
    if (!Editing()) return;
    const bool all = chkSelectAll->isChecked();
    for (QCheckBox* box : RightBoxes) box->setChecked(all);
    for (const QString& column : SelectAllClearedColumns())
        if (const int i = tfrm_user::IndexOfColumn(column); i >= 0) RightBoxes[std::size_t(i)]->setChecked(false);
    // Stays set for the rest of this edit and reaches the SQL builders through RowFromControls;
    // the next ActionNew or ActionEdit resets it.
    FClearLogManage = true;
}

// Works in two ways. During an edit the new password's hash is held in FNewPassWord until the
// save, and an undo discards it; in Browse the password is stored immediately.
void TFrmUser::Button2Click() {
    const bool admin = CurrentUserIsAdministrator();
    const int id = CurrentID();
    // Anyone but the Administrator changes only his own password.
    if (!admin && (Editing() || id != CurrentUser.ID)) {
        CheckRight(false);
        return;
    }
    // ID 0 is accepted during an insert, where a password must be set before the first save; in
    // Browse it means that no operator is selected.
    if (!Editing() && id == 0) return;
    try {
        TFrmChangePasswd dialog(this);
        // A password already set in this edit counts as the old one, ahead of the stored one.
        // During an insert without either, the old password is empty.
        dialog.OldPasswd = FNewPassWord ? *FNewPassWord : StoredPassWord();
        if (dialog.exec() != QDialog::Accepted) return;
        const QString typed = dialog.EdtNewPasswd->text();
        dialog.EdtNewPasswd->clear();
        dialog.EdtConfirmNewPasswd->clear();
        if (Editing()) {
            FNewPassWord = HashPassWord(typed);
            DBEdit2->setText(tfrm_user::kPassWordMask);
            return;
        }
        // Receives the text as typed, not the result of HashPassWord as in the branch above.
        StoreNewPassWord(id, typed);
        RefreshUsers(id);
        UpdateControls();
    } catch (const std::exception& e) {
        tfrm_user::ShowError(e);
    }
}

// Asks about unsaved entries before closing. Yes saves, No goes on without saving, and Cancel, the
// default button, keeps the form open.
void TFrmUser::FormCloseQuery(bool& CanClose) {
    if (ActionSave->isEnabled() && Editing()) {
        const auto answer =
            MessageBox(nullptr, GetLangString("AskSave"), TMsgCaption::Information, TMsgIcon::Question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            CanClose = false;
            return;
        }
        if (answer == QMessageBox::Yes) {
            ActionSaveExecute();
            // ActionSaveExecute returns nothing and shows its own messages, so still being in an
            // edit is the sign that the save did not succeed; the form then stays open.
            if (Editing()) {
                CanClose = false;
                return;
            }
        }
    }
    TBaseMDIChildForm::FormCloseQuery(CanClose);
}

// --- warehouse and department rights ----------------------------------------------------

TRightTable TFrmUser::ActiveRightTable() const {
    return PageControl1->currentIndex() == 1 ? TRightTable::Department : TRightTable::Warehouse;
}

// The pointer is only borrowed: FBr and FWr own the datasets, and RefreshRightRows replaces them.
tarvik::data::TClientDataSet* TFrmUser::ActiveRightRows() const {
    return ActiveRightTable() == TRightTable::Department ? FBr.get() : FWr.get();
}

void TFrmUser::Button3Click() { EditRightRow(true); }

void TFrmUser::Button4Click() { EditRightRow(false); }

// Inserts or changes one row of the table on the active page. The dialog only collects code and
// flags; the writing is done here, after it has closed.
void TFrmUser::EditRightRow(bool AInsert) {
    if (!CheckRight(CurrentUserIsAdministrator())) return;
    const int id = CurrentID();
    tarvik::data::TClientDataSet* rows = ActiveRightRows();
    // Rights belong to a stored operator.
    if (Editing() || id == 0 || !rows) return;
    if (!AInsert && rows->IsEmpty()) return;
    const TRightTable table = ActiveRightTable();
    std::unique_ptr<TRightRowDialog> dialog;
    if (table == TRightTable::Warehouse) dialog = std::make_unique<TFrmWarehouseRight>(this);
    else dialog = std::make_unique<TFrmDepartmentRight>(this);
    dialog->OperatorID = id;
    dialog->Mode = AInsert ? TRightRowDialog::TMode::Insert : TRightRowDialog::TMode::Edit;
    QString oldCode;
    if (AInsert) {
        dialog->chkRead->setChecked(true);
        dialog->chkWrite->setChecked(true);
    } else {
        // The code is kept as a copy because the user may choose another one in the dialog.
        // UpdateRightRow needs both: changing "01" to "02" passes "01" as the old code and "02" as
        // the new one.
        oldCode = rows->Fields(0).AsString();
        dialog->SaveCode = oldCode;
        dialog->cboCode->SetKeyText(oldCode);
        dialog->chkRead->setChecked(rows->FieldByName(QStringLiteral("read")).AsInteger() != 0);
        dialog->chkWrite->setChecked(rows->FieldByName(QStringLiteral("write")).AsInteger() != 0);
    }
    if (dialog->exec() != QDialog::Accepted) return;
    const QString code = dialog->cboCode->KeyText();
    const bool read = dialog->chkRead->isChecked();
    const bool write = dialog->chkWrite->isChecked();
    // The results have been copied, so the dialog is destroyed before a message about the write
    // can appear.
    dialog.reset();
    try {
        if (AInsert) InsertRightRow(DM->dmglobal, table, id, code, read, write);
        else UpdateRightRow(DM->dmglobal, table, id, oldCode, code, read, write);
    } catch (const std::exception& e) {
        // A code that the operator already has is an ordinary input mistake and gets the table's
        // own message instead of the database error.
        if (IsDuplicateRightRow(e))
            MessageBox(nullptr, GetLangString(QLatin1String(RightTableDesc(table).DuplicateKey)),
                       TMsgCaption::Information, TMsgIcon::Information);
        else
            tfrm_user::ShowError(e);
    }
    // A separate try block, so the rows are reread even after a failed write and the grid shows
    // what is stored.
    try {
        RefreshRightRows();
        // The signed-in operator's rights are also held in DM and must be reloaded to take effect
        // in this session. Both kinds are loaded, whichever table was changed.
        if (id == CurrentUser.ID) {
            DM->LoadWarehouseRights();
            DM->LoadDeptRights();
        }
    } catch (const std::exception& e) {
        tfrm_user::ShowError(e);
    }
}

void TFrmUser::Button5Click() {
    if (!CheckRight(CurrentUserIsAdministrator())) return;
    if (MessageBox(nullptr, GetLangString("SureDelete"), TMsgCaption::Information, TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Fetched only after the question has been answered: events handled while the message box is
    // open could replace the dataset, and an earlier pointer would then be stale.
    tarvik::data::TClientDataSet* rows = ActiveRightRows();
    const int id = CurrentID();
    if (!rows || rows->IsEmpty() || id == 0 || Editing()) return;
    try {
        // The first field supplies the stored code, not the name shown in the grid; together with
        // the operator's ID it determines the row to delete.
        DeleteRightRow(DM->dmglobal, ActiveRightTable(), id, rows->Fields(0).AsString());
        RefreshRightRows();
        if (id == CurrentUser.ID) {
            DM->LoadWarehouseRights();
            DM->LoadDeptRights();
        }
    } catch (const std::exception& e) {
        tfrm_user::ShowError(e);
    }
}
