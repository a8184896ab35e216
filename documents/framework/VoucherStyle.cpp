// The document style: the strip of switches along the bottom of every editor, and the checks
// that offer a richer style when a stored document needs one (several warehouses and
// positions, or several batches, while the workstation keeps one per document).

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherKinds.h"

#include "documents/framework/VoucherOpener.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// Some line's pair differs, as exact text, from the first line's (two lines at least).
template <class Line, class Key>
bool AnyDiffers(const std::vector<Line>& ALines, Key AKey) {
    // With no line or a single one there is nothing to compare, and front() on an empty vector
    // would be undefined.
    if (ALines.size() < 2) return false;
    const QString first = AKey(ALines.front());
    // Comparing with the first line is enough: if none differs from it, all are alike. The keys
    // A/1, A/1, B/1 give true at the third line.
    for (const Line& l : ALines)
        if (AKey(l) != first) return true;
    return false;
}

template <class Line>
bool PairsDiffer(const std::vector<Line>& ALines) {
    // The slash keeps the two codes apart: without it warehouse A1 with position 2 and warehouse A
    // with position 12 would both read A12.
    return AnyDiffers(ALines, [](const Line& l) { return l.WarehouseCode + QLatin1Char('/') + l.PositionCode; });
}

template <class Line>
bool LotsDiffer(const std::vector<Line>& ALines) {
    // A blank lot number beside a filled one counts as a difference too.
    return AnyDiffers(ALines, [](const Line& l) { return l.LotNo; });
}

} // namespace

// Stores the switch in the file only; the flag in memory is set by the callers, which here do so
// just before.
void TBaseVoucherForm::WriteSwitch(const char* AKey, bool AValue) {
    IniWriteBool(GetExePath() + QStringLiteral("stock.ini"), QStringLiteral("switch"), QString::fromLatin1(AKey),
                 AValue);
}

// Builds the strip and leaves it hidden. It has to run before PrepareVoucherStyle, which goes
// straight to the panel and its boxes.
void TBaseVoucherForm::CreateStyleStrip() {
    PanelVoucherStyle = new QWidget(this);
    PanelVoucherStyle->setObjectName(QStringLiteral("PanelVoucherStyle"));
    auto* l = new QHBoxLayout(PanelVoucherStyle);
    l->setContentsMargins(8, 2, 8, 2);
    // The boxes wrap onto a second line when the window is narrower than their captions.
    auto* boxes = new TFlowPanel(PanelVoucherStyle);
    boxes->setObjectName(QStringLiteral("FlowVoucherStyle"));
    l->addWidget(boxes, 1);
    const auto box = [this, boxes](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        boxes->AddControl(b);
        return b;
    };
    CheckBoxMultWP = box("CheckBoxMultWP", QStringLiteral("多库房货位"));
    CheckBoxMultBatch = box("CheckBoxMultBatch", QStringLiteral("多批次"));
    CheckBoxDRAt = box("CheckBoxDRAt", QStringLiteral("使用反向折扣"));
    CheckBoxBarCode = box("CheckBoxBarCode", QStringLiteral("条码扫描时自动换行"));
    chkqtyCRLF = box("chkqtyCRLF", QStringLiteral("数量回车后换行"));
    CheckBoxAutoMatchWhse = box("CheckBoxAutoMatchWhse", QStringLiteral("自动匹配库房货位"));
    chkAutoNewVoucher = box("chkAutoNewVoucher", QStringLiteral("自动开始新单"));
    CheckBoxCopyVoucherTitle = box("CheckBoxCopyVoucherTitle", QStringLiteral("新单时自动复制上一张单据的头"));
    CheckBoxAutoCompletePartNumber = box("CheckBoxAutoCompletePartNumber", QStringLiteral("物品自动完成"));
    btnUpdVoucherStyle = new QToolButton(PanelVoucherStyle);
    btnUpdVoucherStyle->setObjectName(QStringLiteral("btnUpdVoucherStyle"));
    btnUpdVoucherStyle->setText(QStringLiteral("x"));
    btnUpdVoucherStyle->setAutoRaise(true);
    btnUpdVoucherStyle->setFocusPolicy(Qt::NoFocus);
    l->addWidget(btnUpdVoucherStyle, 0, Qt::AlignTop);
    PanelVoucherStyle->hide();

    // The signal is clicked, not toggled, so the setChecked calls in PrepareVoucherStyle neither
    // write stock.ini nor ask anything. The setting is captured by reference, so a click changes
    // the flag itself; reopen marks the switches that offer to open the document again.
    const auto bind = [this](QCheckBox* b, bool& setting, const char* key, bool reopen) {
        connect(b, &QCheckBox::clicked, this, [this, b, &setting, key, reopen] {
            StyleBoxClicked(b, setting, key, reopen);
        });
    };
    bind(CheckBoxMultWP, bmultwpinvoucher, "bmultwpinvoucher", true);
    bind(CheckBoxMultBatch, bmultbatch, "bmultbatch", true);
    bind(CheckBoxDRAt, bdrat, "bdrat", true);
    bind(CheckBoxBarCode, bbarcode, "bbarcode", false);
    bind(chkqtyCRLF, bqtyCRLF, "bqtyCRLF", false);
    bind(CheckBoxAutoMatchWhse, bAutoMatchWhse, "bAutoMatchWhse", false);
    bind(chkAutoNewVoucher, bAutoNewVoucher, "bAutoNewVoucher", false);
    bind(CheckBoxCopyVoucherTitle, bCopyVoucherTitle, "bCopyVoucherTitle", false);
    bind(CheckBoxAutoCompletePartNumber, bAutoCompletePartNumber, "bAutoCompletePartNumber", false);
    // The strip is closed for this window; the setting stays.
    connect(btnUpdVoucherStyle, &QToolButton::clicked, PanelVoucherStyle, &QWidget::hide);
}

// Needs nowVoucherType and the column indexes to be set already. Running it again brings back a
// strip closed with the x button, as long as the setting is on.
void TBaseVoucherForm::PrepareVoucherStyle() {
    if (!bShowUpdVoucherStylePanel) {
        PanelVoucherStyle->hide();
        return;
    }
    PanelVoucherStyle->show();
    const bool stock = VoucherKindIn(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtXSCKD, vtDHD});
    CheckBoxMultWP->setVisible(stock);
    CheckBoxMultBatch->setVisible(VoucherKindIn(nowVoucherType, {vtCGRKD, vtRKD}));
    // A click on CheckBoxMultWP changes bmultwpinvoucher at once, but this box follows bIsMultiWP,
    // which the click leaves alone.
    CheckBoxAutoMatchWhse->setVisible(stock && bIsMultiWP);
    CheckBoxMultWP->setChecked(bmultwpinvoucher);
    CheckBoxMultBatch->setChecked(bmultbatch);
    CheckBoxAutoMatchWhse->setChecked(bAutoMatchWhse);
    // From here on, a column index below 0 hides the box that depends on that column.
    CheckBoxDRAt->setVisible(FDRColIndex >= 0);
    CheckBoxDRAt->setChecked(bdrat);
    CheckBoxBarCode->setVisible(FPartNumberColIndex >= 0);
    CheckBoxBarCode->setChecked(bbarcode);
    CheckBoxAutoCompletePartNumber->setVisible(FPartNumberColIndex >= 0);
    CheckBoxAutoCompletePartNumber->setChecked(bAutoCompletePartNumber);
    chkqtyCRLF->setVisible(FQtyColIndex >= 0);
    chkqtyCRLF->setChecked(bqtyCRLF);
    chkAutoNewVoucher->setChecked(bAutoNewVoucher);
    CheckBoxCopyVoucherTitle->setChecked(bCopyVoucherTitle);
    SizeStyleBoxes();
}

// Each box is as wide as its caption and a margin for the tick, also after a language change.
void TBaseVoucherForm::SizeStyleBoxes() {
    // findChildren searches the whole tree below the panel, so it reaches the boxes although they
    // sit inside the flow panel.
    for (QCheckBox* b : PanelVoucherStyle->findChildren<QCheckBox*>())
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 40);
}

void TBaseVoucherForm::StyleBoxClicked(QCheckBox* ABox, bool& ASetting, const char* AKey, bool AAskReopen) {
    const bool state = ABox->isChecked();
    if (state == ASetting) return;
    // Flag and file change before the question, so answering No keeps the new setting and merely
    // leaves the open window as it is.
    ASetting = state;
    WriteSwitch(AKey, state);
    if (!AAskReopen) return;
    if (MessageBox(this, LangText("SureUpdateVoucherStyle"), LangText("MTInformation"), TMsgIcon::Question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        ReopenVoucher(CMD::cmdVIEW);
}

void TBaseVoucherForm::ReopenVoucher(CMD ACMD) {
    // Type and number are copied before close(), so the reopening does not depend on members of a
    // form that may be gone by then.
    const TVoucherType type = nowVoucherType;
    const QString no = GetVoucherNO();
    // The close query asks as on any closing; the document opens again all the same.
    close();
    OpenVoucherForm(type, ACMD, no, false);
}

// Judges the lines held in Records, not the text in the grid. A document type without a case has
// no line places to compare and gives false.
bool TBaseVoucherForm::HasMultipleLocations() const {
    switch (nowVoucherType) {
    case vtCGRKD: return PairsDiffer(Records.cgrkd.CGRKDS);
    case vtRKD: return PairsDiffer(Records.rkd.RKDS);
    case vtCKD: return PairsDiffer(Records.ckd.CKDS);
    case vtXSCKD: return PairsDiffer(Records.xsckd.XSDS);
    // Sources are compared with sources and targets with targets. Two lines from A/1 to B/1 give
    // false although source and target differ; lines from A/1 to B/1 and from A/1 to B/2 give
    // true.
    case vtDHD: {
        const auto& lines = Records.dhd.DHDS;
        return AnyDiffers(lines, [](const RecDHD& l) { return l.SourceWarehouse + QLatin1Char('/') + l.SourcePosition; }) ||
               AnyDiffers(lines, [](const RecDHD& l) { return l.TargetWarehouse + QLatin1Char('/') + l.TargetPosition; });
    }
    default: return false;
    }
}

bool TBaseVoucherForm::HasMultipleLots() const {
    switch (nowVoucherType) {
    case vtCGRKD: return LotsDiffer(Records.cgrkd.CGRKDS);
    case vtRKD: return LotsDiffer(Records.rkd.RKDS);
    default: return false;
    }
}

// True tells the caller to carry on with this form. False means the form was told to close and the
// document was opened again with ACMD, so the caller must stop working with it.
bool TBaseVoucherForm::CheckMultWPStyle(CMD ACMD) {
    // The lines are compared last, only when the type has the style and the switch is still off.
    if (!VoucherKindIn(nowVoucherType, {vtCGRKD, vtRKD, vtCKD, vtXSCKD, vtDHD}) || bmultwpinvoucher || !HasMultipleLocations())
        return true;
    if (MessageBox(this, LangText("djysct1"), LangText("MTInformation"), TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) != QMessageBox::Yes)
        return true;
    // The switch is turned on before reopening, so the document opens with the new style in force.
    // A refusal above stores nothing, and the next check asks again.
    bmultwpinvoucher = true;
    WriteSwitch("bmultwpinvoucher", true);
    ReopenVoucher(ACMD);
    return false;
}

// The same contract as CheckMultWPStyle, for lots. A caller running both checks has to stop at the
// first false, since the form has then already been replaced.
bool TBaseVoucherForm::CheckMultBatchStyle(CMD ACMD) {
    if (!VoucherKindIn(nowVoucherType, {vtCGRKD, vtRKD}) || bmultbatch || !HasMultipleLots()) return true;
    if (MessageBox(this, LangText("djysct2"), LangText("MTInformation"), TMsgIcon::Question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) != QMessageBox::Yes)
        return true;
    bmultbatch = true;
    WriteSwitch("bmultbatch", true);
    ReopenVoucher(ACMD);
    return false;
}
