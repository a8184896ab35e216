// Printing, previewing and designing a document through its template: the template chosen in
// the report menu, the guards before a print (right, posting, reprint) and the print date
// stamped after it, and the navigation of the three user data sets.

#include "documents/framework/VoucherPrinting.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "datamodule/RecUSER.h"
#include "documents/framework/ReportFields.h"
#include "documents/framework/ReportMenu.h"
#include "documents/framework/ReportScriptFunctions.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherKinds.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/CheckRight.h"
#include "foundation/language/Language.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using tarvik::report::Report;
using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

// --- records ---------------------------------------------------------------------------------

void TLabelRecords::Build(const std::vector<std::pair<int, double>>& ARows) {
    // FRuns keeps running totals, not quantities: rows 1, 2 and 3 with 2.5, 0 and 4 become (1, 3)
    // and (3, 7). The totals rise strictly from entry to entry, and RowAt's binary search depends
    // on that order.
    FRuns.clear();
    int total = 0;
    for (const auto& [row, qty] : ARows) {
        // The negated test drops a NaN quantity together with zero and negative ones. A dropped
        // line gets no entry at all, so no two entries share a total.
        if (!(qty > 0)) continue;
        total += static_cast<int>(std::ceil(qty));
        FRuns.emplace_back(row, total);
    }
}

void TLabelRecords::Clear() { FRuns.clear(); }

int TLabelRecords::RowAt(int AIndex) const {
    // Finds the first entry whose total is greater than the index. With (1, 3) and (3, 7), labels
    // 0 to 2 fall on row 1, labels 3 to 6 on row 3, and label 7 is past the end.
    const auto it = std::upper_bound(FRuns.begin(), FRuns.end(), AIndex,
                                     [](int index, const std::pair<int, int>& run) { return index < run.second; });
    // A negative index would otherwise land on the first entry, so it is tested separately.
    // Callers must expect -1 for a label that does not exist.
    return AIndex < 0 || it == FRuns.end() ? -1 : it->first;
}

// An index outside the list leaves fRow where it was, so stepping past the last batch keeps the
// line of that last batch.
void TBatchCursor::Follow(int& fRow) const {
    if (Index >= 0 && Index < static_cast<int>(FBatchs.size())) fRow = FBatchs[Index].Idx;
}

void TBatchCursor::First(int& fRow) {
    Index = 0;
    Follow(fRow);
}

void TBatchCursor::Next(int& fRow) {
    ++Index;
    Follow(fRow);
}

void TBatchCursor::Prior(int& fRow) {
    // Index may reach -1 here; Current() then answers null and Follow leaves the row alone.
    --Index;
    Follow(fRow);
}

// --- the editor's print ------------------------------------------------------------------------

namespace {

// The kinds listed must match the cases of AllBatchsOf, which yields an empty list for a kind it
// does not handle.
bool HasBatchRecords(TVoucherType AType) { return VoucherKindIn(AType, {vtCKD, vtXSCKD, vtDHD}); }

} // namespace

// The one function object is shared by all forms and handed out by reference, so assigning to it
// replaces the output for every later print.
std::function<void(Report&, QWidget*)>& TBaseVoucherForm::PrintOutput() {
    static std::function<void(Report&, QWidget*)> output = [](Report& AReport, QWidget* AParent) {
        AReport.Print(AParent);
    };
    return output;
}

TVoucherPrint& TBaseVoucherForm::PrintState() {
    // The state is built on first use and kept. The handlers below capture a reference to it, so
    // the object must stay in place as long as its data sets can be called.
    if (FPrint) return *FPrint;
    FPrint = std::make_unique<TVoucherPrint>();
    TVoucherPrint& p = *FPrint;

    p.frxUserDataSet1.OnFirst = [this, &p] {
        p.fRow = p.fLineRow = 1;
        // The Tmp values hold what earlier page footers have already counted. Without this reset a
        // second pass over the lines would subtract the sums of the first pass.
        p.TmpSubTotalQty = p.TmpSubTotalTaxAmount = p.TmpSubTotalNoTaxAmount = 0;
        if (FPartNumberColIndex >= 0) LoadPrintRowGoods(p.fRow);
    };
    p.frxUserDataSet1.OnNext = [this, &p] {
        // fRow is set again from fLineRow, because a walk over the batch band may have moved it to
        // another line in the meantime.
        p.fRow = ++p.fLineRow;
        // The step past the last line also comes through here, and there is no cell to read at
        // that row.
        if (p.fRow < sgVoucherDetail->RowCount() && FPartNumberColIndex >= 0) LoadPrintRowGoods(p.fRow);
    };
    p.frxUserDataSet1.OnPrior = [&p] { p.fRow = --p.fLineRow; };
    // The end is judged by fLineRow, which the batch band does not touch; fRow could be standing
    // on a batch's line.
    p.frxUserDataSet1.OnCheckEOF = [this, &p] { return p.fLineRow >= sgVoucherDetail->RowCount(); };
    p.frxUserDataSet1.OnGetValue = [this](const QString& AName, QVariant& AValue) { frxReport1GetValue(AName, AValue); };

    p.frxUserDataSetByQTY.OnFirst = [this, &p] {
        p.fRowByQTY = 0;
        // Forgetting the last label row forces a fresh goods lookup, since the same grid row may
        // hold another part number by the next run.
        p.FLabelRow = -1;
        std::vector<std::pair<int, double>> rows;
        // Without a quantity column the list stays empty, Count() is 0 and the label band ends at
        // once.
        if (FQtyColIndex >= 0)
            for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r)
                rows.emplace_back(r, sgVoucherDetail->GetFloatValue(FQtyColIndex, r));
        p.fItemArray.Build(rows);
    };
    p.frxUserDataSetByQTY.OnNext = [&p] { ++p.fRowByQTY; };
    p.frxUserDataSetByQTY.OnPrior = [&p] { --p.fRowByQTY; };
    p.frxUserDataSetByQTY.OnCheckEOF = [&p] {
        if (p.fRowByQTY < p.fItemArray.Count()) return false;
        // The list is released at the end of the walk, after which RowAt answers -1 and label
        // fields are left unset. OnFirst builds it again for the next pass.
        p.fItemArray.Clear();
        return true;
    };
    p.frxUserDataSetByQTY.OnGetValue = [this](const QString& AName, QVariant& AValue) {
        frxUserDataSetByQTYGetValue(AName, AValue);
    };

    p.frxUserDataSetByBatchs.OnFirst = [this, &p] {
        if (HasBatchRecords(nowVoucherType)) p.Batchs.First(p.fRow);
    };
    p.frxUserDataSetByBatchs.OnNext = [this, &p] {
        if (HasBatchRecords(nowVoucherType)) p.Batchs.Next(p.fRow);
    };
    p.frxUserDataSetByBatchs.OnPrior = [this, &p] {
        if (HasBatchRecords(nowVoucherType)) p.Batchs.Prior(p.fRow);
    };
    // For a kind without batches this is true from the start, so the band has no records and the
    // stepping handlers above have nothing to do.
    p.frxUserDataSetByBatchs.OnCheckEOF = [this, &p] { return !HasBatchRecords(nowVoucherType) || p.Batchs.Eof(); };
    p.frxUserDataSetByBatchs.OnGetValue = [this](const QString& AName, QVariant& AValue) {
        frxUserDataSetByBatchsGetValue(AName, AValue);
    };
    return p;
}

void TBaseVoucherForm::LoadPrintRowGoods(int ARow) {
    TVoucherPrint& p = PrintState();
    // Emptied before the lookup, so that a field the lookup does not fill cannot carry over from
    // the previous line's item.
    p.GoodsInfo = RecWZ();
    IsValidPartNumber(*DM, sgVoucherDetail->Cells(FPartNumberColIndex, ARow).trimmed(), p.GoodsInfo);
    // Must follow the lookup above, which supplies the supplier number.
    p.Supplier_Item = GetSupplier(*DM, p.GoodsInfo.SupplierNO);
}

void TBaseVoucherForm::ClearReportFields() {
    // Tests FPrint itself, as PrintState() would create the whole state just to empty its lists.
    if (!FPrint) return;
    FPrint->frxUserDataSet1.Aliases.clear();
    FPrint->frxUserDataSetByQTY.Aliases.clear();
}

// The number selects the branch in PrintVoucher: 0 prints, 1 previews, 2 designs. The empty file
// name makes it use the template ticked in the menu.
void TBaseVoucherForm::Action_PrintExecute() { PrintVoucher(0, QString()); }
void TBaseVoucherForm::Action_PreviewExecute() { PrintVoucher(1, QString()); }
void TBaseVoucherForm::Action_DesignExecute() { PrintVoucher(2, QString()); }

void TBaseVoucherForm::PrintVoucher(int AMode, const QString& AReportFile) {
    if (!CheckMultBatchStyle(CMD::cmdVIEW) || !CheckMultWPStyle(CMD::cmdVIEW)) return;
    TVoucherPrint& p = PrintState();
    // The head's partners, by the code before " - " in their selectors.
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("edtGfdw")))
        p.Supplier = GetSupplier(*DM, e->text().section(QStringLiteral(" - "), 0, 0));
    // "C01 - Name" gives "C01"; a text without the separator is taken whole. A form without this
    // selector leaves Customer as it was.
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("edtCustomer")))
        p.Customer = GetCustomer(*DM, e->text().section(QStringLiteral(" - "), 0, 0));
    InitUserDataSetFields(*this, p.frxUserDataSet1.Aliases, p.frxUserDataSet1.Fields);
    InitUserDataSetFields(*this, p.frxUserDataSetByQTY.Aliases, p.frxUserDataSetByQTY.Fields);
    if (HasBatchRecords(nowVoucherType))
        InitUserDataSetFields(*this, p.frxUserDataSetByBatchs.Aliases, p.frxUserDataSetByBatchs.Fields);

    // A file handed in takes precedence over the menu. The template manager calls back with the
    // file chosen there, and that second call then goes straight on to the run.
    const QString file = AReportFile.isEmpty() ? ReportMenuTemplateFile(*PopupMenuReport, *this) : AReportFile;
    if (file.isEmpty()) {
        // Nothing ticked: the template manager prints, previews or designs by itself.
        ShowReportSetup(*PopupMenuReport, *this, AMode,
                        [this](int AAction, const QString& AFile) { PrintVoucher(AAction, AFile); });
        // Returns before Tag is set, so the call made by the template manager is not turned away
        // by the guard below.
        return;
    }
    // A call that arrives while a template runs is dropped silently: both runs would share the row
    // positions and subtotals in p.
    if (p.Tag) return;
    p.Tag = true;
    // The guard object resets Tag on an exception too; otherwise one failed run would block
    // printing from this form from then on.
    const auto idle = qScopeGuard([&p] { p.Tag = false; });
    RunVoucherReport(file, [this, AMode](Report& AReport) {
        switch (AMode) {
        case 0:
            // The checks before a print decide before the printer gets the report: a refused
            // print never reaches it. Checked here, the engine does not ask them a second time.
            if (!frxReport1PrintReport()) break;
            AReport.OnPrintReport = nullptr;
            PrintOutput()(AReport, this);
            break;
        // OnPrintReport stays set in this mode, so a print started from the preview still has to
        // pass the checks.
        case 1: AReport.ShowPreview(this); break;
        case 2:
            if (CheckRight(!CurrentUser.NoReportDesign)) AReport.DesignReport(this);
            break;
        default: break;
        }
    });
}

void TBaseVoucherForm::RunVoucherReport(const QString& AFile, const std::function<void(Report&)>& AAction) {
    TVoucherPrint& p = PrintState();
    // The batch records of the document on screen, made afresh for every run: a document saved,
    // copied or reversed after another was loaded prints its own lines, not the other's batches.
    // While a document is entered or edited its lines have drawn no batches yet: one record
    // per line of the grid with its quantity.
    if (HasBatchRecords(nowVoucherType)) {
        if (nowStatus == TEditStatus::desBrow && VoucherNOOf(Records, nowVoucherType) == EdtDjbh->text().trimmed()) {
            // The fixed rows are passed on so that Idx is a grid row: with one fixed row the first
            // line gets Idx 1.
            fAllBaths = AllBatchsOf(Records, nowVoucherType, sgVoucherDetail->FixedRows());
        } else {
            fAllBaths.clear();
            for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
                // A row without a part number gives no record; a grid without that column keeps
                // all its rows.
                if (FPartNumberColIndex >= 0 && sgVoucherDetail->Cells(FPartNumberColIndex, r).trimmed().isEmpty())
                    continue;
                TRecBatch b;
                b.Idx = r;
                b.Quantity = FQtyColIndex >= 0 ? sgVoucherDetail->GetFloatValue(FQtyColIndex, r) : 0;
                fAllBaths.push_back(b);
            }
        }
    }
    // The list is refilled in place because the Batchs cursor holds a reference to it.
    p.PrintedBatchs.clear();
    for (const TRecBatch& b : fAllBaths) {
        // An entry with a lot number is kept without a lookup. One without is dropped when its
        // goods item is found with PickMode 0, so an unknown part number stays in the list.
        if (b.LotNO.trimmed().isEmpty() && FPartNumberColIndex >= 0 && b.Idx < sgVoucherDetail->RowCount()) {
            RecWZ goods;
            const QString part = sgVoucherDetail->Cells(FPartNumberColIndex, b.Idx).trimmed();
            if (DM && IsValidPartNumber(*DM, part, goods) && goods.PickMode == 0) continue;
        }
        p.PrintedBatchs.push_back(b);
    }
    // The report lives only until AAction returns, so an action must finish with it and must not
    // keep the reference.
    Report frxReport1;
    PrepareSystemReport(frxReport1);
    frxReport1.LoadFromFile(AFile);
    frxReport1.AddDataSet(&p.frxUserDataSet1);
    frxReport1.AddDataSet(&p.frxUserDataSetByQTY);
    frxReport1.AddDataSet(&p.frxUserDataSetByBatchs);
    frxReport1.OnGetValue = [this](const QString& AName, QVariant& AValue) { frxReport1GetValue(AName, AValue); };
    frxReport1.OnPrintReport = [this] { return frxReport1PrintReport(); };
    frxReport1.OnAfterPrintReport = [this] { frxReport1AfterPrintReport(); };
    AAction(frxReport1);
}

// Runs the checks in order (right, posting, print date, reprint) and stops at the first refusal.
// PrintVoucher calls it directly, and the report calls it through OnPrintReport.
bool TBaseVoucherForm::frxReport1PrintReport() {
    if (!CheckRight(!CurrentUser.CannotPrint)) return false;
    const QString no = GetVoucherNO();
    if (CurrentUser.PrintAfterKA) {
        bool posted = false;
        try {
            posted = DM->IsVoucherKeepedAccount(nowVoucherType, no);
        } catch (const std::exception& e) {
            // A state that cannot be read prints nothing, and the error says why.
            MessageBox(this, DM->CheckReadFailedText(e), LangText("MTInformation"), TMsgIcon::Warning);
            return false;
        }
        if (!posted) {
            MessageBox(this, LangText("printafterka"), LangText("MTInformation"), TMsgIcon::Information);
            return false;
        }
    }
    // A print date that cannot be read prints nothing: the reprint restriction is never skipped.
    QString error;
    // Two empty results differ here: an empty optional is a failed read with its text in error,
    // while a null value inside it counts as not printed yet.
    const std::optional<QVariant> stored =
        DM->CheckedFieldValue(GetVoucherHzTable(nowVoucherType), QStringLiteral("printdate"),
                              QStringLiteral("voucherno=\"%1\"").arg(EscapeSQLStr(no)), error);
    if (!stored) {
        MessageBox(this, error, LangText("MTInformation"), TMsgIcon::Warning);
        return false;
    }
    QString printed;
    if (!stored->isNull()) {
        const QDateTime dt = stored->toDateTime();
        // A stored value that is no valid date still counts as a print; its raw text is shown
        // instead.
        printed = dt.isValid() ? DateTimeToStr(dt, FixedFormatSettings) : stored->toString();
    }
    // With bReprint off, an earlier print neither blocks this one nor raises a question.
    if (printed.trimmed().isEmpty() || !bReprint) return true;
    if (CurrentUser.NoDuplicatePrint) {
        MessageBox(this, FormatLangText(LangText("NoDuplicatePrint"), {printed}), LangText("MTInformation"),
                   TMsgIcon::Information);
        return false;
    }
    // This platform has no task dialog: the question's message-box form.
    return MessageBox(this, FormatLangText(LangText("askprint"), {printed}), LangText("MTInformation"),
                      TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TBaseVoucherForm::frxReport1AfterPrintReport() {
    // now() is the database's clock, not the workstation's. The date written here is what the next
    // frxReport1PrintReport reads.
    DM->ExecSQL(QStringLiteral("update %1 set printdate=now() where voucherno=\"%2\"")
                    .arg(GetVoucherHzTable(nowVoucherType), EscapeSQLStr(GetVoucherNO())),
                false);
}
