#pragma once
// Our company's record (name, address, bank, contact): the root of the department and
// warehouse trees, the own-company fields of printed documents. The dialog shows the data
// module's cached row, which the caller has put in edit state, and writes its controls into
// the row on StoreRow; the caller posts it.

#include "foundation/forms/TBaseModalInputForm.h"
#include "masterdata/MasterTreeLists.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class TFrmOurCompany : public TBaseModalInputForm {
    Q_OBJECT
public:
    // Without AWritable the OK button stays disabled: the operator only reads the record.
    TFrmOurCompany(QWidget* AOwner, bool AWritable);

    QTabWidget* PageControl1;
    QLineEdit *DBEdit1, *edtContact, *edtContact_Tel, *edtTel, *edtFax, *edtQQ, *edtEmail, *edtZIPCode, *edtAddress,
        *edtBankOfDeposit, *edtAccountNO, *edtTaxNo;
    QPlainTextEdit* DBMemo1;

    void FormShow() override;
    void StoreRow();

private:
    TRowEdits FEdits;
};
