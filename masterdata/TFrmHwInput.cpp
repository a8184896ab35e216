/*
 * Edits one row through FEdits, a table of widget and column pairs: the constructor binds the
 * widgets, FormShow loads them, and the OK handler stores them back into the same row after its
 * checks, just before accept. The costing method runs beside that table because item and stored
 * value differ, so two static functions translate between them. The caller must hand over the row
 * with WarehouseCode filled and, for an existing position, set FSavePositionNO, since the
 * duplicate and in-use checks go by it.
 */
#include "masterdata/TFrmHwInput.h"

#include "datamodule/DM.h"
#include "datamodule/RecUSER.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TRadioGroup.h"
#include "foundation/forms/ShowBalloonTip.h"
#include "foundation/language/Language.h"
#include "masterdata/PositionUsage.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using tarvik::data::TDataSetState;

TFrmHwInput::TFrmHwInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSet)
    : TBaseModalInputForm(AOwner), FDataSet(ADataSet) {
    setObjectName(QStringLiteral("FrmHwInput"));
    setWindowTitle(QStringLiteral("货位信息"));
    auto* form = new QFormLayout(PanelClient);
    auto line = [&](const char* name, const char* label, const char* caption) {
        return AddLabeledEdit(PanelClient, form, name, label, caption);
    };
    DBEdit1 = line("DBEdit1", "Label1", "*货位代码");
    DBEdit2 = line("DBEdit2", "Label2", "*货位名称");
    DBEdit3 = line("DBEdit3", "Label3", "位置");
    RadioGroup1 = new TRadioGroup(PanelClient);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setTitle(QStringLiteral("计价方式"));
    RadioGroup1->SetItems({QStringLiteral("先进先出"), QStringLiteral("后进先出"), QStringLiteral("全月一次加权平均"),
                           QStringLiteral("移动加权平均"), QStringLiteral("计划价")});
    form->addRow(RadioGroup1);
    DBCheckBox1 = new QCheckBox(QStringLiteral("冻结"), PanelClient);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setToolTip(QStringLiteral("被冻结的货位将无法发生业务"));
    form->addRow(DBCheckBox1);
    FEdits.Add(DBEdit1, QStringLiteral("PositionCode"));
    FEdits.Add(DBEdit2, QStringLiteral("PositionName"));
    FEdits.Add(DBEdit3, QStringLiteral("Address"));
    FEdits.Add(DBCheckBox1, QStringLiteral("block"));
    FEdits.LimitToColumns(QStringLiteral("hw"));
    connect(DBEdit1, &QLineEdit::editingFinished, this, &TFrmHwInput::DBEdit1Exit);
    // Cuts every connection from the button's click to this form, so that only the handler
    // connected next runs. A slot left over from the base form would run as well, whatever the
    // checks decide.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmHwInput::BitBtn1Click);
    BitBtn1->setEnabled(CurrentUser.WarehouseMaintenance != 0);
    FormCreate();
}

// A value outside 0 to 4 gives -1, no item. A stored 1 still shows the second item, though OK then
// writes it back as 0.
int TFrmHwInput::PriceModeItem(int AValue) { return AValue >= 0 && AValue <= 4 ? AValue : -1; }

// Items 0 and 1 both give 0, so a position saved with the second item opens with the first one
// next time; item 3 gives 3.
int TFrmHwInput::PriceModeValue(int AItem) {
    static const int values[] = {0, 0, 2, 3, 4};
    return AItem >= 0 && AItem <= 4 ? values[AItem] : 0;
}

void TFrmHwInput::FormShow() {
    TBaseModalInputForm::FormShow();
    AppendStateCaption(*this, FDataSet);
    FEdits.Load(FDataSet);
    const tarvik::data::TField* mode = FDataSet.FindField(QStringLiteral("PriceMode"));
    RadioGroup1->SetItemIndex(mode && !mode->IsNull() ? PriceModeItem(int(mode->AsInteger())) : -1);
    // Keeps the item, not the stored value, so that OK compares one item index with another.
    PriceMode = RadioGroup1->ItemIndex();
}

void TFrmHwInput::DBEdit1Exit() { DBEdit1->setText(DBEdit1->text().trimmed()); }

void TFrmHwInput::BitBtn1Click() {
    const auto balloon = InputBalloon;
    const QString code = DBEdit1->text().trimmed();
    if (code.isEmpty()) return balloon(DBEdit1, GetLangString(QStringLiteral("PositionCodeEmpty")));
    const bool isNew = FDataSet.State() == TDataSetState::Insert;
    const QString warehouse = FDataSet.FieldByName(QStringLiteral("WarehouseCode")).AsString();
    // An unchanged code is not counted, because the count would find the row itself: opened as A01
    // and left so, it passes; changed to A02, it is looked up within the same warehouse only.
    if (DM && (isNew || code != FSavePositionNO)) {
        // A count that cannot be read is no answer: the dialog stays open with the error.
        QString error;
        const std::optional<quint32> same = DM->CheckedRecCount(
            QStringLiteral("hw"),
            "WarehouseCode=\"" + EscapeSQLStr(warehouse) + "\" and PositionCode=\"" + EscapeSQLStr(code) + "\"", error);
        if (!same) return balloon(DBEdit1, error);
        if (*same > 0) return balloon(DBEdit1, FormatLangText(GetLangString(QStringLiteral("WHExists")), {code}));
        // Batches, opening stock and document lines name the position by its code; only the
        // month tables would follow a new one.
        if (!isNew) {
            QString usedIn;
            try {
                // Asks for the old code, the one existing records carry. The answer is a language
                // key, empty when the position is unused.
                usedIn = PositionUsedIn(DM->dmglobal, warehouse, FSavePositionNO);
            } catch (const std::exception& e) {
                return balloon(DBEdit1, DM->ShowDbError(e));
            }
            if (!usedIn.isEmpty())
                return balloon(DBEdit1, FormatLangText(GetLangString(QStringLiteral("PositionInUseNoChange")),
                                                       {GetLangString(usedIn)}));
        }
    }
    if (DBEdit2->text().trimmed().isEmpty())
        return balloon(DBEdit2, GetLangString(QStringLiteral("PositionNameEmpty")));
    // IsMakedBill is asked last, only when an existing position's item has changed. The old item
    // is then selected again, so the next OK can pass.
    if (!isNew && DM && RadioGroup1->ItemIndex() != PriceMode && DM->IsMakedBill()) {
        // The books are open: the stock already costed at this position stays costed by its method.
        tarvik::ui::MessageBox(this, GetLangString(QStringLiteral("PriceModeCannotBeChangedAfterMakedBill")),
                               tarvik::ui::TMsgCaption::Information, tarvik::ui::TMsgIcon::Information);
        RadioGroup1->SetItemIndex(PriceMode);
        return;
    }
    DBEdit1->setText(code);
    FEdits.Store(FDataSet);
    // With no item chosen the stored method stays as it was, be it null or out of range.
    if (RadioGroup1->ItemIndex() >= 0)
        FDataSet.FieldByName(QStringLiteral("PriceMode")).SetAsInteger(PriceModeValue(RadioGroup1->ItemIndex()));
    accept();
}
