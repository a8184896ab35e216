#pragma once
// The invoice types ("发票类型"), a one-column code table offered by the invoice registration
// dialog, and its modal picker ("请选择发票类型") reached through the dialog's "..." button.

#include "masterdata/TBaseDataInputForm.h"

class TFrmInvoiceType : public TBaseDataInputForm {
    Q_OBJECT
public:
    explicit TFrmInvoiceType(QWidget* parent = nullptr);

    QString GetBaseSQLStr() override { return QStringLiteral("select * from invoicetype"); }
    std::vector<TListColumn> ListColumns() const override;
    void FormatStringText(TField& Sender, QString& Text, bool DisplayText) override;
    bool Action_NewExecute() override;
    bool Action_EditExecute() override;
    bool Action_DeleteExecute() override;
    bool Action_ImportExecute() override;

protected:
    // A row of the list was written or deleted.
    virtual void ListChanged() {}

private:
    // The type's name asked with the list's caption; false when cancelled.
    bool AskName(QString& AName);
};

class TFrmGetInvoiceType : public TFrmInvoiceType {
    Q_OBJECT
public:
    explicit TFrmGetInvoiceType(QWidget* parent = nullptr);

    QPushButton* BtnSelect;
    QAction* S1;
    // The list of types was changed while the picker was open.
    bool bUpdate = false;

    // The trimmed type of the current row; empty without one.
    QString CurrentInvoiceType();
    void DBGrid1DblClick();

protected:
    void ListChanged() override { bUpdate = true; }
};

// Shows the picker modally over the owner; what the invoice dialog reads afterwards.
struct TInvoiceTypePick;
TInvoiceTypePick PickInvoiceType(QWidget* AOwner);
// Installs the picker behind the invoice dialog's "..." button and that dialog as the data
// module's invoice dialog.
void InstallInvoiceRegistration();
