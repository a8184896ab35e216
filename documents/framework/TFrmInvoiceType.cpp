/*
 * Maintains the table of invoice types and lets the user pick one of them in a modal dialog. New,
 * edit and delete first ask the base form, then write through PostRecord, and call ListChanged
 * once that has succeeded. The picker inherits these actions and overrides ListChanged to set
 * bUpdate, so its caller learns of changes along with the chosen type. PickInvoiceType runs the
 * picker and gathers both results, and InstallInvoiceRegistration puts it behind the invoice
 * dialog.
 */
#include "documents/framework/TFrmInvoiceType.h"

#include "datamodule/forms/TFrmInvoiceInput.h"
#include "foundation/common/LangFormat.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/language/Language.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

TFrmInvoiceType::TFrmInvoiceType(QWidget* parent) : TBaseDataInputForm(parent) {
    setObjectName(QStringLiteral("FrmInvoiceType"));
    setWindowTitle(QStringLiteral("发票类型"));
    // The list prints nothing.
    for (QAction* a : {Action_Print, Action_Preview, Action_Design}) a->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(BtnPrint), static_cast<QWidget*>(BtnPreview),
                       static_cast<QWidget*>(BtnReportDesign), static_cast<QWidget*>(btnRepSetup)})
        w->hide();
}

// The title is looked up under objectName(), so the picker, which renames itself, reads it under
// its own name.
std::vector<TListColumn> TFrmInvoiceType::ListColumns() const {
    return {{QStringLiteral("invoicetype"),
             ReadLangString(objectName(), QStringLiteral("DBGrid1.Columns[0].Title.Caption"), QStringLiteral("发票类型")),
             200}};
}

void TFrmInvoiceType::FormatStringText(TField& Sender, QString& Text, bool DisplayText) {
    (void)DisplayText;
    Text = Sender.AsString();
}

// The caption is read under the fixed name FrmInvoiceType, not objectName(), so the picker asks
// with the same words as the list.
bool TFrmInvoiceType::AskName(QString& AName) {
    const QString caption = ReadLangString(QStringLiteral("FrmInvoiceType"), QStringLiteral("Caption"), QString());
    return InputQueryEx(caption, FormatLangText(GetLangString(QStringLiteral("plseinput")), {caption}), AName);
}

bool TFrmInvoiceType::Action_NewExecute() {
    if (!TBaseDataInputForm::Action_NewExecute()) return false;
    QString name;
    // Asked before Append, so that a cancel leaves no half-made record in the dataset.
    if (!AskName(name)) return false;
    TDataSet* ds = DataSource1();
    ds->Append();
    ds->FieldByName(QStringLiteral("invoicetype")).SetValue(name);
    if (!PostRecord(QStringLiteral("invoicetype"), QStringLiteral("ID"))) return false;
    ListChanged();
    return true;
}

bool TFrmInvoiceType::Action_EditExecute() {
    if (!TBaseDataInputForm::Action_EditExecute()) return false;
    TDataSet* ds = DataSource1();
    QString name = ds->FieldByName(QStringLiteral("invoicetype")).AsString();
    // The prompt starts from the current name; Edit follows only after it is confirmed, so a
    // cancel leaves the row untouched.
    if (!AskName(name)) return false;
    ds->Edit();
    ds->FieldByName(QStringLiteral("invoicetype")).SetValue(name);
    if (!PostRecord(QStringLiteral("invoicetype"), QStringLiteral("ID"))) return false;
    ListChanged();
    return true;
}

bool TFrmInvoiceType::Action_DeleteExecute() {
    if (!TBaseDataInputForm::Action_DeleteExecute()) return false;
    const QString id = DataSource1()->FieldByName(QStringLiteral("ID")).AsString();
    // The row is named by its ID as the third argument, which the calls for new and edit leave
    // out.
    if (!PostRecord(QStringLiteral("invoicetype"), QStringLiteral("ID"), id)) return false;
    ListChanged();
    return true;
}

bool TFrmInvoiceType::Action_ImportExecute() {
    if (!TBaseDataInputForm::Action_ImportExecute()) return false;
    ImportFromExcel(QStringLiteral("invoicetype"));
    // Refreshed first, so that the list is current by the time ListChanged runs.
    Action_RefreshExecute();
    ListChanged();
    return true;
}

TFrmGetInvoiceType::TFrmGetInvoiceType(QWidget* parent) : TFrmInvoiceType(parent) {
    setObjectName(QStringLiteral("FrmGetInvoiceType"));
    setWindowTitle(QStringLiteral("请选择发票类型"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // PickInvoiceType keeps the picker on the stack and reads it after exec(); deletion on close
    // would destroy it too early and a second time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BtnSelect = new QPushButton(QStringLiteral("选择(&S)"), EditBtnsPanel);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    // Without a focus policy a click on the button leaves the keyboard focus in the grid.
    BtnSelect->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(EditBtnsPanel->layout())->addWidget(BtnSelect);
    connect(BtnSelect, &QPushButton::clicked, this, [this] { accept(); });
    S1 = new QAction(BtnSelect->text(), this);
    S1->setObjectName(QStringLiteral("S1"));
    connect(S1, &QAction::triggered, BtnSelect, &QPushButton::click);
    // value(0) gives null for an empty menu, and insertAction then appends, so S1 comes first
    // either way.
    PopupMenuEdit->insertAction(PopupMenuEdit->actions().value(0), S1);
    PopupMenuEdit->setDefaultAction(S1);
    // A double click chooses rather than edits.
    disconnect(DBGrid1, &QAbstractItemView::doubleClicked, this, nullptr);
    // Goes through the button's click, as S1 does, so every way of choosing ends in the same
    // accept().
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

void TFrmGetInvoiceType::DBGrid1DblClick() { BtnSelect->click(); }

QString TFrmGetInvoiceType::CurrentInvoiceType() {
    TDataSet* ds = DataSource1();
    if (!ds || !ds->Active() || ds->IsEmpty()) return QString();
    return ds->FieldByName(QStringLiteral("InvoiceType")).AsString().trimmed();
}

TInvoiceTypePick PickInvoiceType(QWidget* AOwner) {
    TFrmGetInvoiceType picker(AOwner);
    const bool ok = picker.exec() == QDialog::Accepted;
    TInvoiceTypePick pick;
    // Copied even after a cancel, since types may have been added or deleted before the picker was
    // closed.
    pick.bUpdate = picker.bUpdate;
    if (ok) pick.InvoiceType = picker.CurrentInvoiceType();
    return pick;
}

void InstallInvoiceRegistration() {
    InvoiceTypePicker() = [](QWidget* AOwner) { return PickInvoiceType(AOwner); };
    InstallInvoiceInputDialog();
}
