/*
 * Builds a one-page modal form for a single company row and pairs its controls with columns in
 * FEdits. Showing the form copies the data module's cached row into the controls, OK checks the
 * lengths and closes, and StoreRow copies the controls back. A caller therefore has to run
 * StoreRow after an accepted dialog, or the typed values are lost with the form.
 */
#include "masterdata/TFrmOurCompany.h"

#include "datamodule/DM.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmOurCompany::TFrmOurCompany(QWidget* AOwner, bool AWritable) : TBaseModalInputForm(AOwner) {
    setObjectName(QStringLiteral("FrmOurCompany"));
    setWindowTitle(QStringLiteral("我的公司"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(PanelClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("基本信息"));
    layout->addWidget(PageControl1);
    auto* form = new QFormLayout(page);
    DBEdit1 = AddLabeledEdit(page, form, "DBEdit1", "Label1", "*单位名");
    edtContact = AddLabeledEdit(page, form, "edtContact", "Label2", "首要联系人");
    edtContact_Tel = AddLabeledEdit(page, form, "edtContact_Tel", "Label3", "手机");
    edtTel = AddLabeledEdit(page, form, "edtTel", "Label4", "座机");
    edtFax = AddLabeledEdit(page, form, "edtFax", "Label5", "传真");
    edtQQ = AddLabeledEdit(page, form, "edtQQ", "Label6", "QQ/Skype");
    edtEmail = AddLabeledEdit(page, form, "edtEmail", "Label7", "电子邮件");
    edtZIPCode = AddLabeledEdit(page, form, "edtZIPCode", "Label8", "邮编");
    edtAddress = AddLabeledEdit(page, form, "edtAddress", "Label9", "详细地址");
    edtBankOfDeposit = AddLabeledEdit(page, form, "edtBankOfDeposit", "Label10", "首要开户银行");
    edtAccountNO = AddLabeledEdit(page, form, "edtAccountNO", "Label11", "帐号");
    edtTaxNo = AddLabeledEdit(page, form, "edtTaxNo", "Label12", "税号");
    DBMemo1 = new QPlainTextEdit(page);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    AddLabeledRow(page, form, DBMemo1, "Label13", "备注");
    const std::pair<QWidget*, const char*> fields[] = {
        {DBEdit1, "CropName"},       {edtContact, "Contact"},     {edtContact_Tel, "Contact_Tel"},
        {edtTel, "Tel"},             {edtFax, "Fax"},             {edtQQ, "QQ"},
        {edtEmail, "Email"},         {edtZIPCode, "ZIPCode"},     {edtAddress, "Address"},
        {edtBankOfDeposit, "BankOfDeposit"}, {edtAccountNO, "AccountNO"}, {edtTaxNo, "TaxNo"},
        {DBMemo1, "Memo"}};
    for (const auto& [control, field] : fields) FEdits.Add(control, QLatin1String(field));
    // Stands after the loop because the control and column pairs have to be in FEdits first.
    FEdits.LimitToColumns(QStringLiteral("ourcompany"));
    // Cuts whatever the base form connected from OK to this dialog; otherwise a click could also
    // close the form without the length check below.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        QString tooLong;
        // A non-null edit means that its text is too long for the column: the balloon points at it
        // and the return skips accept, so the dialog stays open with the text intact.
        if (QWidget* edit = FEdits.TooLong(tooLong)) return InputBalloon(edit, tooLong);
        accept();
    });
    BitBtn1->setEnabled(AWritable);
    FormCreate();
}

void TFrmOurCompany::FormShow() {
    TBaseModalInputForm::FormShow();
    // Without a data module the form still opens, with its edits left blank.
    if (!DM) return;
    AppendStateCaption(*this, DM->OurCompanyCDataSet);
    FEdits.Load(DM->OurCompanyCDataSet);
}

void TFrmOurCompany::StoreRow() {
    if (DM) FEdits.Store(DM->OurCompanyCDataSet);
}
