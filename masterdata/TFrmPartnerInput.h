#pragma once
// The input dialog of a supplier or a customer ("供应商信息", "客户信息") on the list's current
// row, which the list has put into edit or insert state: the number (with the numbering rule
// behind its "..."), the name and the other fields in a panel of field groups, the payment
// way, the frozen switch, the further contacts (the first row is the main contact) and the
// attachments. OK checks the number and the name and writes the fields into the row; the
// list then writes the row, the contacts and the attachments.

#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/ColumnLimits.h"
#include "masterdata/PartnerFamily.h"

#include <QDateTime>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TFlowPanel;
class TFrameAttachs;
class TFrameSelector;
class TImpStringgrid;
class TSelectorEdit;

class TFrmPartnerInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    // The family's dialog on ADataSet's row, which is being edited or inserted.
    static std::unique_ptr<TFrmPartnerInput> Create(const TPartnerFamily& AFamily, tarvik::data::TDataSet& ADataSet,
                                                    QWidget* parent);

    const TPartnerFamily& Family;
    tarvik::data::TDataSet& DataSet;
    QString FSaveNumber;  // the number when the dialog opened; empty for a new partner
    QString FNewNumber;   // the number to save under

    TFlowPanel* FlowPanel1;
    QLineEdit *DBEdit1, *DBEdit2;  // number, name
    QToolButton* btnAutoNO;
    QLineEdit *edtBank, *edtAccount, *edtTaxNo, *edtWeb, *edtMemo;
    QToolButton *btnWeb, *btnMemo;
    QComboBox* cboOwner;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QLineEdit* edtCatg;  // the region's path; its hint holds the id
    QToolButton* btnCatg;
    TSelectorEdit* edtZffs;
    QCheckBox* chkBlock;
    QCheckBox* chkUsePoints;   // customers only
    QLineEdit *edtDR, *edtDRDesc;  // customers only
    QToolButton* SpeedButton1;     // the compound discount
    TImpStringgrid* sgContact;
    QPushButton *btnAddRow, *btnDeleteRow, *btnImport, *btnExport, *btnColumnProperty;
    TFrameAttachs* FrameAttachs1;

    // The registration date and time the dialog starts with.
    void SetRegistDate(const QDateTime& ADateTime);
    // The region shown: its path title and id.
    void SetCatg(const QString& AId);
    QString CatgId() const;

    void FormShow() override;
    void DBEdit1Exit();
    void BitBtn1Click();
    void btnAutoNOClick();
    void btnWebClick();
    void btnMemoClick();
    void btnCatgClick();
    void SpeedButton1Click();
    void btnColumnPropertyClick();
    void GetContactList(const QString& ANumber);
    bool SaveContactList();
    // The statements SaveContactList runs, for a caller that writes them in its own transaction.
    QString ContactListStatements() const;
    void GetAttachmentList(const QString& ANumber);
    bool SaveAttachmentList();

    // Writes the dialog's fields into the row: registration date, region, payment way, the
    // main contact from the grid's first row (which leaves the grid), the other fields, and
    // for customers the points switch and the rate.
    void ApplyToRecord();

protected:
    // The subclass runs FormCreate, so that its own section of the language files applies.
    TFrmPartnerInput(const TPartnerFamily& AFamily, tarvik::data::TDataSet& ADataSet, QWidget* parent);

private:
    QWidget* FieldPanel(const char* AName, const QString& ACaption, QWidget* AEdit, QWidget* AButton = nullptr);
    QLineEdit* NewEdit(const char* AName);
    QToolButton* NewDots(const char* AName);
    void LoadFromRecord();
    QList<QStringList> ContactRows() const;
    void sgContactSelectCell(int ACol, int ARow);
    // The first contact cell whose text its column cannot hold is refused at its cell; true
    // when one is.
    bool RefuseLongContact();

    TFrameSelector* FZffsSelector = nullptr;
    // The widths of the partner's columns (the main contact's among them) and of the further
    // contacts' columns, as the database has them when the dialog opens.
    TColumnLimits FLimits, FContactLimits;
};

class TFrmGfdwInput : public TFrmPartnerInput {
    Q_OBJECT
public:
    TFrmGfdwInput(tarvik::data::TDataSet& ADataSet, QWidget* parent = nullptr);
};

class TFrmCustomerInput : public TFrmPartnerInput {
    Q_OBJECT
public:
    TFrmCustomerInput(tarvik::data::TDataSet& ADataSet, QWidget* parent = nullptr);
};
