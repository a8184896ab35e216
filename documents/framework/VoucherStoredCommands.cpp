// The document commands of the base editor that act on the stored document: delete, post,
// reversal (its first steps), invoice, memo, close order, attachments, the line exchange and
// the interface settings.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherKinds.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TfrmAttachment_Voucher.h"
#include "documents/framework/VoucherGLDesc.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/RegionalFormat.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/StoredTextWidths.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/forms/InputQueryEx.h"
#include "foundation/forms/TFrmColumnProperty.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "posting/Posting.h"
#include "posting/PostingLookups.h"
#include "posting/PostingText.h"
#include "posting/forms/WindowPostingContext.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// "yyyy/MM" with the system's date separator in place of the slash.
QString PeriodText(const QDate& ADate) {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("[^A-Za-z]")).match(format);
    const QString separator = m.hasMatch() ? m.captured(0) : QStringLiteral("/");
    return ADate.toString(QStringLiteral("yyyy")) + separator + ADate.toString(QStringLiteral("MM"));
}

} // namespace

TCommandResult TBaseVoucherForm::Action_DelExecute() {
    if (CurrentUser.NoDelVoucher) {
        MessageBox(this, LangText("NoRightPlsContactAdmin"), LangText("MTInformation"), TMsgIcon::Information);
        return TCommandResult::Aborted;
    }
    if (MessageBox(this, LangText("SureDelete"), LangText("MTInformation"), TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return TCommandResult::Aborted;
    const QString no = GetVoucherNO();
    QString error;
    if (!Storage().DeleteVoucher(nowVoucherType, no, QString(), false, error)) {
        MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    // Deleted, though its commit's answer was lost: the operator reads that it is deleted.
    if (const QString notice = Storage().TakeNotice(); !notice.isEmpty())
        MessageBox(this, notice, LangText("MTInformation"), TMsgIcon::Information);
    UpdateActions();
    if (Action_Prior->isEnabled()) {
        ClickButton(ToolBtnPrior);
    } else {
        // The first document was deleted: the one that took its place is shown.
        LoadVoucher(QString());
    }
    if (GetVoucherNO() == no) {
        // Nothing is left of the kind: the screen no longer shows the deleted document.
        Records = TVoucherRecords();
        FVchrFetched = false;
        ShowVoucher();
        ShowAttachmentCount();
        SetTitleColor();
    }
    UpdateActions();
    return TCommandResult::Done;
}

TCommandResult TBaseVoucherForm::Action_KeepAccountExecute() {
    if (nowStatus != TEditStatus::desBrow) {
        MessageBox(this, LangText("xbczjz"), LangText("MTInformation"), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    if (VoucherKindIn(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtXSCKD, vtDHD})) {
        // A document that is posted already (here or at another workstation) is refused before
        // the operator is asked into which period to post it; the posting checks it again.
        QString error;
        const std::optional<QVariant> posted =
            DM->CheckedFieldValue(GetVoucherHzTable(nowVoucherType), QStringLiteral("KeepingAccountDate"),
                                  QStringLiteral("VoucherNO=\"%1\"").arg(EscapeSQLStr(GetVoucherNO())), error);
        if (!posted || !posted->isNull()) {
            MessageBox(this, posted ? VoucherMsg(GetVoucherNO(), QStringLiteral("VoucherKeepedAccount")) : error,
                       LangText("MTInformation"), TMsgIcon::Warning);
            return TCommandResult::Aborted;
        }
        const QDateTime b = BusinessDateTime;
        const QString when = DateTimeToStr(b, RegionalFormatSettings());
        if (MessageBox(this, FormatLangText(LangText("AskKA"), {when, PeriodText(b.date())}), LangText("MTWarn"),
                       TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return TCommandResult::Aborted;
    }
    const QString no = GetVoucherNO();
    TWindowPostingContext context(DM->Connection(), this);
    TPosting posting(context.Context());
    QString error;
    if (posting.KeepingAccount(nowVoucherType, no, error)) {
        LoadVoucher(no);
        // Posted, though its commit's answer was lost: the operator reads that it is posted.
        if (!error.isEmpty()) MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Information);
        return TCommandResult::Done;
    }
    if (!error.isEmpty()) MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Warning);
    return TCommandResult::Aborted;
}

TCommandResult TBaseVoucherForm::Action_redExecute() {
    // A document kept in lines of several warehouses (batches) is reversed in the editor of
    // that style: the operator switches and starts the reversal again there.
    for (const bool wp : {true, false}) {
        const bool needed = wp ? !bmultwpinvoucher && HasMultipleLocations() : !bmultbatch && HasMultipleLots();
        if (!needed) continue;
        if (MessageBox(this, LangText(wp ? "djysct1" : "djysct2"), LangText("MTInformation"), TMsgIcon::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes) {
            bool& setting = wp ? bmultwpinvoucher : bmultbatch;
            setting = true;
            WriteSwitch(wp ? "bmultwpinvoucher" : "bmultbatch", true);
            ReopenVoucher(CMD::cmdVIEW);
        }
        return TCommandResult::Aborted;
    }
    if (!CheckRight(!CurrentUser.NoOffSet)) return TCommandResult::Aborted;
    const QString no = GetVoucherNO();
    if (posting::IsOffsetVoucherExist(DM->Connection(), nowVoucherType, no)) {
        MessageBox(this, LangText("offsetexists"), LangText("MTInformation"), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    nowStatus = TEditStatus::desAdd;
    SetTitleFontColor(Qt::red);
    LbOpDate->setText(DateTimeToStr(BusinessDateTime, FixedFormatSettings));
    LbOperator->setText(CurrentUser.UserName);
    EdtBZ->setPlainText(no);
    SetNotKA();
    for (QLineEdit* e : {edtInvoiceNO, edtInvoiceDate, edtInvoiceAmount, edtInvoiceType, edtInvoiceMemo}) e->clear();
    EdtDjbh->setText(DM->GetNewDJBH(nowVoucherType, -1));
    GotoFirstCell();
    UpdateActions();
    return TCommandResult::Done;
}

TCommandResult TBaseVoucherForm::Action_InvoiceExecute() {
    double amount = StringToFloatDefSkipping(edtInvoiceAmount->text(), 0);
    const int total = sgTotal->ToColIndex(QStringLiteral("TotalAmount"));
    if (amount == 0 && total >= 0) amount = sgTotal->GetFloatValue(total, 0);
    QString error;
    if (DM->RecordInvoice(nowVoucherType, GetVoucherNO(), edtInvoiceDate->text(), edtInvoiceType->text(),
                          edtInvoiceNO->text(), edtInvoiceMemo->text(), amount, error)) {
        LoadVoucher(GetVoucherNO());
        return TCommandResult::Done;
    }
    if (!error.isEmpty()) MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Warning);
    return TCommandResult::Aborted;
}

void TBaseVoucherForm::ShowVoucherGone(const QString& AVoucherNO) {
    MessageBox(this, FormatLangText(LangText("VoucherNoLongerExists"), {AVoucherNO}), LangText("MTInformation"),
               TMsgIcon::Warning);
}

TCommandResult TBaseVoucherForm::Action_memoExecute() {
    QString memo = EdtBZ->toPlainText();
    if (!InputQueryEx(Action_memo->text(), LangText("inputvouchermemo"), memo, QChar(), true)) return TCommandResult::Aborted;
    if (nowStatus != TEditStatus::desBrow) {
        EdtBZ->setPlainText(memo);
        return TCommandResult::Done;
    }
    // A document deleted meanwhile on another workstation keeps no memo: the update's matched
    // rows tell, and the operator is told instead of seeing a memo that was not stored.
    const QString no = GetVoucherNO();
    QString error;
    if (!DM->ExecSQL(QStringLiteral("update %1 set memo=\"%2\" where voucherno=\"%3\"")
                         .arg(GetVoucherHzTable(nowVoucherType), EscapeSQLStr(memo), EscapeSQLStr(no)),
                     error, false)) {
        MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    if (DM->dmglobal.MatchedRows() == 0) {
        ShowVoucherGone(no);
        return TCommandResult::Aborted;
    }
    EdtBZ->setPlainText(memo);
    return TCommandResult::Done;
}

bool TBaseVoucherForm::IsOrderClosed() const {
    switch (nowVoucherType) {
    case vtCGDHD: return Records.cgdhd.CGDHDHZ.offset == 1;
    case vtXSDHD: return Records.xsdhd.XSDHDHZ.offset == 1;
    case vtCKSQD: return Records.cksqd.CKSQDHZ.offset == 1;
    case vtCGSQD: return Records.cgsqd.CGSQDHZ.offset == 1;
    case vtSCDHD: return Records.scdhd.SCDHDHZ.offset == 1;
    case vtSCPGD: return Records.scpgd.SCPGDHZ.offset == 1;
    default: return false;
    }
}

void TBaseVoucherForm::SetOrderClosed() {
    switch (nowVoucherType) {
    case vtCGDHD: Records.cgdhd.CGDHDHZ.offset = 1; break;
    case vtXSDHD: Records.xsdhd.XSDHDHZ.offset = 1; break;
    case vtCKSQD: Records.cksqd.CKSQDHZ.offset = 1; break;
    case vtCGSQD: Records.cgsqd.CGSQDHZ.offset = 1; break;
    case vtSCDHD: Records.scdhd.SCDHDHZ.offset = 1; break;
    case vtSCPGD: Records.scpgd.SCPGDHZ.offset = 1; break;
    default: break;
    }
}

TCommandResult TBaseVoucherForm::Action_CloseOrderExecute() {
    bool allowed = false;
    switch (nowVoucherType) {
    case vtCGDHD: allowed = CurrentUser.KeepingAccountsOfPOBill; break;
    case vtXSDHD: allowed = CurrentUser.KeepingAccountsOfSOBill; break;
    case vtCKSQD: allowed = CurrentUser.KeepingAccountsOfOutReqBill; break;
    // A purchase requisition is closed under the right that confirms it.
    case vtCGSQD: allowed = CurrentUser.KeepingAccountsOfPRBill; break;
    case vtSCDHD: allowed = CurrentUser.KeepingAccountsOfPRODBill; break;
    case vtSCPGD: allowed = CurrentUser.KeepingAccountsOfJobAssignBill; break;
    default: break;
    }
    TCommandResult result = TCommandResult::Done;
    if (!CheckRight(allowed)) {
        result = TCommandResult::Aborted;
    } else if (!IsOrderClosed()) {
        QString reason = EdtBZ->toPlainText();
        if (InputQueryEx(Action_CloseOrder->toolTip(), LangText("inputcloseorderreason"), reason, QChar(), true) &&
            nowStatus == TEditStatus::desBrow) {
            const QString no = GetVoucherNO();
            QString error;
            // The statement's result and its matched rows decide: a document deleted meanwhile
            // on another workstation is not reported closed.
            if (!DM->ExecSQL(QStringLiteral("update %1 set `offset`=1,memo=\"%2\" where voucherno=\"%3\"")
                                 .arg(GetVoucherHzTable(nowVoucherType), EscapeSQLStr(reason), EscapeSQLStr(no)),
                             error, false)) {
                if (error.isEmpty()) error = LangText("unknownexception");
            } else if (DM->dmglobal.MatchedRows() == 0) {
                error = FormatLangText(LangText("VoucherNoLongerExists"), {no});
            }
            if (!error.isEmpty()) {
                MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Warning);
                result = TCommandResult::Aborted;
            } else {
                SetOrderClosed();
                EdtBZ->setPlainText(reason);
            }
        }
    }
    Action_CloseOrder->setChecked(IsOrderClosed());
    return result;
}

TCommandResult TBaseVoucherForm::Action_AttachmentExecute() {
    if (nowStatus != TEditStatus::desBrow) {
        MessageBox(this, LangText("qxbc"), LangText("MTInformation"), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    const int count = ShowVoucherAttachments(this, nowVoucherType, GetVoucherNO());
    Action_Attachment->setText(FormatLangText(LangText("attach"), {count}));
    return TCommandResult::Done;
}

namespace {

// Gives each line column the width of the lines' table column its text is stored in, read from
// the live schema now (the spare columns "Additional1".. are stored as "Reserved0"..). A failed
// read reaches the caller.
void ReadLineTextWidths(TImpStringgrid& AGrid, TVoucherType AType) {
    const TVoucherGLDesc* desc = VoucherGLDescOf(AType);
    if (!desc || !DM) return;
    const QHash<QString, int> widths =
        DM->GetTextFieldLengths(QString::fromLatin1(desc->LineTable).remove(QLatin1Char('`')));
    static const QRegularExpression spare(QStringLiteral("^additional(\\d+)$"));
    QList<int> byColumn;
    for (int c = 0; c < AGrid.ColCount(); ++c) {
        QString field = AGrid.Columns()->Items(c)->FieldName().toLower();
        if (const QRegularExpressionMatch m = spare.match(field); m.hasMatch())
            field = QStringLiteral("reserved%1").arg(m.captured(1).toInt() - 1);
        byColumn << widths.value(field, 0);
    }
    SetStoredTextWidths(AGrid, byColumn);
}

} // namespace

TCommandResult TBaseVoucherForm::Action_ImportExecute() {
    if (!DataExchange().ImportToGrid) return TCommandResult::Aborted;
    if (nowStatus == TEditStatus::desBrow) {
        ClickButton(ToolBtnNew);
        if (nowStatus == TEditStatus::desBrow) return TCommandResult::Aborted;
    }
    // A text longer than its stored column is refused by the import, naming row and column,
    // instead of failing the save later or being cut.
    ReadLineTextWidths(*sgVoucherDetail, nowVoucherType);
    DataExchange().ImportToGrid(sgVoucherDetail);
    CalcTotals();
    RenumberRows();
    return TCommandResult::Done;
}

TCommandResult TBaseVoucherForm::Action_OutportExecute() {
    if (!DataExchange().ExportGridsToFile) return TCommandResult::Aborted;
    DataExchange().ExportGridsToFile({sgVoucherDetail}, nullptr);
    return TCommandResult::Done;
}

void TBaseVoucherForm::sbtnColumnPropertyClick() { ShowColumnPropertyDialog(sgVoucherDetail, PanelHead); }
