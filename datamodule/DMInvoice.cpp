/*
 * Checks that a voucher of one of four types exists, lets the operator fill in its invoice data,
 * and writes the answer to the voucher's header row. Data runs from the arguments into a
 * TInvoiceInput, through the installed dialog, and back out into one UPDATE. The row can vanish
 * while the dialog is open, so it is looked for before the dialog and its match counted again
 * after the update.
 */
#include "datamodule/DMInvoice.h"

#include "datamodule/DM.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/FixedFormatSettings.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/FormatFloatN.h"
#include "foundation/common/SqlText.h"
#include "foundation/language/Language.h"

// Returns a reference to the one function-local object, so assigning to the result installs the
// dialog for later calls.
TInvoiceDialog& InvoiceDialog() {
    static TInvoiceDialog dialog;
    return dialog;
}

bool TDM::RecordInvoice(TVoucherType AVoucherType, const QString& AVoucherNO, const QString& AInvoiceDate,
                        const QString& AInvoiceType, const QString& AInvoiceNO, const QString& AInvoiceMemo,
                        double AInvoiceAmount, QString& ErrorMessage) {
    // An unlisted type fails with ErrorMessage left untouched.
    if (AVoucherType != vtCGRKD && AVoucherType != vtRKD && AVoucherType != vtCKD && AVoucherType != vtXSCKD)
        return false;
    if (!CurrentUser.Invoice) {
        ErrorMessage = GetLangString(QStringLiteral("NoRightPlsContactAdmin"));
        return false;
    }
    const QString table = GetVoucherHzTable(AVoucherType);
    // Shared by the existence check and both updates, so they address the same voucher.
    const QString where = QStringLiteral("voucherno=\"%1\"").arg(EscapeSQLStr(AVoucherNO));
    try {
        if (DataFrom(QStringLiteral("select VoucherNO from %1 where %2").arg(table, where))->IsEmpty()) {
            ErrorMessage = QLatin1Char('\'') + AVoucherNO + QLatin1Char('\'') + GetLangString(QStringLiteral("VoucherNotExist"));
            return false;
        }
    } catch (const std::exception& e) {
        ErrorMessage = ShowDbError(e);
        return false;
    }

    TInvoiceInput input;
    input.InvoiceType = AInvoiceType;
    input.InvoiceDate = QDate::currentDate();
    QDateTime given;
    // A date that is empty or cannot be parsed leaves today's date in place.
    if (!AInvoiceDate.isEmpty() && TryStrToDateTime(AInvoiceDate, given, FixedFormatSettings)) input.InvoiceDate = given.date();
    input.InvoiceNO = AInvoiceNO;
    input.AmountText = FormatFloatN(AInvoiceAmount, FormatAmountFloat);
    input.InvoiceMemo = AInvoiceMemo;
    input.bMaskAmount = AVoucherType == vtXSCKD ? CurrentUser.HideSellingPrice != 0 : CurrentUser.HidePrice != 0;
    // Cancelling counts as success: true is returned and nothing is written.
    if (!InvoiceDialog() || !InvoiceDialog()(input)) return true;

    QString sql;
    if (input.bDated) {
        // One multi-argument arg() call fills every placeholder, so a "%3" typed into the memo
        // stays text; chained calls would substitute it.
        sql = QStringLiteral("update %1 set InvoiceType=\"%2\",InvoiceDate=\"%3\",InvoiceNO=\"%4\",InvoiceAmount=%5,"
                             "InvoiceMemo=\"%6\" where %7")
                  .arg(table, EscapeSQLStr(input.InvoiceType), input.InvoiceDate.toString(QStringLiteral("yyyy-MM-dd")),
                       EscapeSQLStr(input.InvoiceNO),
                       QString::number(StringToFloatDefSkipping(input.AmountText, 0), 'f', FormatAmountFloat),
                       EscapeSQLStr(input.InvoiceMemo), where);
    } else {
        sql = QStringLiteral("update %1 set InvoiceType=\"\",InvoiceDate=NULL,InvoiceNO=\"\",InvoiceAmount=0,"
                             "InvoiceMemo=\"\" where %2")
                  .arg(table, where);
    }
    if (!ExecSQL(sql, ErrorMessage, false)) return false;
    // Deleted on another workstation while the dialog was open: nothing was recorded.
    if (dmglobal.MatchedRows() == 0) {
        // Only the first "%s" is replaced; a text without one is shown unchanged.
        QString text = GetLangString(QStringLiteral("VoucherNoLongerExists"));
        const int at = text.indexOf(QLatin1String("%s"));
        if (at >= 0) text.replace(at, 2, AVoucherNO);
        ErrorMessage = text;
        return false;
    }
    return true;
}
