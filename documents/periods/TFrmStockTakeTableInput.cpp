/*
 * Modal entry of one counted stock row: goods, warehouse, position, counted quantity and counted
 * amount. The goods code is looked up first, and the goods' details and unit price are written
 * into the current row of DataSource1, from which the quantity later takes its price to work out
 * the amount. The warehouse choice fills the position list, so a warehouse has to be chosen before
 * a position. BitBtn1Click repeats the lookup, checks the required entries and a possible
 * duplicate, writes quantity and amount a last time and only then accepts. Fields are written
 * while the operator is still typing, and nothing here posts or cancels the row. The chosen
 * warehouse and position are not written into it by this class but stay in the combo boxes.
 */
#include "documents/periods/TFrmStockTakeTableInput.h"

#include "datamodule/DM.h"
#include "datamodule/DMTitles.h"
#include "datamodule/DMValidators.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/Language.h"
#include "masterdata/GoodsRoutines.h"
#include "masterdata/MasterTreeLists.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgCaption;
using tarvik::ui::TMsgIcon;

namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// The text of an edit entered: its number with only the characters of a number kept.
class TNumberEnter : public QObject {
public:
    // Owned by the edit it watches, so the filter lives exactly as long as the edit and needs no
    // delete.
    TNumberEnter(QLineEdit* AEdit, std::function<void()> AEnter) : QObject(AEdit), FEnter(std::move(AEnter)) {
        AEdit->installEventFilter(this);
    }
    // Runs before the edit handles the focus itself, so a selection made on entering by Tab covers
    // the cleaned text. Returning false lets the edit still receive the event.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) FEnter();
        return false;
    }

private:
    std::function<void()> FEnter;
};

} // namespace

TFrmStockTakeTableInput::TFrmStockTakeTableInput(QWidget* AOwner, tarvik::data::TDataSet& ADataSource1)
    : TBaseModalInputForm(AOwner), DataSource1(ADataSource1) {
    setObjectName(QStringLiteral("FrmStockTakeTableInput"));
    setWindowTitle(QStringLiteral("盘点表录入"));
    auto* grid = new QGridLayout(PanelClient);
    EdtPartNumber = AddEdit(PanelClient, "EdtPartNumber", false);
    btnPartNumber = new QPushButton(QStringLiteral("..."), PanelClient);
    btnPartNumber->setObjectName(QStringLiteral("btnPartNumber"));
    // Enter typed in a field must not press this button and open the picker.
    btnPartNumber->setAutoDefault(false);
    // A click leaves the focus in the part number edit, so its editingFinished does not run a
    // lookup on half-typed text before the picker opens.
    btnPartNumber->setFocusPolicy(Qt::NoFocus);
    EdtName = AddEdit(PanelClient, "EdtName", true);
    EdtSpecification = AddEdit(PanelClient, "EdtSpecification", true);
    EdtUnit = AddEdit(PanelClient, "EdtUnit", true);
    EdtSupplier = AddEdit(PanelClient, "EdtSupplier", true);
    edtUnitPrice = AddEdit(PanelClient, "edtUnitPrice", true);
    cboKF = new TKeyComboBox(PanelClient);
    cboKF->setObjectName(QStringLiteral("cboKF"));
    cboHw = new TKeyComboBox(PanelClient);
    cboHw->setObjectName(QStringLiteral("cboHw"));
    DBEdit2 = AddEdit(PanelClient, "DBEdit2", false);
    DBEdit3 = AddEdit(PanelClient, "DBEdit3", false);
    for (QLineEdit* e : {DBEdit2, DBEdit3}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The goods code takes row 0 by itself because it shares its cell with the picker button; the
    // nine entries of the table follow in rows 1 to 9 and the note in row 10.
    int row = 0;
    grid->addWidget(AddLabel(PanelClient, "Label1", "*物资代码", EdtPartNumber), row, 0);
    auto* part = new QHBoxLayout;
    part->setSpacing(0);
    part->addWidget(EdtPartNumber, 1);
    part->addWidget(btnPartNumber);
    grid->addLayout(part, row++, 1);
    const struct {
        const char* name;
        const char* caption;
        QWidget* edit;
    } rows[] = {{"Label2", "名称", EdtName},         {"Label3", "规格", EdtSpecification},
                {"Label4", "单位", EdtUnit},         {"Label5", "供应商", EdtSupplier},
                {"Label6", "单价", edtUnitPrice},    {"Label7", "*库房", cboKF},
                {"Label8", "*货位", cboHw},          {"Label9", "实盘数量", DBEdit2},
                {"Label10", "实盘金额", DBEdit3}};
    for (const auto& r : rows) {
        grid->addWidget(AddLabel(PanelClient, r.name, r.caption, r.edit), row, 0);
        grid->addWidget(r.edit, row++, 1);
    }
    auto* note = new QLabel(QStringLiteral("注：* 为必填字段"), PanelClient);
    note->setObjectName(QStringLiteral("Label11"));
    grid->addWidget(note, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    btnPartNumber->setMinimumWidth(btnPartNumber->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    btnPartNumber->setMaximumWidth(btnPartNumber->minimumWidth());

    // Only the warehouses the operator may write into: the entry window lists no others.
    if (DM) {
        QStringList titles, writable;
        GetWarehouseList(*DM, titles, TFilter::fFilter);
        // List entries read "code - name", and the part before the first " - " is the code: "01 -
        // Main" is checked as "01". SelectWarehouse and SelectPosition compare the same way.
        for (const QString& t : titles)
            if (DM->IsWarehouseWriteable(t.section(QStringLiteral(" - "), 0, 0))) writable << t;
        cboKF->addItems(writable);
        // Filling an empty combo box selects its first entry. That is undone so that the operator
        // has to choose, and before the signal is connected, so no positions are loaded for it.
        cboKF->setCurrentIndex(-1);
    }
    connect(cboKF, &QComboBox::currentIndexChanged, this, [this] { cboKFChange(); });
    connect(btnPartNumber, &QPushButton::clicked, this, &TFrmStockTakeTableInput::btnPartNumberClick);
    connect(EdtPartNumber, &QLineEdit::editingFinished, this, &TFrmStockTakeTableInput::EdtPartNumberExit);
    new TNumberEnter(DBEdit2, [this] { DBEdit2Enter(); });
    new TNumberEnter(DBEdit3, [this] { DBEdit3Enter(); });
    connect(DBEdit2, &QLineEdit::editingFinished, this, &TFrmStockTakeTableInput::DBEdit2Exit);
    connect(DBEdit3, &QLineEdit::editingFinished, this, &TFrmStockTakeTableInput::DBEdit3Exit);
    // textEdited comes only from the operator's typing, not from setText, so the amount that
    // DBEdit2Exit fills in does not count as typed. Whichever of the two edits was typed in last
    // decides.
    connect(DBEdit2, &QLineEdit::textEdited, this, [this] { FAmountTyped = false; });
    connect(DBEdit3, &QLineEdit::textEdited, this, [this] { FAmountTyped = true; });
    // Drops the button's existing clicked connections to this dialog, so that it closes only
    // through the checks in BitBtn1Click.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmStockTakeTableInput::BitBtn1Click);
    FormCreate();
}

// A field the dataset does not have is skipped silently.
void TFrmStockTakeTableInput::WriteField(const char* AName, const QVariant& AValue) {
    if (tarvik::data::TField* f = DataSource1.FindField(QLatin1String(AName))) f->SetValue(AValue);
}

// Read from the row rather than from edtUnitPrice, whose text is formatted for display. Without
// the field the price counts as 0.
double TFrmStockTakeTableInput::RowUnitPrice() const {
    const tarvik::data::TField* f = DataSource1.FindField(QStringLiteral("UnitPrice"));
    return f ? f->AsFloat() : 0;
}

// Choosing the entry also loads the positions through cboKFChange, so call this before
// SelectPosition. A code that is not listed leaves the selection as it was.
void TFrmStockTakeTableInput::SelectWarehouse(const QString& AWarehouseCode) {
    for (int i = 0; i < cboKF->count(); ++i)
        if (cboKF->itemText(i).section(QStringLiteral(" - "), 0, 0) == AWarehouseCode) {
            cboKF->setCurrentIndex(i);
            return;
        }
}

void TFrmStockTakeTableInput::SelectPosition(const QString& APositionCode) {
    for (int i = 0; i < cboHw->count(); ++i)
        if (cboHw->itemText(i).section(QStringLiteral(" - "), 0, 0) == APositionCode) {
            cboHw->setCurrentIndex(i);
            return;
        }
}

void TFrmStockTakeTableInput::cboKFChange() {
    cboHw->clear();
    if (cboKF->currentIndex() < 0 || !DM) return;
    QStringList positions;
    GetPositionList(*DM, positions, cboKF->KeyText());
    cboHw->addItems(positions);
    // A single position is chosen at once; with none or several the box stays unselected, and
    // BitBtn1Click insists on a choice.
    cboHw->setCurrentIndex(positions.size() == 1 ? 0 : -1);
}

void TFrmStockTakeTableInput::btnPartNumberClick() {
    const QString chosen = SelectPartNumber(this, false, QString()).section(u',', 0, 0).trimmed();
    if (!chosen.isEmpty()) EdtPartNumber->setText(chosen);
    // setText does not raise editingFinished, so the lookup is called directly. If nothing was
    // picked, the code already in the edit is looked up again.
    EdtPartNumberExit();
    EdtPartNumber->setFocus();
}

// Empties the typed code too, which is how BitBtn1Click recognizes goods that were not found.
void TFrmStockTakeTableInput::ClearGoods() {
    for (QLineEdit* e : {EdtPartNumber, EdtName, EdtSpecification, EdtUnit, EdtSupplier, edtUnitPrice}) e->clear();
    WriteField("PartNumber", QVariant());
}

void TFrmStockTakeTableInput::EdtPartNumberExit() {
    const QString part = EdtPartNumber->text().trimmed();
    if (part.isEmpty() || !DM) {
        if (part.isEmpty()) ClearGoods();
        return;
    }
    RecWZ goods;
    try {
        if (!IsValidPartNumber(*DM, part, goods)) {
            ClearGoods();
            return;
        }
        // The typed code is replaced by the one from the goods record, so the edit and the row
        // hold the same code.
        EdtPartNumber->setText(goods.PartNumber);
        EdtName->setText(goods.Name);
        EdtSpecification->setText(goods.Specification);
        EdtUnit->setText(goods.sUnit);
        edtUnitPrice->setText(FormatFloatN(goods.UnitPrice, FormatPriceFloat));
        WriteField("PartNumber", goods.PartNumber);
        WriteField("Name", goods.Name);
        WriteField("Specification", goods.Specification);
        WriteField("Unit", goods.sUnit);
        WriteField("UnitPrice", goods.UnitPrice);
        // The goods' own supplier, by its number: a failed read is said, not shown as none.
        EdtSupplier->clear();
        if (!goods.SupplierNO.trimmed().isEmpty()) {
            QString error;
            // Three outcomes: no value means the read failed and error holds the reason, a null
            // value leaves the supplier edit empty, and anything else is the name to show.
            const std::optional<QVariant> supplier =
                DM->CheckedFieldValue(QStringLiteral("gfdw"), QStringLiteral("CropName"),
                                      "SupplierNo=\"" + EscapeSQLStr(goods.SupplierNO) + "\"", error);
            if (!supplier) MessageBox(this, error, TMsgCaption::Information, TMsgIcon::Warning);
            else if (!supplier->isNull()) EdtSupplier->setText(supplier->toString());
        }
    } catch (const std::exception& e) {
        MessageBox(this, DM->ShowDbError(e), TMsgCaption::Error, TMsgIcon::Error);
    }
}

// The amount filled in by DBEdit2Exit is locale text and may hold group separators, which are
// taken out before editing. setText leaves FAmountTyped unchanged.
void TFrmStockTakeTableInput::DBEdit2Enter() { DBEdit2->setText(StringFloatSkipping(DBEdit2->text())); }
void TFrmStockTakeTableInput::DBEdit3Enter() { DBEdit3->setText(StringFloatSkipping(DBEdit3->text())); }

// Text that is not a number counts as 0. A quantity of 12 at a unit price of 2.5 writes 30 as the
// amount; the row gets the full product, while the edit shows it rounded to FormatAmountFloat
// decimals.
void TFrmStockTakeTableInput::DBEdit2Exit() {
    const double qty = StringToFloatDefSkipping(DBEdit2->text(), 0);
    WriteField("ActualQuantity", qty);
    // The counted amount follows the quantity at the goods' cost price.
    const double amount = qty * RowUnitPrice();
    WriteField("ActualAmount", amount);
    DBEdit3->setText(QLocale().toString(amount, 'f', FormatAmountFloat));
}

// This writes the amount as shown, possibly rounded. Unless the operator typed it, BitBtn1Click
// writes the full product again through DBEdit2Exit.
void TFrmStockTakeTableInput::DBEdit3Exit() { WriteField("ActualAmount", StringToFloatDefSkipping(DBEdit3->text(), 0)); }

void TFrmStockTakeTableInput::BitBtn1Click() {
    // Must come before the code is read, since the lookup may replace or clear the text.
    EdtPartNumberExit();
    const QString part = EdtPartNumber->text().trimmed();
    if (part.isEmpty()) {
        InputBalloon(EdtPartNumber, GetLangString(QStringLiteral("PartNumberEmpty")));
        return;
    }
    if (cboKF->KeyText().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("WarehouseNameEmpty")), TMsgCaption::Information, TMsgIcon::Information);
        cboKF->setFocus();
        return;
    }
    if (cboHw->KeyText().isEmpty()) {
        MessageBox(this, GetLangString(QStringLiteral("PositionNameEmpty")), TMsgCaption::Information, TMsgIcon::Information);
        cboHw->setFocus();
        return;
    }
    try {
        // The duplicate check is optional: without a RowExists callback it is skipped. When it
        // finds a row or throws, the dialog stays open and the row is not accepted.
        if (RowExists && RowExists(part, cboKF->KeyText(), cboHw->KeyText())) {
            MessageBox(this, FormatLangText(GetLangString(QStringLiteral("StockTakeRowExists")), {part, cboKF->currentText(), cboHw->currentText()}),
                       TMsgCaption::Information, TMsgIcon::Information);
            EdtPartNumber->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        MessageBox(this, DM ? DM->ShowDbError(e) : QString::fromUtf8(e.what()), TMsgCaption::Error, TMsgIcon::Error);
        return;
    }
    // The amount typed after the quantity stands; otherwise it follows the quantity.
    if (FAmountTyped) {
        // The quantity is written directly because DBEdit2Exit would replace the typed amount.
        // With 10 pieces at 5 the amount would be 50, but a typed 48 is kept.
        WriteField("ActualQuantity", StringToFloatDefSkipping(DBEdit2->text(), 0));
        DBEdit3Exit();
    } else {
        DBEdit2Exit();
    }
    accept();
}
