/*
 * Computes the next goods, customer or supplier code from a seed code or from the database. The
 * two rule functions copy the workstation's settings at the moment of the call, and
 * ProposePartnerNO follows the copy it is given.
 */
#include "masterdata/CodeNumbering.h"

#include "datamodule/DM.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LocalSettings.h"

int EAN13CheckDigit(const QString& A12Digits) {
    int odd = 0, even = 0;
    for (int i = 0; i < 12 && i < A12Digits.size(); ++i) {
        const int d = A12Digits[i].digitValue();
        if (i % 2 == 0) odd += d;
        else even += d;
    }
    // For 690123456789 odd is 26 and even is 34: 3*34+26 = 128, so the digit is 10-8 = 2. The
    // outer % 10 turns a 10 into 0.
    return (10 - (3 * even + odd) % 10) % 10;
}

QString ProposePartNumber(const QString& ASeed, int AMode) {
    switch (AMode) {
    case 1: return TDM::GetNewSN(ASeed);
    case 2:
        if (ASeed.size() > 11 && IsDigitStr(ASeed)) {
            // A thirteenth digit, the old check digit, is dropped before counting: 6901234567892
            // becomes 690123456790 and then 6901234567908.
            const QString next = TDM::GetNewSN(ASeed.left(12));
            return next + QString::number(EAN13CheckDigit(next));
        }
        return TDM::GetNewSN(ASeed);
    default: return QString();
    }
}

TPartnerNumbering SupplierNumbering() {
    return {QStringLiteral("gfdw"), QStringLiteral("SupplierNo"), AutoSupplierNO, AutoSupplierNOMode};
}

TPartnerNumbering CustomerNumbering() {
    return {QStringLiteral("customer"), QStringLiteral("CustomerNO"), AutoCustomerNO, AutoCustomerNOMode};
}

QString ProposePartnerNO(TDM& ADM, const TPartnerNumbering& ARule, const QString& ASeed) {
    if (!ARule.Auto) return QString();
    switch (ARule.Mode) {
    case 0: return ADM.GetNewNO(ARule.Table, ARule.KeyField, ADM.GetFieldLength(ARule.Table, ARule.KeyField), QString());
    case 1: return TDM::GetNewSN(ASeed);
    default: return QString();
    }
}
