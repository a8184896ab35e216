// Material planning from a posted job assignment: the title panel's "MRP运算" and what its menu
// generates through the material preview.

#include "documents/inventory/TFrmScpgd.h"

#include "datamodule/DM.h"
#include "documents/framework/VoucherActions.h"
#include "documents/inventory/MaterialPlanning.h"
#include "foundation/language/Language.h"
#include "posting/forms/TFrmMOBOM.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

// The menu comes from the shared helper; the Action_MRP fields and PopupMenuMRP are further
// pointers to the objects held in FMRP, so enabling the items through FMRP also shows on them.
// Both the button's action and the menu choices go through RunCommand.
void TFrmScpgd::CreateTitleButtons() {
    Action_MRP = new QAction(QStringLiteral("MRP运算"), this);
    Action_MRP->setObjectName(QStringLiteral("Action_MRP"));
    Action_MRP->setToolTip(Action_MRP->text());
    Action_MRP->setStatusTip(Action_MRP->text());
    connect(Action_MRP, &QAction::triggered, this, [this] { RunCommand([this] { Action_MRPExecute(); }); });
    FMRP = CreateMaterialPlanningMenu(this, [this](TVoucherType AType) {
        RunCommand([this, AType] { GenerateFromMaterialPreview(AType); });
    });
    Action_MRP1 = FMRP.Action_MRP1;
    Action_MRP2 = FMRP.Action_MRP2;
    Action_MRP3 = FMRP.Action_MRP3;
    PopupMenuMRP = FMRP.PopupMenuMRP;
    btnMRP = NewTitleButton(PanelHelp, "btnMRP", Action_MRP);
}

void TFrmScpgd::UpdateEditorActions() {
    Action_MRP2Update();
    Action_MRP3Update();
}

void TFrmScpgd::Action_MRPExecute() { PopupMaterialPlanningMenu(FMRP, btnMRP); }

// LbKADate doubles as the posted flag: in browse mode an empty label or the "notka" text disables
// the items, and other text enables them. The label must therefore hold that text in the language
// GetLangString currently uses.
void TFrmScpgd::Action_MRP2Update() {
    const QString posted = LbKADate->text();
    UpdateMaterialPlanningMenu(FMRP, nowStatus == TEditStatus::desBrow && !posted.isEmpty() &&
                                         posted != GetLangString(QStringLiteral("notka")));
}

// FMRP is updated as a whole, so the second call in UpdateEditorActions gives the same result as
// the first.
void TFrmScpgd::Action_MRP3Update() { Action_MRP2Update(); }

// The preview lives on the stack: its sgBOM grid is read after exec returns and before the
// function ends. Without acceptance nothing is written, and a job assignment without lines passes
// an empty order number.
void TFrmScpgd::GenerateFromMaterialPreview(TVoucherType AVoucherType) {
    TFrmMOBOM preview(*DM, this);
    preview.ShowMOBOM(Records.scpgd, static_cast<quint8>(AVoucherType));
    if (preview.exec() != QDialog::Accepted) return;
    // Every line is issued for the production order of the job assignment's first line.
    const QString order = Records.scpgd.SCPGDS.empty() ? QString() : Records.scpgd.SCPGDS.front().MO_VoucherNo;
    WriteMaterialPreviewLines(*preview.sgBOM, AVoucherType, order);
}
