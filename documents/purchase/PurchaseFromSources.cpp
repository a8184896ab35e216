/*
 * Turns a sales order chosen in a picker into lines of an open purchase document, and holds the
 * stock arithmetic and the used-before question this needs. FillFromSalesOrderBOM drives the path:
 * pick an order, check that it exists, ask about an earlier use, load it, explode its lines
 * through a hidden split dialog and hand the parts to the form's DrivePartQuantity. The stamp is
 * written only after the lines are placed, so an early return leaves the order unmarked.
 */
#include "documents/purchase/PurchaseFromSources.h"

#include "datamodule/DM.h"
#include "datamodule/DMStockFigures.h"
#include "datamodule/DMValidators.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/TFrmBomSplit.h"
#include "documents/framework/VoucherGLForms.h"
#include "foundation/common/DBSettings.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/lists/DateRange.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "foundation/controls/TSelectorEdit.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QLineEdit>
#include <QSignalBlocker>

#include <memory>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// The number is escaped before it goes between the double quotes, so a quote inside it cannot end
// the SQL text early. UseAgain and StampUsed both take their condition from here and so address
// the same rows.
QString NumberCondition(const QString& AVoucherNO) {
    return QStringLiteral("voucherno=\"%1\"").arg(EscapeSQLStr(AVoucherNO));
}

// The quantity of the sold item that is needed, by ProductPurQty.
double NeededQuantity(const RecORDER& ALine) {
    // Mode 3 takes the whole ordered quantity; other modes start from what is left to deliver.
    // With 10 ordered, 4 left and 3 in stock, mode 3 gives 10 and mode 1 gives 4 - 3 = 1.
    if (ProductPurQty == 3) return ALine.ProductQty;
    return LessStockOnHand(ProductPurQty, ALine.PartNumber, ALine.RemainingQuantity);
}

} // namespace

double LessStockOnHand(int AMode, const QString& APartNumber, double AQuantity) {
    if (AMode != 1 && AMode != 2) return AQuantity;
    // The stock the request is reduced by is the stock the operator may read: of every warehouse
    // only when he reads them all.
    const double stock = GetReadableRealQOH(*DM, APartNumber, QString(), QString());
    // The result may be zero or negative and is returned so: 10 asked with 15 in stock gives -5 in
    // mode 1, and with a lower limit of 8 gives 3 in mode 2. The caller decides what such a
    // quantity means.
    double quantity = AQuantity - stock;
    if (AMode == 2) quantity += GetLowerLimit(*DM, APartNumber);
    return quantity;
}

bool UseAgain(QWidget* AParent, const char* AKey, const QString& ATable, const QString& AColumn,
              const QString& AVoucherNO) {
    // A use date that cannot be read draws nothing: the question is never skipped.
    QString error;
    const std::optional<QVariant> used = DM->CheckedFieldValue(ATable, AColumn, NumberCondition(AVoucherNO), error);
    if (!used) {
        MessageBox(AParent, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return false;
    }
    if (used->isNull()) return true;
    const QString at = used->typeId() == QMetaType::QDateTime
                           ? used->toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                           : used->toString();
    if (at.isEmpty()) return true;
    return MessageBox(AParent, FormatLangText(GetLangString(QString::fromLatin1(AKey)), {AVoucherNO, at}),
                      GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Question,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void StampUsed(const QString& ATable, const QString& AColumn, const QString& AVoucherNO) {
    // The three-argument form of arg fills all places in one pass, so a "%1" inside the number
    // stays plain text.
    DM->ExecSQL(QStringLiteral("update %1 set %2=now() where %3").arg(ATable, AColumn, NumberCondition(AVoucherNO)),
                false);
}

void FillFromSalesOrderBOM(TBaseVoucherForm& AForm, const TSalesOrderBOMStyle& AStyle) {
    if (AForm.nowStatus != TEditStatus::desEdit && AForm.nowStatus != TEditStatus::desAdd) return;
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(vtXSDHD, &AForm));
    if (!picker) return;
    picker->FrameDateTimeSearch1->SetDateRangeIndex(drAll);
    picker->FrameDateTimeSearch1->SetStatIndex(AStyle.PickerState);
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    if (picker->exec() != QDialog::Accepted) return;
    // The number is copied out before the reset destroys the picker.
    const QString chosen = picker->CurrentVoucherNO();
    picker.reset();
    const QString no = chosen.trimmed();
    if (!no.isEmpty()) {
        QString error;
        const std::optional<bool> exists = AForm.Storage().IsVoucherExist(vtXSDHD, no, error);
        if (!exists) {
            MessageBox(&AForm, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
            return;
        }
        if (!*exists) {
            MessageBox(&AForm, GetLangString(QStringLiteral("VoucherNotExist")), GetLangString(QStringLiteral("MTError")),
                       TMsgIcon::Error);
            return;
        }
    }
    if (AStyle.PurchaseRules && !UseAgain(&AForm, "asksouse", QStringLiteral("orderhz"), QStringLiteral("pousedate"), chosen))
        return;
    // Cleared first, so that an empty choice leaves no lines of an order loaded earlier and the
    // loop below has nothing to do.
    AForm.Records.xsdhd = AXSDHD();
    if (!no.isEmpty()) AForm.Storage().GetAXSDHD(no, AForm.Records.xsdhd);

    {
        // The dialog as a work object: never shown, its tree rebuilt for each sold item.
        TFrmBomSplit bom(&AForm);
        for (const RecORDER& line : AForm.Records.xsdhd.XSDHDS) {
            if (line.RemainingQuantity == 0) continue;
            double needed = AStyle.PurchaseRules ? NeededQuantity(line) : line.RemainingQuantity;
            if (!AStyle.PurchaseRules && needed < 0) continue;
            // The tree is built for the quantity as written, so that quantity is the one placed.
            const QString text = QString::number(needed, 'f', FormatQtyFloat);
            needed = text.toDouble();
            // Tested after the rounding: with two decimals 0.004 has become 0.00 and is dropped
            // here.
            if (AStyle.PurchaseRules && needed <= 0) continue;
            bom.EdtPartNumber->setText(line.PartNumber);
            {
                const QSignalBlocker quiet(bom.EdtQuantity);
                bom.EdtQuantity->setText(text);
            }
            bom.EdtQuantityChange();
            if (bom.NodeCount() < 2) {
                // Both quantities are the same, because any reduction by stock was already made in
                // NeededQuantity; a component below is reduced by its own stock instead.
                AForm.DrivePartQuantity(line.PartNumber, needed, needed, AStyle.FirstMatch);
            } else {
                for (const auto& [part, quantity] : bom.LineParts())
                    AForm.DrivePartQuantity(part, quantity,
                                            AStyle.PurchaseRules ? LessStockOnHand(BOMPurQty, part, quantity) : quantity,
                                            AStyle.FirstMatch);
            }
            AForm.sgVoucherDetail->setFocus();
        }
    }
    if (!AStyle.PurchaseRules) return;
    StampUsed(QStringLiteral("orderhz"), QStringLiteral("pousedate"), chosen);
    // Rows are dropped once at the end, since a row at zero or less may still grow from a later
    // sold item.
    AForm.DropRowsWithoutQuantity();
}
