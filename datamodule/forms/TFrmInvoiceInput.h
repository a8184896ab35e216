#pragma once
// The invoice registration dialog ("登记发票") of the data module's RecordInvoice: date with its
// check box (unticked: no invoice), type from the invoice types, number, amount and memo.
// Its "..." opens the invoice-type picker that the document framework installs.

#include "datamodule/DMInvoice.h"
#include "foundation/forms/TBaseModalInputForm.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TDBDateTime;
class TKeyComboBox;
class TLabeledEdit;

// What the invoice-type picker answers: the list of types changed (the combo reloads it) and,
// when one was chosen, its name (empty: none chosen).
struct TInvoiceTypePick {
    bool bUpdate = false;
    QString InvoiceType;
};
using TInvoiceTypePicker = std::function<TInvoiceTypePick(QWidget* AOwner)>;
// Installed by the document framework; without one the "..." button does nothing.
TInvoiceTypePicker& InvoiceTypePicker();

class TFrmInvoiceInput : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmInvoiceInput(QWidget* parent = nullptr);

    QLabel *Label1, *Label6, *lbInvoiceMemo;
    TDBDateTime* dtpInvoiceDate;
    TKeyComboBox* cboInvoiceType;
    QToolButton* sbtnMoreInvoiceType;
    TLabeledEdit *lbeInvoiceNO, *lbeInvoiceAmount;
    QPlainTextEdit* MemoInvoice;

    // Prefills from the input / writes the answer into it.
    void SetInput(const TInvoiceInput& AInput);
    void GetInput(TInvoiceInput& AInput) const;

    void FormCreate() override;
    void dtpInvoiceDateChange();
    void sbtnMoreInvoiceTypeClick();
    void lbeInvoiceAmountEnter();
    void lbeInvoiceAmountExit();
    // The amount's key filter: false drops the character (with a beep).
    static bool IsAmountKey(QChar AKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadInvoiceTypes();
};

// Installs the dialog as the data module's invoice dialog.
void InstallInvoiceInputDialog();
