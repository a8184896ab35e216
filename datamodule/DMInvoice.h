#pragma once
// The invoice dialog as the data module sees it: what it shows and what the operator answers.
// The window layer installs the dialog; tests answer it themselves. Without one, the
// registration is as if cancelled.

#include <QDate>
#include <QString>

#include <functional>

struct TInvoiceInput {
    QString InvoiceType;   // the key text of the type list
    QDate InvoiceDate;     // the date shown
    bool bDated = true;    // the date's check box: unticked, no invoice is registered
    QString InvoiceNO;
    QString AmountText;    // as the amount edit shows it (digit grouping included)
    QString InvoiceMemo;
    bool bMaskAmount = false;  // the operator may not see the amount
};

// Shows the dialog over the input; true on OK with the input updated, false on cancel.
using TInvoiceDialog = std::function<bool(TInvoiceInput& AInput)>;
TInvoiceDialog& InvoiceDialog();
