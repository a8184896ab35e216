/*
 * Lets the operator choose how numbers are proposed for one document kind. The constructor lays
 * the spin boxes and prefix edits into the radio items, fills them from the kind's entry in
 * AutoVoucherFormats, and only then connects the change signals. From there a change goes through
 * SettingsChanged into that shared entry, and the sample label asks the data module for a number
 * again. The kind code ties it together: it is the key in memory and the suffix of the keys in
 * stock.ini, and an empty code turns loading, storing and the sample off.
 */
#include "documents/framework/TFrmAutoVoucherNO.h"

#include "datamodule/DM.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "platform/ini/TMemIniFile.h"
#include "platform/ui/MessageBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

// --- the radio group with controls in its items -------------------------------------------

TAutoCodeGroup::TAutoCodeGroup(QWidget* parent) : QGroupBox(parent), FGroup(new QButtonGroup(this)) {
    setProperty("langClass", QStringLiteral("RadioGroup"));
    new QVBoxLayout(this);
    FGroup->setExclusive(true);
    // idClicked comes from clicks only, so SetItemIndex can change the selection without raising
    // Click.
    connect(FGroup, &QButtonGroup::idClicked, this, &TAutoCodeGroup::Click);
}

// Creates rows up to the index, so asking for row 3 first also makes 0 to 2. The button id equals
// the row index, which lets ItemIndex return the checked id directly. The reference points into a
// vector: a later call that adds rows invalidates it.
TAutoCodeGroup::TRow& TAutoCodeGroup::Row(int AIndex) {
    while (static_cast<int>(FRows.size()) <= AIndex) {
        TRow row;
        row.Line = new QWidget(this);
        auto* l = new QHBoxLayout(row.Line);
        l->setContentsMargins(0, 0, 0, 0);
        row.Radio = new QRadioButton(row.Line);
        FGroup->addButton(row.Radio, static_cast<int>(FRows.size()));
        l->addWidget(row.Radio);
        // The stretch stays the last layout item and keeps the row packed to the left;
        // SetItemControls inserts in front of it.
        l->addStretch(1);
        layout()->addWidget(row.Line);
        FRows.push_back(row);
    }
    return FRows[static_cast<std::size_t>(AIndex)];
}

// Adds a label behind each control, so Labels and Controls have equal length. A second call for
// the same item appends to the first controls.
void TAutoCodeGroup::SetItemControls(int AIndex, const std::vector<QWidget*>& AControls) {
    TRow& row = Row(AIndex);
    auto* l = static_cast<QHBoxLayout*>(row.Line->layout());
    for (QWidget* c : AControls) {
        c->setParent(row.Line);
        // Position count() - 1 is the stretch, which gives the order radio button, control, label,
        // next control, next label.
        l->insertWidget(l->count() - 1, c);
        auto* after = new QLabel(row.Line);
        l->insertWidget(l->count() - 1, after);
        row.Controls.push_back(c);
        row.Labels.push_back(after);
    }
}

void TAutoCodeGroup::SetItems(const QStringList& AItems) {
    FItems = AItems;
    // Only two or more blanks separate parts; a single blank belongs to the text. Item 4 of the
    // dialog splits into the prefix text, "+yyyymmdd+" and the serial text: the radio button takes
    // the first, the two labels the others.
    static const QRegularExpression blanks(QStringLiteral("\\s{2,}"));
    for (int i = 0; i < AItems.size(); ++i) {
        TRow& row = Row(i);
        QStringList parts = AItems[i].split(blanks);
        // Text beyond the item's controls stays with the last one.
        while (parts.size() > static_cast<int>(row.Controls.size()) + 1) parts[parts.size() - 2] += QLatin1Char(' ') + parts.takeLast();
        // value() answers an empty string for a missing part, so an item text with too few gaps
        // leaves labels blank.
        row.Radio->setText(parts.value(0).trimmed());
        for (std::size_t k = 0; k < row.Labels.size(); ++k)
            row.Labels[k]->setText(parts.value(static_cast<int>(k) + 1).trimmed());
        row.Line->show();
    }
    // Surplus rows are hidden and not deleted: their controls keep their values, and a longer list
    // shows them again.
    for (std::size_t i = static_cast<std::size_t>(AItems.size()); i < FRows.size(); ++i) FRows[i].Line->hide();
}

// -1 while no button is checked.
int TAutoCodeGroup::ItemIndex() const { return FGroup->checkedId(); }

void TAutoCodeGroup::SetItemIndex(int AIndex) {
    if (QAbstractButton* b = FGroup->button(AIndex)) b->setChecked(true);
}

QAbstractButton* TAutoCodeGroup::Button(int AIndex) const { return FGroup->button(AIndex); }

// --- the dialog -------------------------------------------------------------------------------

namespace {

// Created without a parent; SetItemControls gives it one, and with that an owner.
QSpinBox* SerialLength(const char* name) {
    auto* s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 20);
    s->setValue(4);
    return s;
}

QLineEdit* PrefixEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    return e;
}

// The codes are part of the stored key names, as in AutoVoucherSNLen_CKD, so a changed code no
// longer finds the settings saved under the old one.
const std::pair<TVoucherType, const char*> kKindCodes[] = {
    {vtCGDHD, "CGDHD"}, {vtCGRKD, "CGRKD"}, {vtRKD, "RKD"},     {vtCKD, "CKD"},     {vtXSCKD, "XSCKD"}, {vtXSDHD, "XSDHD"},
    {vtQUOTATION, "QUOTATION"}, {vtDHD, "DHD"}, {vtCKSQD, "CKSQD"}, {vtCGSQD, "CGSQD"}, {vtSCDHD, "SCDHD"}, {vtSCPGD, "SCPGD"},
};

} // namespace

QString TFrmAutoVoucherNO::KindCode(TVoucherType AVoucherType) {
    for (const auto& [type, code] : kKindCodes)
        if (type == AVoucherType) return QLatin1String(code);
    return {};
}

TFrmAutoVoucherNO::TFrmAutoVoucherNO(QWidget* AOwner, TVoucherType AVoucherType)
    : TBaseModalForm(AOwner), FVoucherType(AVoucherType), FKind(KindCode(AVoucherType)) {
    setObjectName(QStringLiteral("FrmAutoVoucherNO"));
    setWindowTitle(QStringLiteral("自动生成单据编号"));
    auto* layout = new QVBoxLayout(this);
    RGAutoCode = new TAutoCodeGroup(this);
    RGAutoCode->setObjectName(QStringLiteral("RGAutoCode"));
    RGAutoCode->setTitle(QStringLiteral("新增单据时，单据编号："));
    edtPrefix = PrefixEdit("edtPrefix");
    edtPrefix1 = PrefixEdit("edtPrefix1");
    SpinEditSNLen = SerialLength("SpinEditSNLen");
    SpinEditSN1Len = SerialLength("SpinEditSN1Len");
    SpinEditSN2Len = SerialLength("SpinEditSN2Len");
    // The item indexes are also the mode numbers that are stored, so the controls here and the
    // texts below must keep their positions.
    RGAutoCode->SetItemControls(1, {SpinEditSNLen});
    RGAutoCode->SetItemControls(3, {edtPrefix, SpinEditSN1Len});
    RGAutoCode->SetItemControls(4, {edtPrefix1, SpinEditSN2Len});
    RGAutoCode->SetItems({QStringLiteral("不自动生成"), QStringLiteral("yyyymmdd+               流水号"),
                          QStringLiteral("按最后一个单据的编号以序列方式自增"),
                          QStringLiteral("导前字符               +               流水号"),
                          QStringLiteral("导前字符               +yyyymmdd+               流水号")});
    // Stays selected for a type without numbering; otherwise the stored mode replaces it.
    RGAutoCode->SetItemIndex(1);
    layout->addWidget(RGAutoCode);
    auto* sample = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("例:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    lbeg = new QLabel(this);
    lbeg->setObjectName(QStringLiteral("lbeg"));
    lbeg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sample->addWidget(caption);
    sample->addWidget(lbeg, 1);
    layout->addLayout(sample);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn2, btnHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // Loading: the kind's values in memory, with the change handling off.
    if (!FKind.isEmpty()) {
        // A copy, so filling the controls one by one cannot disturb the values still to be read.
        const TAutoVoucherFormat f = AutoVoucherFormats.value(FKind);
        RGAutoCode->SetItemIndex(f.AutoVoucherNO);
        edtPrefix->setText(f.AutoVoucherPrefix);
        edtPrefix1->setText(f.AutoVoucherPrefix1);
        SpinEditSNLen->setValue(f.AutoVoucherSNLen);
        SpinEditSN1Len->setValue(f.AutoVoucherSN1Len);
        SpinEditSN2Len->setValue(f.AutoVoucherSN2Len);
    }
    connect(RGAutoCode, &TAutoCodeGroup::Click, this, [this] { SettingsChanged(); });
    for (QLineEdit* e : {edtPrefix, edtPrefix1}) connect(e, &QLineEdit::textChanged, this, [this] { SettingsChanged(); });
    for (QSpinBox* s : {SpinEditSNLen, SpinEditSN1Len, SpinEditSN2Len})
        connect(s, &QSpinBox::valueChanged, this, [this] { SettingsChanged(); });
    FLoading = false;
    ShowSample();
    FormCreate();
}

void TFrmAutoVoucherNO::SettingsChanged() {
    // A type without numbering must stop here, or an entry under the empty key would be used.
    if (FLoading || FKind.isEmpty()) return;
    TAutoVoucherFormat& f = AutoVoucherFormats[FKind];
    f.AutoVoucherNO = RGAutoCode->ItemIndex();
    f.AutoVoucherPrefix = edtPrefix->text();
    f.AutoVoucherPrefix1 = edtPrefix1->text();
    f.AutoVoucherSNLen = SpinEditSNLen->value();
    f.AutoVoucherSN1Len = SpinEditSN1Len->value();
    f.AutoVoucherSN2Len = SpinEditSN2Len->value();
    // Comes after all six assignments: the sample call passes only the type, so the settings have
    // to be in memory by then.
    ShowSample();
}

// The number the next new document of the kind would get with the settings as they stand.
void TFrmAutoVoucherNO::ShowSample() {
    // Stays empty without a kind, without a data module or after an error, so the label never
    // keeps a number from earlier settings.
    QString no;
    if (!FKind.isEmpty() && DM) {
        try {
            no = DM->GetNewDJBH(FVoucherType, -1);
        } catch (const std::exception& e) {
            tarvik::ui::MessageBox(this, DM->ShowDbError(e), GetLangString(QStringLiteral("MTInformation")),
                                   tarvik::ui::TMsgIcon::Warning);
        }
    }
    lbeg->setText(no);
}

void TFrmAutoVoucherNO::BitBtn1Click() {
    if (FKind.isEmpty()) return;
    TMemIniFile ini(StockIniFileName());
    const QString section = QStringLiteral("format");
    ini.WriteInteger(section, QStringLiteral("AutoVoucherNO_") + FKind, RGAutoCode->ItemIndex());
    ini.WriteString(section, QStringLiteral("AutoVoucherPrefix_") + FKind, edtPrefix->text());
    ini.WriteString(section, QStringLiteral("AutoVoucherPrefix1_") + FKind, edtPrefix1->text());
    ini.WriteInteger(section, QStringLiteral("AutoVoucherSNLen_") + FKind, SpinEditSNLen->value());
    ini.WriteInteger(section, QStringLiteral("AutoVoucherSN1Len_") + FKind, SpinEditSN1Len->value());
    ini.WriteInteger(section, QStringLiteral("AutoVoucherSN2Len_") + FKind, SpinEditSN2Len->value());
    // The writes above collect in memory; this puts them into the file together.
    ini.UpdateFile();
}

// OK writes before the settings are read again: the file then gives back what was chosen.
void TFrmAutoVoucherNO::done(int r) {
    // QDialog ends both accept and reject here, so OK, Cancel and Esc share this path and only OK
    // writes.
    if (r == QDialog::Accepted) BitBtn1Click();
    TBaseModalForm::done(r);
    LoadLocalSettings();
}
