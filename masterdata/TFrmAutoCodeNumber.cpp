/*
 * Lets the operator choose how new codes are numbered and stores the choice as an integer in the
 * local settings. Each dialog builds its radio groups, runs FormCreate for the language texts and
 * then selects the current setting, in that order. OK copies the choice into the in-memory
 * setting, writes it to the ini file, loads the settings again and closes the dialog. The goods
 * dialog stores the item index itself, while the supplier and customer dialogs share a base class
 * that stores the index less one.
 */
#include "masterdata/TFrmAutoCodeNumber.h"

#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TRadioGroup.h"
#include "platform/ini/TMemIniFile.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TRadioGroup* NewGroup(QWidget* parent, const char* AName, const QString& ACaption, const QStringList& AItems) {
    auto* group = new TRadioGroup(parent);
    group->setObjectName(QLatin1String(AName));
    group->setTitle(ACaption);
    group->SetItems(AItems);
    return group;
}

// The dialog's groups above its buttons; OK writes before the dialog closes.
template <typename TForm>
void LayOut(TForm* AForm, const QList<QWidget*>& AGroups) {
    auto* layout = new QVBoxLayout(AForm);
    for (QWidget* g : AGroups) layout->addWidget(g);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {AForm->BitBtn1, AForm->BitBtn2, AForm->btnHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // Every earlier connection from this button to the form is removed, so that a click runs
    // BitBtn1Click alone and the dialog cannot close before the values are written. BitBtn1Click
    // is not virtual; the template parameter picks the form's own.
    QObject::disconnect(AForm->BitBtn1, &QPushButton::clicked, AForm, nullptr);
    QObject::connect(AForm->BitBtn1, &QPushButton::clicked, AForm, [AForm] { AForm->BitBtn1Click(); });
}

// Writes [switch] of the program folder's stock.ini and reads every local setting again.
void WriteSwitches(const QList<QPair<QString, int>>& AValues) {
    TMemIniFile ini(StockIniFileName());
    for (const auto& [key, value] : AValues) ini.WriteInteger(QStringLiteral("switch"), key, value);
    if (ini.Modified()) {
        // stock.ini holds the enciphered database password: only its owner may read it.
        ini.SetOwnerOnly(true);
        ini.UpdateFile();
    }
    // Runs even when the file was left as it was, so the settings in memory match the file after
    // each OK.
    LoadLocalSettings();
}

} // namespace

TFrmAutoPartNumber::TFrmAutoPartNumber(QWidget* parent) : TBaseModalForm(parent) {
    setObjectName(QStringLiteral("FrmAutoPartNumber"));
    setWindowTitle(QStringLiteral("自动生成物品代码"));
    RGAutoCode = NewGroup(this, "RGAutoCode", QStringLiteral("新增物品时，物品代码："),
                          {QStringLiteral("不自动生成"), QStringLiteral("以序列方式自增"),
                           QStringLiteral("前12位以序列方式自增+校验码(EAN-13)")});
    RGIncBy = NewGroup(this, "RGIncBy", QStringLiteral("自增编码"),
                       {QStringLiteral("以最后一行的编码为种子"), QStringLiteral("以当前行的编码为种子")});
    LayOut(this, {RGAutoCode, RGIncBy});
    connect(RGAutoCode, &TRadioGroup::Click, this, [this] { RGAutoCodeClick(); });
    FormCreate();
    // Selected after FormCreate, since the language texts may replace the items and lose a choice
    // made earlier.
    RGAutoCode->SetItemIndex(AutoPartNumberMode);
    RGIncBy->SetItemIndex(AutoPartNumberIncBy);
    // Sets the enabled state for the initial choice without relying on SetItemIndex to raise
    // Click.
    RGAutoCodeClick();
}

void TFrmAutoPartNumber::RGAutoCodeClick() {
    const int mode = RGAutoCode->ItemIndex();
    // Items 1 and 2 number by sequence and need a seed; with item 0 the seed choice has no effect
    // and is greyed.
    RGIncBy->setEnabled(mode == 1 || mode == 2);
}

void TFrmAutoPartNumber::BitBtn1Click() {
    AutoPartNumberMode = RGAutoCode->ItemIndex();
    AutoPartNumberIncBy = RGIncBy->ItemIndex();
    WriteSwitches({{QStringLiteral("AutoPartNumberMode"), AutoPartNumberMode},
                   {QStringLiteral("AutoPartNumberIncBy"), AutoPartNumberIncBy}});
    accept();
}

// FMode is bound to the caller's setting by reference, so an assignment to it changes the setting
// itself, which must outlive the dialog.
TFrmAutoPartnerNO::TFrmAutoPartnerNO(QWidget* parent, const char* AName, const QString& ACaption,
                                     const QString& AGroupCaption, const QStringList& AItems, const QString& AKey,
                                     int& AMode)
    : TBaseModalForm(parent), FKey(AKey), FMode(AMode) {
    setObjectName(QLatin1String(AName));
    setWindowTitle(ACaption);
    RGAutoCode = NewGroup(this, "RGAutoCode", AGroupCaption, AItems);
    LayOut(this, {RGAutoCode});
}

void TFrmAutoPartnerNO::FormCreate() {
    // The language texts replace the items: the choice is made after them.
    TBaseModalForm::FormCreate();
    // Mode -1 selects item 0 (no automatic number), mode 0 item 1 and mode 1 item 2; BitBtn1Click
    // reverses this.
    RGAutoCode->SetItemIndex(FMode + 1);
}

void TFrmAutoPartnerNO::BitBtn1Click() {
    FMode = RGAutoCode->ItemIndex() - 1;
    WriteSwitches({{FKey, FMode}});
    accept();
}

TFrmAutoSupplierNO::TFrmAutoSupplierNO(QWidget* parent)
    : TFrmAutoPartnerNO(parent, "FrmAutoSupplierNO", QStringLiteral("自动生成供应商编号"),
                        QStringLiteral("新增供应商时，供应商编号："),
                        {QStringLiteral("不自动生成"), QStringLiteral("流水码,满6位,例:000001"),
                         QStringLiteral("按最后一个供应商的代码以序列方式自增")},
                        QStringLiteral("AutoSupplierNOMode"), AutoSupplierNOMode) {
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class.
    FormCreate();
}

TFrmAutoCustomerNO::TFrmAutoCustomerNO(QWidget* parent)
    : TFrmAutoPartnerNO(parent, "FrmAutoCustomerNO", QStringLiteral("自动生成客户编号"),
                        QStringLiteral("新增客户时，客户编号："),
                        {QStringLiteral("不自动生成"), QStringLiteral("流水码,满6位,例:000001"),
                         QStringLiteral("按最后一个客户的代码以序列方式自增")},
                        QStringLiteral("AutoCustomerNOMode"), AutoCustomerNOMode) {
    FormCreate();
}
