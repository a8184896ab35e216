/*
 * Turns a document kind into an editor window by two lookups: the class table yields a row for the
 * kind and the current switches, and the factory map, keyed by that row's class name, yields the
 * function that builds the form. OpenVoucherForm adds the right check and passes the row to
 * ShowVoucherForm, which reuses a visible editor or creates, shows and initialises a new one. The
 * two lookups meet only in the class name text, so a factory must be registered under exactly the
 * spelling in the table before its kind can open. The menu names at the end are a separate mapping
 * over the same kinds.
 */
#include "documents/framework/VoucherOpener.h"

#include "datamodule/DM.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/WriteLog.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/TMainFormLink.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

using U = RecUSER;
constexpr TSwitchRule A = TSwitchRule::Any, Off = TSwitchRule::Off, On = TSwitchRule::On;

// The map is built on the first call, so a factory can be registered even from another file's
// static initialiser.
QHash<QString, TVoucherFormFactory>& Factories() {
    static QHash<QString, TVoucherFormFactory> factories;
    return factories;
}

// For Off and On the rule holds when its own truth value equals the switch: Off with false
// compares false == false and matches, Off with true does not.
bool Matches(TSwitchRule rule, bool value) { return rule == A || (rule == On) == value; }

// The open editors in the screen's order: the main window's children, else the program's
// windows of their own.
QList<QWidget*> OpenForms() {
    if (TMainFormLink* link = MainFormLink()) return link->MDIChildren();
    return QApplication::topLevelWidgets();
}

// An editor inside the main window sits in a QMdiSubWindow, and it is this wrapper that the MDI
// area activates. A form without one is raised and activated directly.
void BringToFront(QWidget* AForm) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(AForm->parentWidget())) {
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
    }
    AForm->raise();
    AForm->activateWindow();
}

// The data module words the error first; without a data module, or when it answers an empty text,
// the exception's own message is used.
QString FailureText(const std::exception& e) {
    QString text = DM ? DM->ShowDbError(e) : QString();
    if (text.isEmpty()) text = QString::fromUtf8(e.what());
    return text;
}

} // namespace

// The rows of one kind must not overlap, because the lookup takes the first match. With warehouse
// per line on and lots on, vtCGRKD reaches its On, On row, while vtCKD reaches its On, A row
// whatever the lot switch says.
const std::vector<TVoucherClassRow>& VoucherClassTable() {
    static const std::vector<TVoucherClassRow> rows = {
        {vtCGDHD, &U::POBill, A, A, "TFrmPurchaseOrder_multtaxrate", "采购订货单编制"},
        {vtCGRKD, &U::PIBill, Off, Off, "TFrmPur_in_multtaxrate", "采购入库单编制"},
        {vtCGRKD, &U::PIBill, On, Off, "TFrmMultPur_in_multtaxrate", "采购入库单编制"},
        {vtCGRKD, &U::PIBill, Off, On, "TFrmPur_in_multbatch_multtaxrate", "采购入库单编制"},
        {vtCGRKD, &U::PIBill, On, On, "TFrmMultPur_in_multbatch_multtaxrate", "采购入库单编制"},
        {vtRKD, &U::DraftInBill, Off, Off, "TFrmIN", "入库单编制"},
        {vtRKD, &U::DraftInBill, On, Off, "TFrmMultIN", "入库单编制"},
        {vtRKD, &U::DraftInBill, Off, On, "TFrmIN_multbatch", "入库单编制"},
        {vtRKD, &U::DraftInBill, On, On, "TFrmMultIN_multbatch", "入库单编制"},
        {vtCKD, &U::DraftOutBill, Off, A, "TFrmOut", "出库单编制"},
        {vtCKD, &U::DraftOutBill, On, A, "TFrmMultOut", "出库单编制"},
        {vtXSCKD, &U::DraftSellingBill, Off, A, "TFrmSale_multtaxrate", "销售出库单编制"},
        {vtXSCKD, &U::DraftSellingBill, On, A, "TFrmMultSale_multtaxrate", "销售出库单编制"},
        {vtXSDHD, &U::SOBill, A, A, "TFrmOrder_multtaxrate", "销售订货单编制"},
        {vtQUOTATION, &U::Quotation, A, A, "TFrmQuotation_multtaxrate", "销售报价单编制"},
        {vtDHD, &U::DraftTransferBill, Off, A, "TFrmMove", "调拔单编制"},
        {vtDHD, &U::DraftTransferBill, On, A, "TFrmMultMove", "调拔单编制"},
        {vtCKSQD, &U::OutReqBill, A, A, "TFrmOutReq", "出库（领料）申请单编制"},
        {vtCGSQD, &U::PRBill, A, A, "TFrmPR", "采购申请单编制"},
        {vtSCDHD, &U::PRODBill, A, A, "TFrmPROD", "生产订单编制"},
        {vtSCPGD, &U::JobAssignBill, A, A, "TFrmScpgd", "生产派工单"},
    };
    return rows;
}

// The pointer leads into the static table: it stays valid until the program ends and is not the
// caller's to free.
const TVoucherClassRow* VoucherClassFor(TVoucherType AType, bool AMultiWP, bool AMultBatch) {
    for (const TVoucherClassRow& row : VoucherClassTable())
        if (row.Type == AType && Matches(row.WP, AMultiWP) && Matches(row.Batch, AMultBatch)) return &row;
    return nullptr;
}

// Registering a name again replaces its earlier factory.
void RegisterVoucherEditor(const QString& AClassName, TVoucherFormFactory AFactory) {
    if (AFactory) Factories().insert(AClassName, std::move(AFactory));
    else Factories().remove(AClassName);
}

bool HasVoucherFactory(const QString& AClassName) { return Factories().contains(AClassName); }

// The user's right is not looked at here, so a true answer can still be followed by a refusal in
// OpenVoucherForm.
bool HasVoucherEditor(TVoucherType AType) {
    const TVoucherClassRow* row = VoucherClassFor(AType, bmultwpinvoucher, bmultbatch);
    return row && HasVoucherFactory(QString::fromLatin1(row->ClassName));
}

TBaseVoucherForm* OpenVoucherForm(TVoucherType AVoucherType, CMD ACMD, const QString& AVoucherNO, bool AReuse) {
    // The switches are read at every call: a style change takes effect for the next editor.
    const TVoucherClassRow* row = VoucherClassFor(AVoucherType, bmultwpinvoucher, bmultbatch);
    // Tested before the right, so a kind that cannot open brings up no message about rights.
    if (!row || !HasVoucherFactory(QString::fromLatin1(row->ClassName))) return nullptr;
    // The row holds a pointer to a member of RecUSER, which picks the right's field out of the
    // current user; zero means refused.
    if (!CheckRight(CurrentUser.*(row->Right) != 0)) return nullptr;
    return ShowVoucherForm(*row, ACMD, AVoucherNO, AReuse);
}

TBaseVoucherForm* ShowVoucherForm(const TVoucherClassRow& AClass, CMD ACMD, const QString& AVoucherNO, bool AReuse) {
    const QString className = QString::fromLatin1(AClass.ClassName);
    // Only a visible form of exactly this class counts, not one of a derived class. On reuse the
    // command and the number are ignored.
    if (AReuse) {
        // The found editor stays on what it shows, in its edit state.
        for (QWidget* w : OpenForms())
            if (w && className == QLatin1String(w->metaObject()->className()) && w->isVisible()) {
                BringToFront(w);
                return qobject_cast<TBaseVoucherForm*>(w);
            }
    }
    const TVoucherFormFactory factory = Factories().value(className);
    if (!factory) return nullptr;
    // An error while the editor is created reaches the caller.
    QPointer<TBaseVoucherForm> form = factory(ACMD, AVoucherNO);
    // The form is held in a QPointer, which turns null if the form is destroyed while it
    // initialises or while the error message is up.
    if (!form) return nullptr;
    try {
        // Set before the form is shown, so code that runs on showing already finds it.
        form->FOpenedByOpener = true;
        if (TMainFormLink* link = MainFormLink()) link->AddMDIChild(form);
        else form->show();
        form->InitVoucher();
    } catch (const std::exception& e) {
        const QString text = FailureText(e);
        // Logged before the message box, so the record does not wait for the operator to close it.
        WriteLog(text);
        tarvik::ui::MessageBox(nullptr, text, GetLangString(QStringLiteral("MTInformation")),
                               tarvik::ui::TMsgIcon::Error);
        if (form) form->Discard();
        return nullptr;
    }
    return form.data();
}

QString VoucherActionName(TVoucherType AType) {
    switch (AType) {
    case vtCGSQD: return QStringLiteral("cgsqd");
    case vtCGDHD: return QStringLiteral("cgdhd");
    case vtCGRKD: return QStringLiteral("cgrkd");
    case vtSCDHD: return QStringLiteral("scdhd");
    case vtSCPGD: return QStringLiteral("scpgd");
    case vtRKD: return QStringLiteral("rkd");
    case vtCKSQD: return QStringLiteral("cksqd");
    case vtCKD: return QStringLiteral("ckd");
    case vtQUOTATION: return QStringLiteral("quotation");
    case vtXSDHD: return QStringLiteral("xsdhd");
    case vtXSCKD: return QStringLiteral("xsckd");
    case vtDHD: return QStringLiteral("dhd");
    default: return QString();
    }
}

// Holds the same twelve kinds as the switch in VoucherActionName; a new kind has to be added to
// both.
const std::vector<TVoucherType>& VoucherActionTypes() {
    static const std::vector<TVoucherType> types = {vtCGSQD, vtCGDHD, vtCGRKD, vtSCDHD, vtSCPGD, vtRKD,
                                                    vtCKSQD, vtCKD,   vtQUOTATION, vtXSDHD, vtXSCKD, vtDHD};
    return types;
}
