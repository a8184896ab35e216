#include "masterdata/TFrmOurCompany.h"

#include "datamodule/DM.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* AddLine(QWidget* page, QFormLayout* form, const char* label, const char* caption, const char* name) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    auto* l = new QLabel(QString::fromUtf8(caption), page);
    l->setObjectName(QLatin1String(label));
    l->setBuddy(edit);
    form->addRow(l, edit);
    return edit;
}

} // namespace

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
    DBEdit1 = AddLine(page, form, "Label1", "*单位名", "DBEdit1");
    edtContact = AddLine(page, form, "Label2", "首要联系人", "edtContact");
    edtContact_Tel = AddLine(page, form, "Label3", "手机", "edtContact_Tel");
    edtTel = AddLine(page, form, "Label4", "座机", "edtTel");
    edtFax = AddLine(page, form, "Label5", "传真", "edtFax");
    edtQQ = AddLine(page, form, "Label6", "QQ/Skype", "edtQQ");
    edtEmail = AddLine(page, form, "Label7", "电子邮件", "edtEmail");
    edtZIPCode = AddLine(page, form, "Label8", "邮编", "edtZIPCode");
    edtAddress = AddLine(page, form, "Label9", "详细地址", "edtAddress");
    edtBankOfDeposit = AddLine(page, form, "Label10", "首要开户银行", "edtBankOfDeposit");
    edtAccountNO = AddLine(page, form, "Label11", "帐号", "edtAccountNO");
    edtTaxNo = AddLine(page, form, "Label12", "税号", "edtTaxNo");
    DBMemo1 = new QPlainTextEdit(page);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    auto* memo = new QLabel(QStringLiteral("备注"), page);
    memo->setObjectName(QStringLiteral("Label13"));
    memo->setBuddy(DBMemo1);
    form->addRow(memo, DBMemo1);
    const std::pair<QWidget*, const char*> fields[] = {
        {DBEdit1, "CropName"},       {edtContact, "Contact"},     {edtContact_Tel, "Contact_Tel"},
        {edtTel, "Tel"},             {edtFax, "Fax"},             {edtQQ, "QQ"},
        {edtEmail, "Email"},         {edtZIPCode, "ZIPCode"},     {edtAddress, "Address"},
        {edtBankOfDeposit, "BankOfDeposit"}, {edtAccountNO, "AccountNO"}, {edtTaxNo, "TaxNo"},
        {DBMemo1, "Memo"}};
    for (const auto& [control, field] : fields) FEdits.Add(control, QLatin1String(field));
    BitBtn1->setEnabled(AWritable);
    FormCreate();
}

void TFrmOurCompany::FormShow() {
    TBaseModalInputForm::FormShow();
    if (!DM) return;
    AppendStateCaption(*this, DM->OurCompanyCDataSet);
    FEdits.Load(DM->OurCompanyCDataSet);
}

void TFrmOurCompany::StoreRow() {
    if (DM) FEdits.Store(DM->OurCompanyCDataSet);
}
