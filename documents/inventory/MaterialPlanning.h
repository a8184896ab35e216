#pragma once
// Material planning from a posted production order or job assignment ("MRP运算"): the material
// preview explodes the document's bills of materials, and on OK a new, unsaved out request,
// stock-out or purchase requisition opens in its own editor with one line per listed part and
// the quantity still to issue. The production-order and job-assignment editors carry the same
// button and pop-up menu; the routines here are what they share.

#include "foundation/common/VoucherType.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QToolButton;
class TBaseVoucherForm;
class TImpStringgrid;

// The editor's set: Action_MRP (caption "MRP运算") pops the menu up, whose items are from top to
// bottom Action_MRP1 ("生成领料申请单", 14), Action_MRP2 ("生成领料出库单", 6) and Action_MRP3
// ("生成采购申请单", 21), each calling AGenerate with its document type.
struct TMaterialPlanningMenu {
    QAction* Action_MRP1 = nullptr;
    QAction* Action_MRP2 = nullptr;
    QAction* Action_MRP3 = nullptr;
    QMenu* PopupMenuMRP = nullptr;
};
TMaterialPlanningMenu CreateMaterialPlanningMenu(TBaseVoucherForm* AForm, std::function<void(TVoucherType)> AGenerate);

// The pop-up at the screen position of the button's lower left corner. The purchase
// requisition is offered only while the opener has an editor for it.
void PopupMaterialPlanningMenu(const TMaterialPlanningMenu& AMenu, QToolButton* AButton);

// The enable rule of the three items: AEnabled for all of them (the editors' rules differ);
// the purchase requisition's item shows only while the opener has its editor.
void UpdateMaterialPlanningMenu(const TMaterialPlanningMenu& AMenu, bool AEnabled);

// The preview's rows (part number in column 1, needed in 8, issued in 10) written into a new
// document of the type opened through the opener: the part number and the quantity still to
// issue (needed minus issued, not floored) through the target's line driver, and for the
// stock-out and the out request the production-order number AOrderNO in "OUTMONO" (shown at
// width 100). The purchase requisition takes only parts whose goods name a production
// department. Nothing happens when the opener opens no editor (no right, no editor).
void WriteMaterialPreviewLines(const TImpStringgrid& ABOM, TVoucherType AVoucherType, const QString& AOrderNO);
