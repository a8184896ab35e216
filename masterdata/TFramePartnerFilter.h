#pragma once
// The supplier and customer filters of list and report windows: a partner edit with its
// drop-down list and a category chosen in the category tree. They give the owner two SQL
// conditions (partner code, partner category with its sub-categories) when it names the
// columns (SetField), and the chosen codes for record filters otherwise. One engine, two
// descriptions.

#include "masterdata/SelectorMembers.h"
#include "masterdata/TFrameListFilter.h"

class QLineEdit;

struct TPartnerFilterDesc {
    const char* ClassName;
    const char* LabelName;
    const char* EditName;
    TSelectorMember Member;
    const char* CatgTable;
};

class TFramePartnerFilter : public TFrameListFilter {
    Q_OBJECT
public:
    TFramePartnerFilter(const TPartnerFilterDesc& ADesc, QWidget* AOwner, QWidget* parent = nullptr);

    QLabel* lbPartner;
    TSelectorEdit* edtPartner;
    QLineEdit* edtCatg;       // the chosen category's title
    QToolButton* btnMoreCatg;
    QToolButton* sbtnClear;

    QString FRegionalField;   // SQL column of the partner's category id
    QString FPartnerField;    // SQL column of the partner code
    QString FRegionalPart;    // the chosen category and its descendants, comma-separated
    QString FRegionalKeyWord; // category condition
    QString FPartnerKeyWord;  // partner condition
    TFrameSelector* FPartnerSelector = nullptr;

    void SetField(const QString& ARegionalField, const QString& APartnerField);
    // The chosen category id (the edit's hint); empty for none.
    QString CatgID() const { return FCatgID; }

    void edtPartnerSetValue(QObject* Sender);
    void edtPartnerPrepareFilter(QObject* Sender, QString& AKeyFields, QVariant& AKeyValues,
                                 std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic);
    void edtPartnerPrepareLocate(QObject* Sender, QString& AKeyFields, QVariant& AKeyValues,
                                 std::vector<quint8>& AMatchTypes, std::vector<quint8>& ALogic);
    void btnMoreCatgClick();
    void sbtnClearClick();

protected:
    void FirstShow() override;

private:
    bool HasSqlColumns() const { return !FRegionalField.isEmpty() || !FPartnerField.isEmpty(); }
    QString CategoryCondition(const QString& AID) const;
    void PrepareCategory(QString& AKeyFields, QVariant& AKeyValues, std::vector<quint8>& AMatchTypes,
                         std::vector<quint8>& ALogic, quint8 AFirstType) const;

    const TPartnerFilterDesc& FDesc;
    QString FCatgID;
};

class TFrameSupplierFilter : public TFramePartnerFilter {
    Q_OBJECT
public:
    explicit TFrameSupplierFilter(QWidget* AOwner, QWidget* parent = nullptr);

    QLabel*& lbSupplier = lbPartner;
    TSelectorEdit*& edtGfdw = edtPartner;
    QString& FSupplierField = FPartnerField;
    QString& FSupplierKeyWord = FPartnerKeyWord;
    TFrameSelector*& FSupplierSelector = FPartnerSelector;

    void edtGfdwSetValue(QObject* Sender) { edtPartnerSetValue(Sender); }
};

class TFrameCustomerFilter : public TFramePartnerFilter {
    Q_OBJECT
public:
    explicit TFrameCustomerFilter(QWidget* AOwner, QWidget* parent = nullptr);

    QLabel*& lbCustoer = lbPartner;
    TSelectorEdit*& edtCustomer = edtPartner;
    QString& FCustomerField = FPartnerField;
    QString& FCustomerKeyWord = FPartnerKeyWord;
    TFrameSelector*& FCustomerSelector = FPartnerSelector;

    void edtCustomerSetValue(QObject* Sender) { edtPartnerSetValue(Sender); }
};
