#pragma once
// The settings dialog. Options of this workstation (stock.ini, sections "switch" and "style")
// may be changed by every operator who opens it and apply at once; the account set's options
// (marked "*", table settings) only by the Administrator, and they apply from the next
// sign-in on every workstation.

#include "foundation/forms/TBaseModalInputForm.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TLabeledEdit;
class TRadioGroup;

class TFrmSetup : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmSetup(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    TLabeledEdit* lbedtWindowCaption;
    QSpinBox* edtLockWait;
    // The workstation's switches, in the order of their description.
    std::vector<QCheckBox*> SwitchBoxes;
    QCheckBox* chkAskExit;
    // The account set's options.
    QCheckBox* CheckBoxChangePrice;
    QCheckBox* CheckBoxAutoCusPrice;
    QCheckBox* CheckBoxReprint;
    QCheckBox* CheckBoxCopyLastTaxRate;
    QCheckBox* CheckBoxNoZeroQty;
    QCheckBox* CheckBoxSameVendor;
    QSpinBox* edtFormatPriceFloat;
    QSpinBox* edtFormatQtyFloat;
    QSpinBox* edtFormatAmountFloat;
    QSpinBox* edtFormatQTYDESCFloat;
    QSpinBox* edtFormatExchangeRateFloat;
    QSpinBox* edtFormatSizeFloat;
    QSpinBox* edtFormatWeightFloat;
    QSpinBox* edtFormatDRFloat;
    QComboBox* cboQOH;
    TRadioGroup* rbProductNeed;
    TRadioGroup* rbPartNeed;
    QRadioButton* rbDR;
    QRadioButton* rbDA;
    QRadioButton* rb_ItemsSuppliers11;
    QRadioButton* rb_ItemsSuppliers1n;
    QSpinBox* edtUseMoney;
    QSpinBox* edtGetPoints;
    QSpinBox* edtUsePoints;
    QSpinBox* edtGetGoods;

    void FormShow() override;
    void BitBtn1Click();

private:
    QWidget* CreateGeneralPage();
    QWidget* CreateBOMPage();
    QWidget* CreateDiscountPage();
    QWidget* CreateSupplierPage();
    QWidget* CreatePointsPage();
    QSpinBox* DecimalEdit(QWidget* AParent, const char* AName);
    // The controls of the account set's options (disabled for all but the Administrator).
    std::vector<QWidget*> SystemControls() const;
    void UpdateSameVendor();
    void SaveLocal();
    void SaveSystem();
};
