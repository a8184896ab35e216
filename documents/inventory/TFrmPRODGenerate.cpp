// What a stored production order generates: material documents from its material preview, a
// sub-order per production department from the net requirement of its self-made
// sub-assemblies, and job assignments from its lines grouped by the operator's rule. Each works
// on the order as last loaded or saved (scdhd), never on unsaved grid contents, and writes only
// into the editors the document opener answered.

#include "documents/inventory/TFrmPROD.h"

#include "datamodule/BOMTree.h"
#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "documents/framework/VoucherOpener.h"
#include "documents/inventory/MaterialPlanning.h"
#include "documents/inventory/StockColumns.h"
#include "documents/inventory/TFrmJASplitBy.h"
#include "documents/inventory/TFrmMOSPLIT.h"
#include "documents/inventory/TFrmScpgd.h"
#include "foundation/common/THashMap.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/language/Language.h"
#include "posting/forms/TFrmMOBOM.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// The items of the split rule: the order grid's column whose title names the item, and the
// order line's text that enters the key.
struct TSplitItem {
    int Col;
    QString (*Text)(const RecPROD&);
};

const TSplitItem kSplitItems[] = {
    {scdcol::StartDate, [](const RecPROD& l) { return l.StartDate; }},
    {rkdcol::PartNumber, [](const RecPROD& l) { return l.PartNumber; }},
    {rkdcol::PartNumber + 1, [](const RecPROD& l) { return l.Name; }},
    {rkdcol::PartNumber + 2, [](const RecPROD& l) { return l.Specification; }},
    {rkdcol::PartNumber + 3, [](const RecPROD& l) { return l.description1; }},
    {rkdcol::PartNumber + 4, [](const RecPROD& l) { return l.description2; }},
    {rkdcol::PartNumber + 5, [](const RecPROD& l) { return l.description3; }},
    {rkdcol::PartNumber + 6, [](const RecPROD& l) { return BOMNumberText(l.CSize); }},
    {rkdcol::PartNumber + 7, [](const RecPROD& l) { return BOMNumberText(l.BSize); }},
    {rkdcol::PartNumber + 8, [](const RecPROD& l) { return BOMNumberText(l.GrossWeight); }},
    {rkdcol::PartNumber + 9, [](const RecPROD& l) { return BOMNumberText(l.NetWeight); }},
    {rkdcol::PartNumber + 10, [](const RecPROD& l) { return l.producingarea; }},
};

} // namespace

// --- material planning

void TFrmPROD::Action_MRPExecute() { PopupMaterialPlanningMenu(FMRP, btnMRP); }

void TFrmPROD::Action_MRP2Update() {
    const QString posted = LbKADate->text();
    UpdateMaterialPlanningMenu(FMRP, nowStatus == TEditStatus::desBrow && !posted.isEmpty() &&
                                         posted != GetLangString(QStringLiteral("notka")) &&
                                         sgTotal->GetFloatValue(scdcol::RemainingQuantity, 0) > 0);
}

void TFrmPROD::Action_MRP3Update() { Action_MRP2Update(); }

void TFrmPROD::GenerateFromMaterialPreview(TVoucherType AVoucherType) {
    TFrmMOBOM preview(*DM, this);
    preview.ShowMOBOM(Records.scdhd, static_cast<quint8>(AVoucherType));
    if (preview.exec() != QDialog::Accepted) return;
    WriteMaterialPreviewLines(*preview.sgBOM, AVoucherType, EdtDjbh->text().trimmed());
}

// --- sub-orders

void TFrmPROD::GenerateSubOrders() {
    TFrmMOSPLIT dialog(*DM, this);
    dialog.ShowMOBOM(Records.scdhd);
    if (dialog.exec() != QDialog::Accepted) return;
    TImpStringgrid* grid = dialog.sgBOM;
    // The departments in the order of their first row; a code that names no department is
    // no department.
    QStringList codes;
    QHash<int, QString> codeOf;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        const QString code = dialog.DepartmentCode(r);
        if (code.isEmpty() || GetDept(*DM, code).DepartmentNO.isEmpty()) continue;
        codeOf.insert(r, code);
        if (!codes.contains(code)) codes << code;
    }
    const QString parent = GetVoucherNO();
    for (const QString& code : codes) {
        const QPointer<TBaseVoucherForm> opened = OpenVoucherForm(vtSCDHD, CMD::cmdADD, QString(), false);
        auto* order = qobject_cast<TFrmPROD*>(opened.data());
        if (!order) return;
        order->edtDept->setText(GetDeptTitl(*DM, code));
        order->edtPDjbh->setText(parent);
        {
            const TDrivenLinesBatch batch(order);
            for (int r = grid->FixedRows(); r < grid->RowCount() && opened; ++r)
                if (codeOf.value(r) == code)
                    order->DriveNewLine({{rkdcol::PartNumber, grid->Cells(mosplitcol::PartNumber, r).trimmed()},
                                         {rkdcol::Quantity, FormatQty(grid->GetFloatValue(mosplitcol::Net, r))}});
        }
        // A refused save shows its message and leaves the sub-order open; the others follow.
        if (opened) ClickButton(order->ToolBtnSave);
    }
}

// --- job-assignment split

void TFrmPROD::Action_JASplitExecute() {
    if (nowStatus != TEditStatus::desBrow) return;
    QStringList lineKeys, keys;
    {
        TFrmJASplitBy dialog(this);
        for (const TSplitItem& item : kSplitItems)
            dialog.AddItem(sgVoucherDetail->Columns()->Items(item.Col)->Title()->Caption(),
                           &item == &kSplitItems[0]);
        if (dialog.exec() != QDialog::Accepted) return;
        THashMap map(256);
        for (const RecPROD& line : Records.scdhd.SCDHDS) {
            QString key;
            for (int i = 0; i < dialog.Count(); ++i)
                if (dialog.Checked(i)) key += kSplitItems[i].Text(line);
            lineKeys << key;
            if (!map.ContainsKey(key)) map.Put(key, QVariant());
        }
        // The map's order: buckets ascending, the key put last first within a bucket.
        keys = map.KeySet();
    }
    const QString dept = edtDept->text(), type = edtsclx->text();
    const QString no = Records.scdhd.SCDHDHZ.VoucherNo;
    const std::vector<RecPROD> lines = Records.scdhd.SCDHDS;
    for (const QString& key : keys) {
        const QPointer<TBaseVoucherForm> opened = OpenVoucherForm(vtSCPGD, CMD::cmdADD, QString(), false);
        auto* job = qobject_cast<TFrmScpgd*>(opened.data());
        if (!job) return;
        job->edtDept->setText(dept);
        job->edtsclx->setText(type);
        TImpStringgrid* g = job->sgVoucherDetail;
        for (std::size_t i = 0; i < lines.size() && opened; ++i) {
            if (lineKeys[static_cast<int>(i)] != key) continue;
            const RecPROD& line = lines[i];
            // The full quantity of the order line, not what remains of it.
            const int row = job->DriveNewLine({{rkdcol::PartNumber, line.PartNumber},
                                               {rkdcol::Quantity, FormatQty(line.Quantity)},
                                               {rkdcol::UnitPrice, FormatPrice(line.UnitPrice)}});
            if (!opened) break;
            g->SetCells(pgdcol::StartDate, row, line.StartDate);
            // The order line's due date is the job line's end date.
            g->SetCells(pgdcol::EndDate, row, line.TimeLimit);
            g->SetCells(pgdcol::MO, row, no);
            g->SetCells(pgdcol::MO_NO, row, QString::number(line.No));
        }
        if (opened) ClickButton(job->ToolBtnSave);
    }
}
