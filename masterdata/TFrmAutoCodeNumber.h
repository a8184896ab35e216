#pragma once
// The workstation's numbering rules of new codes, each a small dialog that writes its choice
// into stock.ini [switch] on OK and re-reads the local settings (Cancel writes nothing):
// TFrmAutoPartNumber for goods (opened from the goods dialog), TFrmAutoSupplierNO and
// TFrmAutoCustomerNO from the "..." beside the supplier's and the customer's number.

#include "foundation/forms/TBaseModalForm.h"

class TRadioGroup;

class TFrmAutoPartNumber : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmAutoPartNumber(QWidget* parent = nullptr);

    TRadioGroup* RGAutoCode;  // AutoPartNumberMode = item index
    TRadioGroup* RGIncBy;     // AutoPartNumberIncBy = item index; only for a sequence

    void RGAutoCodeClick();
    void BitBtn1Click();
};

// The customer and supplier dialogs: one radio group whose item is the mode + 1.
class TFrmAutoPartnerNO : public TBaseModalForm {
    Q_OBJECT
public:
    TRadioGroup* RGAutoCode;

    void FormCreate() override;
    void BitBtn1Click();

protected:
    // AKey: the [switch] key; AMode: the in-memory setting of that key. The subclass runs
    // FormCreate, so that its own section of the language files applies.
    TFrmAutoPartnerNO(QWidget* parent, const char* AName, const QString& ACaption, const QString& AGroupCaption,
                      const QStringList& AItems, const QString& AKey, int& AMode);

private:
    QString FKey;
    int& FMode;
};

class TFrmAutoSupplierNO : public TFrmAutoPartnerNO {
    Q_OBJECT
public:
    explicit TFrmAutoSupplierNO(QWidget* parent = nullptr);
};

class TFrmAutoCustomerNO : public TFrmAutoPartnerNO {
    Q_OBJECT
public:
    explicit TFrmAutoCustomerNO(QWidget* parent = nullptr);
};
