/*
 * Builds and runs the employee dialog on one row of a data set, from the controls' creation to the
 * write-back into the row. The constructor lays out the controls and pairs most of them with
 * columns, FormShow fills them from the row, and BitBtn1Click checks the input, writes the row's
 * fields and accepts. FNewWorkingNO follows the number being typed, while FSaveWorkingNO is the
 * number under which the stored photo and attachments are found. FormShow reads both without
 * setting them, so they must be set before the dialog is shown. The photo and the attachments are
 * saved by separate calls, which use the number left by an accepted dialog.
 */
#include "masterdata/TFrmPersonInput.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/RecUSER.h"
#include "datamodule/files/StoredFileMove.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/VoucherType.h"
#include "foundation/forms/CellNumbers.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameAttachs.h"
#include "masterdata/TPhotoArea.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using tarvik::data::TDataSetState;

TFrmPersonInput::TFrmPersonInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet)
    : TBaseModalInputForm(AOwner), FDataSet(ADataSet) {
    setObjectName(QStringLiteral("FrmPersonInput"));
    setWindowTitle(QStringLiteral("员工信息"));
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(PanelClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("基本信息"));
    PageControl1->addTab(TabSheet2, QStringLiteral("附件"));
    client->addWidget(PageControl1, 1);

    // The page is a grid: the form at the left of row 0, the photo at its right, and the memo with
    // its label across both columns below.
    auto* page = new QGridLayout(TabSheet1);
    auto* form = new QFormLayout;
    page->addLayout(form, 0, 0);
    auto row = [&](QWidget* edit, const char* label, const char* caption) {
        AddLabeledRow(TabSheet1, form, edit, label, caption);
    };
    auto line = [&](const char* name, const char* label, const char* caption) {
        return AddLabeledEdit(TabSheet1, form, name, label, caption);
    };
    DBEdit1 = line("DBEdit1", "Label1", "*工号");
    DBEdit2 = line("DBEdit2", "Label2", "*姓名");
    cboSex = new QComboBox(TabSheet1);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->addItems({QString(), GetLangString(QStringLiteral("Male")), GetLangString(QStringLiteral("Female"))});
    row(cboSex, "Label3", "性别");
    DBEdit3 = line("DBEdit3", "Label4", "岗位");
    DBEdit4 = line("DBEdit4", "Label5", "住址");
    DBEdit5 = line("DBEdit5", "Label6", "电话");
    DBEdit6 = line("DBEdit6", "Label7", "身份证号");
    DBEdit7 = line("DBEdit7", "Label8", "email");
    DBEdit8 = line("DBEdit8", "Label9", "正常时薪");
    DBEdit9 = line("DBEdit9", "Label10", "加班时薪");
    // The wages are numbers not below 0: leaving one with other text says so, OK refuses it.
    for (QLineEdit* e : {DBEdit8, DBEdit9}) {
        BindNumberEdit(e);
        // The lambda copies the pointer e, because the loop variable is gone by the time the
        // signal fires.
        connect(e, &QLineEdit::editingFinished, this, [e] { RefuseEditNumber(e, TNumberRule::NotNegative); });
    }
    // The column name also makes the object names: EntryDate gives chkEntryDate and dtpEntryDate.
    // FormShow and BitBtn1Click use the same name to reach the field.
    const std::pair<const char*, const char*> dates[] = {{"ContractCommencementDate", "合同生效日"},
                                                         {"ContractDiscontinuationDate", "合同到期日"},
                                                         {"EntryDate", "入职日期"},
                                                         {"ResignDate", "离职日期"}};
    for (const auto& [field, caption] : dates) {
        TDatePicker d;
        d.Field = QLatin1String(field);
        d.Check = new QCheckBox(QString::fromUtf8(caption), TabSheet1);
        d.Check->setObjectName(QStringLiteral("chk") + d.Field);
        d.Edit = new QDateEdit(TabSheet1);
        d.Edit->setObjectName(QStringLiteral("dtp") + d.Field);
        d.Edit->setCalendarPopup(true);
        d.Edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d.Edit->setDate(QDate::currentDate());
        // The date edit starts disabled to match its unticked check box; from then on the toggled
        // signal keeps the two in step. An unticked box stands for a null date, whatever day the
        // disabled edit shows.
        d.Edit->setEnabled(false);
        connect(d.Check, &QCheckBox::toggled, d.Edit, &QWidget::setEnabled);
        form->addRow(d.Check, d.Edit);
        Dates.push_back(d);
    }
    auto* photoLabel = new QLabel(QStringLiteral("照片"), TabSheet1);
    photoLabel->setObjectName(QStringLiteral("Label11"));
    PhotoArea = new TPhotoArea(TabSheet1);
    auto* photo = new QVBoxLayout;
    photo->addWidget(photoLabel);
    photo->addWidget(PhotoArea, 1);
    page->addLayout(photo, 0, 1);
    page->setColumnStretch(1, 1);
    auto* memoLabel = new QLabel(QStringLiteral("备注"), TabSheet1);
    memoLabel->setObjectName(QStringLiteral("Label12"));
    DBMemo1 = new QPlainTextEdit(TabSheet1);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    memoLabel->setBuddy(DBMemo1);
    page->addWidget(memoLabel, 1, 0, 1, 2);
    page->addWidget(DBMemo1, 2, 0, 1, 2);

    auto* attach = new QVBoxLayout(TabSheet2);
    FrameAttachs1 = new TFrameAttachs(TabSheet2);
    FrameAttachs1->setObjectName(QStringLiteral("FrameAttachs1"));
    attach->addWidget(FrameAttachs1);

    // The department and the block flag sit below the tabs, so they stay visible on both pages.
    auto* below = new QHBoxLayout;
    auto* deptLabel = new QLabel(QStringLiteral("所属部门"), PanelClient);
    deptLabel->setObjectName(QStringLiteral("Label13"));
    cboDept = new QComboBox(PanelClient);
    cboDept->setObjectName(QStringLiteral("cboDept"));
    cboDept->setMinimumContentsLength(16);
    cboDept->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    deptLabel->setBuddy(cboDept);
    DBCheckBox1 = new QCheckBox(QStringLiteral("冻结"), PanelClient);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    below->addWidget(deptLabel);
    below->addWidget(cboDept, 1);
    below->addWidget(DBCheckBox1);
    client->addLayout(below);

    // Only the departments the operator may read are offered.
    cboDept->addItem(QString());
    if (DM) {
        QStringList departments;
        GetDepartmentList(*DM, departments, TFilter::fFilter);
        cboDept->addItems(departments);
    }

    // These controls go straight to and from their columns through FEdits. The sex, the department
    // and the dates are left out because they need conversion, so FormShow and BitBtn1Click handle
    // them one by one; a new field of that sort must be added in both places.
    const std::pair<QWidget*, const char*> fields[] = {
        {DBEdit1, "WorkingNO"}, {DBEdit2, "Name"},   {DBEdit3, "Position"},        {DBEdit4, "addess"},
        {DBEdit5, "phone"},     {DBEdit6, "idcard"}, {DBEdit7, "email"},           {DBEdit8, "RegularHourWage"},
        {DBEdit9, "OverTimeHourWage"},               {DBMemo1, "Memo"},            {DBCheckBox1, "block"}};
    for (const auto& [control, field] : fields) FEdits.Add(control, QLatin1String(field));
    FEdits.LimitToColumns(QStringLiteral("person"));
    connect(DBEdit1, &QLineEdit::editingFinished, this, &TFrmPersonInput::DBEdit1Exit);
    // Connections from the button to this dialog are cut first, so that a click runs BitBtn1Click
    // alone and cannot close the dialog past its checks.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmPersonInput::BitBtn1Click);
    BitBtn1->setEnabled(CurrentUser.DeptEEInfo != 0);
    // Runs last, when all controls exist and carry their object names.
    FormCreate();
}

void TFrmPersonInput::FormShow() {
    TBaseModalInputForm::FormShow();
    AppendStateCaption(*this, FDataSet);
    FEdits.Load(FDataSet);
    // Comes after Load, which fills this edit from the row, so that FNewWorkingNO has the last
    // word on the number shown.
    DBEdit1->setText(FNewWorkingNO);
    const QString sex = FDataSet.FieldByName(QStringLiteral("Sex")).AsString();
    // A stored text that is not among the entries, such as one written under another language, is
    // added as an entry. Otherwise the index would be -1 and OK would overwrite the value with an
    // empty text.
    if (cboSex->findText(sex) < 0) cboSex->addItem(sex);
    cboSex->setCurrentIndex(cboSex->findText(sex));
    for (const TDatePicker& d : Dates) {
        const tarvik::data::TField& f = FDataSet.FieldByName(d.Field);
        d.Check->setChecked(!f.IsNull());
        if (!f.IsNull()) d.Edit->setDate(f.AsDateTime().date());
    }
    PhotoArea->CameraKey = FNewWorkingNO;
    // A row being inserted has nothing stored yet. For an existing one the lookup goes by
    // FSaveWorkingNO, since the stored files belong to that number even if a different one is
    // shown.
    if (FDataSet.State() != TDataSetState::Insert) {
        FrameAttachs1->GetAttachmentList(QStringLiteral("attachments_person"), QStringLiteral("WorkingNO"), vtNoType,
                                         FSaveWorkingNO);
        PageControl1->setTabText(1, FormatLangText(GetLangString(QStringLiteral("attach")), {FrameAttachs1->Count()}));
        PhotoArea->LoadStored(PersonPhotoTable, FSaveWorkingNO,
                              FDataSet.FieldByName(QStringLiteral("Photograph_md5")).AsString(),
                              FDataSet.FieldByName(QStringLiteral("Photograph_url")).AsString());
    }
    const QString dept = FDataSet.FieldByName(QStringLiteral("DepartmentNO")).AsString();
    // Entry 0 is the empty choice, so the search starts at 1. Only the part before " - " is
    // compared: "D01 - Sales" matches "D01". If the department is not among those offered, the
    // empty entry stays selected and OK asks for a department.
    for (int i = 1; i < cboDept->count(); ++i)
        if (cboDept->itemText(i).section(QStringLiteral(" - "), 0, 0) == dept) cboDept->setCurrentIndex(i);
}

// Takes the trimmed number from the edit into FNewWorkingNO and the photo area. setText does not
// emit editingFinished, so this does not call itself again.
void TFrmPersonInput::DBEdit1Exit() {
    DBEdit1->setText(DBEdit1->text().trimmed());
    FNewWorkingNO = DBEdit1->text();
    PhotoArea->CameraKey = FNewWorkingNO;
}

// Each failed check shows its balloon and returns before the row is touched, so a refused OK
// leaves the row as it was.
void TFrmPersonInput::BitBtn1Click() {
    const auto balloon = InputBalloon;
    QString tooLong;
    if (QWidget* edit = FEdits.TooLong(tooLong)) return balloon(edit, tooLong);
    // Called directly so that FNewWorkingNO is current even if the edit has not lost focus.
    DBEdit1Exit();
    if (FNewWorkingNO.isEmpty()) return balloon(DBEdit1, GetLangString(QStringLiteral("WorkingNOEmpty")));
    if (DBEdit2->text().trimmed().isEmpty()) return balloon(DBEdit2, GetLangString(QStringLiteral("NameEmpty")));
    const QString dept = cboDept->currentText().section(QStringLiteral(" - "), 0, 0).trimmed();
    if (dept.isEmpty()) return balloon(cboDept, GetLangString(QStringLiteral("DepartmentNOEmpty")));
    for (QLineEdit* e : {DBEdit8, DBEdit9})
        if (RefuseEditNumber(e, TNumberRule::NotNegative, true)) return;
    // An unchanged number is not looked up, as the row would find itself: E7 saved again as E7
    // would count 1 and be refused. Changing E7 to E8 is looked up, and passes only with a count
    // of 0.
    const bool isNew = FDataSet.State() == TDataSetState::Insert;
    if (DM && (isNew || FNewWorkingNO != FSaveWorkingNO)) {
        // A count that cannot be read is no answer: the dialog stays open with the error.
        QString error;
        const std::optional<quint32> same =
            DM->CheckedRecCount(QStringLiteral("person"), "workingno=\"" + EscapeSQLStr(FNewWorkingNO) + "\"", error);
        if (!same) return balloon(DBEdit1, error);
        if (*same > 0)
            return balloon(DBEdit1, FormatLangText(GetLangString(QStringLiteral("PersonExists")), {FNewWorkingNO}));
    }
    FEdits.Store(FDataSet);
    FDataSet.FieldByName(QStringLiteral("WorkingNO")).SetAsString(FNewWorkingNO);
    FDataSet.FieldByName(QStringLiteral("Sex")).SetAsString(cboSex->currentText());
    FDataSet.FieldByName(QStringLiteral("DepartmentNO")).SetAsString(dept);
    for (const TDatePicker& d : Dates) {
        tarvik::data::TField& f = FDataSet.FieldByName(d.Field);
        // The date is stored at midnight, so a value of 2024-05-01 13:30 comes back as 2024-05-01
        // 00:00 after OK. An unticked box clears the field to null.
        if (d.Check->isChecked()) f.SetAsDateTime(QDateTime(d.Edit->date(), QTime(0, 0)));
        else f.Clear();
    }
    // The field takes the number of attachments, not a yes or no: three files store 3.
    FDataSet.FieldByName(QStringLiteral("hasAtch")).SetAsInteger(FrameAttachs1->Count());
    accept();
}

// Saves under FNewWorkingNO, which BitBtn1Click has checked, and not under the number the photo
// was loaded by. BitBtn1Click does not call it, so it has to be run after the dialog is accepted.
bool TFrmPersonInput::SavePicToTable() { return PhotoArea->SavePicToTable(PersonPhotoTable, FNewWorkingNO, &FDataSet); }

// Uses the same table and key column as the loading in FormShow, but the new number; the two calls
// must be kept alike.
bool TFrmPersonInput::SaveAttachmentList() {
    return FrameAttachs1->SaveAttachmentList(QStringLiteral("attachments_person"), QStringLiteral("WorkingNO"), vtNoType,
                                             FNewWorkingNO);
}
