#include "documents/inventory/MaterialPlanning.h"

#include "datamodule/DM.h"
#include "datamodule/DMValidators.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherActions.h"
#include "documents/framework/VoucherOpener.h"
#include "foundation/controls/TImpColumn.h"
#include "foundation/controls/TImpStringgrid.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

// The preview's columns read.
constexpr int kPartCol = 1, kNeededCol = 8, kIssuedCol = 10;

// The goods of the part name a production department (the goods cache, read on a miss).
bool HasProductionDepartment(const QString& APartNumber) {
    RecWZ goods;
    return DM && IsValidPartNumber(*DM, APartNumber, goods) && !goods.ProdDept.trimmed().isEmpty();
}

} // namespace

TMaterialPlanningMenu CreateMaterialPlanningMenu(TBaseVoucherForm* AForm, std::function<void(TVoucherType)> AGenerate) {
    TMaterialPlanningMenu m;
    m.PopupMenuMRP = new QMenu(AForm);
    m.PopupMenuMRP->setObjectName(QStringLiteral("PopupMenuMRP"));
    m.Action_MRP1 = NewVoucherAction(AForm, "Action_MRP1", QStringLiteral("生成领料申请单"));
    m.Action_MRP2 = NewVoucherAction(AForm, "Action_MRP2", QStringLiteral("生成领料出库单"));
    m.Action_MRP3 = NewVoucherAction(AForm, "Action_MRP3", QStringLiteral("生成采购申请单"));
    const std::pair<QAction*, TVoucherType> items[] = {
        {m.Action_MRP1, vtCKSQD}, {m.Action_MRP2, vtCKD}, {m.Action_MRP3, vtCGSQD}};
    for (const auto& [action, type] : items) {
        m.PopupMenuMRP->addAction(action);
        action->setEnabled(false);
        QObject::connect(action, &QAction::triggered, AForm, [AGenerate, type = type] { AGenerate(type); });
    }
    return m;
}

void UpdateMaterialPlanningMenu(const TMaterialPlanningMenu& AMenu, bool AEnabled) {
    AMenu.Action_MRP1->setEnabled(AEnabled);
    AMenu.Action_MRP2->setEnabled(AEnabled);
    AMenu.Action_MRP3->setEnabled(AEnabled);
    AMenu.Action_MRP3->setVisible(HasVoucherEditor(vtCGSQD));
}

void PopupMaterialPlanningMenu(const TMaterialPlanningMenu& AMenu, QToolButton* AButton) {
    AMenu.Action_MRP3->setVisible(HasVoucherEditor(vtCGSQD));
    AMenu.PopupMenuMRP->popup(AButton->mapToGlobal(QPoint(0, AButton->height())));
}

void WriteMaterialPreviewLines(const TImpStringgrid& ABOM, TVoucherType AVoucherType, const QString& AOrderNO) {
    // Only the editor the opener opened receives lines; none opened (no right, no editor): stop.
    const QPointer<TBaseVoucherForm> target = OpenVoucherForm(AVoucherType, CMD::cmdADD, QString(), false);
    if (!target) return;
    TImpStringgrid* g = target->sgVoucherDetail;
    const int partCol = g->ToColIndex(QStringLiteral("PartNumber"));
    const int qtyCol = g->ToColIndex(QStringLiteral("Quantity"));
    if (partCol < 0 || qtyCol < 0) return;
    const bool issue = AVoucherType == vtCKD || AVoucherType == vtCKSQD;
    const int orderCol = issue ? g->ToColIndex(QStringLiteral("OUTMONO")) : -1;
    if (orderCol >= 0) g->SetColWidths(orderCol, 100);
    const TDrivenLinesBatch batch(target);
    for (int r = ABOM.FixedRows(); r < ABOM.RowCount() && target; ++r) {
        const QString part = ABOM.Cells(kPartCol, r).trimmed();
        if (part.isEmpty()) continue;
        if (AVoucherType == vtCGSQD && !HasProductionDepartment(part)) continue;
        // Needed less issued, as it stands: a part issued in full or beyond gives 0 or less.
        const double qty = ABOM.GetFloatValue(kNeededCol, r) - ABOM.GetFloatValue(kIssuedCol, r);
        // The order number goes in after the goods: a line made for an order keeps its goods,
        // so the part number could no longer be entered behind it.
        const int row = target->DriveNewLine({{partCol, part}, {qtyCol, TBaseVoucherForm::FormatQty(qty)}});
        if (target && orderCol >= 0) g->SetCells(orderCol, row, AOrderNO);
    }
}
