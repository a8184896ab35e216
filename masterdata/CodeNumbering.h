#pragma once
// The codes the lists propose when the operator adds a goods item, a customer or a supplier.
// Each workstation chooses its rule in stock.ini [switch] (AutoPartNumberMode,
// AutoSupplierNOMode, AutoCustomerNOMode); the lists call these at the point where the new
// row is appended and put the result into its key, which stays empty for "no code".

#include <QString>

class TDM;

// The EAN-13 check digit of twelve digits: weights 1 and 3 from the left.
int EAN13CheckDigit(const QString& A12Digits);

// The goods code after ASeed (the list's last or current row): mode 1 counts up the last run
// of digits (TDM::GetNewSN); mode 2 counts up the first twelve digits of an all-digit seed of
// at least twelve and appends the EAN-13 check digit, any other seed as mode 1; mode 0 gives
// no code. A seed without digits gives no code. EConvertError beyond 64 bits.
QString ProposePartNumber(const QString& ASeed, int AMode);

// The rule of a customer or supplier code.
struct TPartnerNumbering {
    QString Table;     // "customer", "gfdw"
    QString KeyField;  // "CustomerNO", "SupplierNo"
    bool Auto = true;  // AutoCustomerNO, AutoSupplierNO
    int Mode = 1;      // -1 none, 0 serial as wide as the key column, 1 the last code counted up
};
// The current rule of the workstation.
TPartnerNumbering SupplierNumbering();
TPartnerNumbering CustomerNumbering();

// The customer or supplier code after ASeed (the code of the list's last row as shown):
// mode 0 is one more than the largest numeric code exactly as wide as the key column,
// zero-padded to that width; mode 1 counts up the seed; the switch off or any other mode
// gives no code. Database errors propagate.
QString ProposePartnerNO(TDM& ADM, const TPartnerNumbering& ARule, const QString& ASeed);
