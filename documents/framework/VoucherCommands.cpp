// The document commands of the base editor that enter and store a document: new, edit, save,
// undo and copy, and the enable rules of the tool bar.

#include "foundation/forms/CellNumbers.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherRecords.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "datamodule/storage/TDMStorage.h"
#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

QString NowText() { return DateTimeToStr(BusinessDateTime, FixedFormatSettings); }

} // namespace

// Clicks a button as the operator would, and only if it is enabled now. The nearest editor around
// the button first brings its actions up to date, since their state could date from before the
// last change of nowStatus or of the labels.
void TBaseVoucherForm::ClickButton(QToolButton* AButton) {
    for (QWidget* w = AButton->parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TBaseVoucherForm*>(w)) {
            form->UpdateActions();
            break;
        }
    // With a default action the action decides; a plain button is judged by its own state.
    if (AButton->defaultAction() ? AButton->defaultAction()->isEnabled() : AButton->isEnabled()) AButton->click();
}

// Derives the command states afresh from nowStatus and the labels, so the commands below call it
// last, once those are set. Save and Undo are enabled while editing, the other commands set here
// only while browsing.
void TBaseVoucherForm::UpdateActions() {
    const bool browsing = nowStatus == TEditStatus::desBrow;
    const bool editing = !browsing;
    // Under EditSelf an operator changes and deletes only his own documents.
    const bool own = !CurrentUser.EditSelf || LbOperator->text() == CurrentUser.UserName;
    // Read from the label, not from the database: posted means some text other than the current
    // language's "notka" text. An empty label counts as not posted.
    const bool posted = LbKADate->text() != GetLangString(QStringLiteral("notka")) && !LbKADate->text().isEmpty();
    Action_New->setEnabled(browsing);
    Action_Edit->setEnabled(browsing && own);
    Action_Del->setEnabled(browsing && own);
    Action_Save->setEnabled(editing);
    Action_Undo->setEnabled(editing);
    Action_Copy->setEnabled(browsing);
    // A reversal needs a posted document that carries no reversal number yet.
    Action_red->setEnabled(browsing && posted && GetOffsetedVoucherNO().isEmpty());
    Action_CloseOrder->setEnabled(browsing && posted);
    Action_Find->setEnabled(browsing);
    Action_Print->setEnabled(browsing);
    Action_Preview->setEnabled(browsing);
    Action_Design->setEnabled(browsing);
    Action_Invoice->setEnabled(browsing);
    Action_memo->setEnabled(browsing);
    Action_CloseOrder->setChecked(IsOrderClosed());
    UpdateLineActions();
    UpdateEditorActions();
}

// Prepares the editor for a new document: head, foot and grid are reset, then editing is switched
// on and a number fetched. Dates and check boxes are reset even when bCopyVoucherTitle keeps the
// rest of the head.
TCommandResult TBaseVoucherForm::Action_NewExecute() {
    nowStatus = TEditStatus::desAdd;
    for (int i = 0; i < PanelHead->ControlCount(); ++i) {
        QWidget* panel = PanelHead->Controls(i);
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
                d->setDateTime(BusinessDateTime);
                continue;
            }
            if (auto* c = qobject_cast<QCheckBox*>(w)) {
                c->setChecked(false);
                continue;
            }
            if (bCopyVoucherTitle) continue;  // the previous document's head stays
            // findChildren also returns the line edit inside a date editor; clearing it would wipe
            // the date just set, hence the test of the parent.
            if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QDateTimeEdit*>(w->parentWidget()))
                e->clear();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                m->clear();
            else if (auto* cb = qobject_cast<QComboBox*>(w))
                cb->setCurrentIndex(-1);
        }
    }
    for (QLineEdit* e : PanelFoot->findChildren<QLineEdit*>()) e->clear();
    ClearGrid();
    sgVoucherDetail->SetCells(0, sgVoucherDetail->FixedRows(), QStringLiteral("1"));
    SetTitleFontColor(Qt::black);
    SetNotKA();
    LbOpDate->setText(NowText());
    LbOperator->setText(CurrentUser.UserName);
    CalcTotals();
    SetEditing(true);
    SetNavigationEnabled(false);
    Action_Attachment->setText(FormatLangText(GetLangString(QStringLiteral("attach")), {0}));
    HideOptionalColumns();
    EdtDjbh->setText(DM->GetNewDJBH(nowVoucherType, -1));
    EdtDjbh->setFocus();
    UpdateActions();
    return TCommandResult::Done;
}

// The refusals come before nowStatus changes, so a refused edit leaves the editor browsing. An
// editor without a document number turns to New instead, and returns Done whether or not that
// button was enabled.
TCommandResult TBaseVoucherForm::Action_EditExecute() {
    if (!GetOffsetedVoucherNO().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("offsetnotallowedit")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    const QString no = GetVoucherNO();
    if (no.isEmpty()) {
        ClickButton(ToolBtnNew);
        return TCommandResult::Done;
    }
    // The posted test propagates database errors: an error refuses with its text, never
    // reading as "not posted".
    bool posted = true;
    try {
        posted = DM->IsVoucherKeepedAccount(nowVoucherType, no);
    } catch (const std::exception& e) {
        MessageBox(this, DM->ShowDbError(e), GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return TCommandResult::Aborted;
    }
    if (posted) {
        MessageBox(this, GetLangString(QStringLiteral("VoucherCannotBeModify")),
                   GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
        return TCommandResult::Aborted;
    }
    if (CurrentUser.NoEditAfterPrint) {
        // A print date that cannot be read refuses the edit: the restriction is never skipped.
        QString error;
        const std::optional<QVariant> printed =
            DM->CheckedFieldValue(GetVoucherHzTable(nowVoucherType), QStringLiteral("printdate"),
                                  QStringLiteral("voucherno=\"%1\"").arg(EscapeSQLStr(no)), error);
        if (!printed) {
            MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
            return TCommandResult::Aborted;
        }
        QString when;
        if (!printed->isNull()) {
            const QDateTime dt = printed->toDateTime();
            // Text that is no valid date is kept as it stands and still counts as printed; only a
            // null or blank value lets the edit through.
            when = dt.isValid() ? DateTimeToStr(dt, FixedFormatSettings) : printed->toString();
        }
        if (!when.trimmed().isEmpty()) {
            MessageBox(this, FormatLangText(GetLangString(QStringLiteral("NoEditAfterPrint")), {when}),
                       GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
            return TCommandResult::Aborted;
        }
    }
    if (!CheckMultWPStyle(CMD::cmdEDIT) || !CheckMultBatchStyle(CMD::cmdEDIT)) return TCommandResult::Aborted;
    nowStatus = TEditStatus::desEdit;
    SetEditing(true);
    SetNavigationEnabled(false);
    // The blank last row takes further lines; Action_SaveExecute drops blank rows again before
    // storing.
    sgVoucherDetail->AppendRow();
    RenumberRows();
    GotoFirstCell();
    EdtDjbh->setFocus();
    UpdateActions();
    return TCommandResult::Done;
}

// Commits the open cell, checks the number and the lines, drops blank rows, stores through
// SaveVoucher and only then returns to browsing. The Aborted returns leave nowStatus as it was, so
// the operator goes on editing.
TCommandResult TBaseVoucherForm::Action_SaveExecute() {
    // Leaving the grid commits the cell being edited through the grid's exit handler.
    const int exits = FGridExits;
    if (EdtDjbh->isEnabled() && EdtDjbh->isVisible()) EdtDjbh->setFocus();
    // setFocus triggers the exit handler only if the grid had the focus and the number box could
    // take it. An unchanged counter shows that the handler did not run, so it is called here.
    if (exits == FGridExits) sgVoucherDetailExit();
    // A number cell that refused its text keeps it unstored: the operator mends it first.
    if (CellNumberRefused(*sgVoucherDetail)) {
        sgVoucherDetail->setFocus(Qt::OtherFocusReason);
        RefuseCellNumber(*sgVoucherDetail, sgVoucherDetail->Col(), sgVoucherDetail->Row(), OldCellValue);
        return TCommandResult::Aborted;
    }
    if (EdtDjbh->text().trimmed().isEmpty()) {
        ShowBalloonTip(EdtDjbh, GetLangString(QStringLiteral("VoucherNOEmpty")), QStringLiteral("MTInformation"),
                       TBalloonIcon::Info);
        return TCommandResult::Aborted;
    }
    const int fixed = sgVoucherDetail->FixedRows();
    const QVector<int> keyCols = FPartNumberColIndex >= 0 ? QVector<int>{FPartNumberColIndex} : QVector<int>{};
    if (sgVoucherDetail->IsAllRowEmpty(keyCols)) {
        MessageBox(this, GetLangString(QStringLiteral("RowEmpty")), GetLangString(QStringLiteral("MTInformation")),
                   TMsgIcon::Information);
        return TCommandResult::Aborted;
    }
    {
        // Dropping rows moves the cursor; no cell work runs for those moves.
        auto handler = std::move(sgVoucherDetail->OnSelectCell);
        // A handler that was moved from may still hold something, so it is cleared explicitly.
        sgVoucherDetail->OnSelectCell = nullptr;
        if (FPartNumberColIndex >= 0) {
            // From the bottom up, because a deletion shifts the rows below it: with rows 2 and 3
            // blank, deleting 3 moves row 4 to 3, a place already checked.
            for (int r = sgVoucherDetail->RowCount() - 1; r >= fixed; --r)
                if (sgVoucherDetail->Cells(FPartNumberColIndex, r).trimmed().isEmpty()) sgVoucherDetail->DeleteRow(r);
        } else {
            sgVoucherDetail->DeleteEmptyRow({});
        }
        sgVoucherDetail->OnSelectCell = std::move(handler);
        // The handler was off during the deletions, so the remembered cell and its old value are
        // read again here; otherwise they could name a row that has moved or gone.
        iCol = sgVoucherDetail->Col();
        iRow = sgVoucherDetail->Row();
        OldCellValue = sgVoucherDetail->Cells(iCol, iRow);
    }
    CalcTotals();
    RenumberRows();
    // A failed save keeps the editor in its editing state and gives back a blank entry row; the
    // rows dropped above stay dropped.
    if (!SaveVoucher()) {
        sgVoucherDetail->AppendRow();
        RenumberRows();
        return TCommandResult::Aborted;
    }
    // The document kept is the one stored, as a load reads it: the lines' goods texts (name,
    // unit, specification) are not stored with them, and Undo shows the document from it.
    // A read that fails leaves the record as the editor wrote it.
    try {
        // Read into a copy and taken over only on success, because a read that throws midway could
        // leave its target half filled.
        TVoucherRecords stored = Records;
        if (ReadVoucherRecord(Storage(), nowVoucherType, VoucherNOOf(Records, nowVoucherType), 0, stored))
            Records = std::move(stored);
    } catch (const std::exception&) {
    }
    SetEditing(false);
    nowStatus = TEditStatus::desBrow;
    SetNavigationEnabled(true);
    // Stored, though its commit's answer was lost: the operator reads that it is stored.
    if (FStorage) {
        const QString notice = FStorage->TakeNotice();
        if (!notice.isEmpty())
            MessageBox(this, notice, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Information);
    }
    // The memo pick list offers the memos used so far in this window.
    if (FMemoColIndex > 0) {
        TImpColumn* memo = sgVoucherDetail->Columns()->Items(FMemoColIndex);
        QStringList picks = memo->PickList();
        // Only a column that already has a pick list is extended; blank memos and those already
        // present are skipped.
        if (!picks.isEmpty()) {
            for (int r = fixed; r < sgVoucherDetail->RowCount(); ++r) {
                const QString m = sgVoucherDetail->Cells(FMemoColIndex, r).trimmed();
                if (!m.isEmpty() && !picks.contains(m)) picks << m;
            }
            memo->SetPickList(picks);
        }
    }
    // From now on Undo has a stored document to return to, even if this one began as new.
    FVchrFetched = true;
    UpdateActions();
    return TCommandResult::Done;
}

// Drops the changes by showing the kept document again. While FVchrFetched is false there is none
// to show, and the fields are not refilled here.
TCommandResult TBaseVoucherForm::Action_UndoExecute() {
    nowStatus = TEditStatus::desBrow;
    SetEditing(false);
    SetNavigationEnabled(true);
    if (FVchrFetched) {
        ShowVoucher();
        ShowAttachmentCount();
        SetTitleColor();
    }
    UpdateActions();
    return TCommandResult::Done;
}

// Turns the document shown into a new one: the head and lines stay in place, while the number,
// operator, date, posting mark and invoice fields, which belong to the original, are replaced or
// cleared. FVchrFetched is left alone, so Undo can show the original again.
TCommandResult TBaseVoucherForm::Action_CopyExecute() {
    nowStatus = TEditStatus::desAdd;
    SetTitleFontColor(Qt::black);
    SetNotKA();
    LbOpDate->setText(NowText());
    LbOperator->setText(CurrentUser.UserName);
    for (QLineEdit* e : {edtInvoiceNO, edtInvoiceDate, edtInvoiceAmount, edtInvoiceType, edtInvoiceMemo}) e->clear();
    SetEditing(true);
    SetNavigationEnabled(false);
    GotoFirstCell();
    EdtDjbh->setText(DM->GetNewDJBH(nowVoucherType, -1));
    EdtDjbh->setFocus();
    UpdateActions();
    return TCommandResult::Done;
}
