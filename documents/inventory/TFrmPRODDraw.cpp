// A production order drawn from a posted sales order: the order's lines are merged into the
// grid by part number through the line driver, so that each drawn line is filled and priced as
// a typed one, and the sales order is stamped as drawn into production.

#include "documents/inventory/TFrmPROD.h"

#include "datamodule/DM.h"
#include "datamodule/storage/TDMStorage.h"
#include "documents/framework/TBaseVoucherGLForm.h"
#include "documents/framework/VoucherGLForms.h"
#include "documents/inventory/StockColumns.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TFrameDateTimeSearch.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// Posted sales orders with an open remaining quantity that neither production nor purchasing
// has drawn yet, not closed.
constexpr int kUndrawnSalesOrders = 7;

// The condition on the sales order's number, escaped.
QString OrderCondition(const QString& AVoucherNO) {
    return QStringLiteral("voucherno=\"%1\"").arg(EscapeSQLStr(AVoucherNO));
}

} // namespace

void TFrmPROD::Action_MoreSOExecute() {
    if (nowStatus != TEditStatus::desEdit && nowStatus != TEditStatus::desAdd) return;
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(vtXSDHD, this));
    if (!picker) return;
    picker->FrameDateTimeSearch1->SetStatIndex(kUndrawnSalesOrders);
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    if (picker->exec() != QDialog::Accepted) return;
    const QString no = picker->CurrentVoucherNO().trimmed();
    picker.reset();
    QString error;
    const std::optional<bool> exists = no.isEmpty() ? std::optional<bool>(false) : Storage().IsVoucherExist(vtXSDHD, no, error);
    if (!exists) {
        MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return;
    }
    if (!*exists) {
        MessageBox(this, GetLangString(QStringLiteral("VoucherNotExist")), GetLangString(QStringLiteral("MTError")),
                   TMsgIcon::Error);
        return;
    }
    // An order drawn before is drawn again only when the operator confirms it.
    // A draw date that cannot be read draws nothing: the question is never skipped.
    const std::optional<QVariant> drawn =
        DM->CheckedFieldValue(QStringLiteral("orderhz"), QStringLiteral("mousedate"), OrderCondition(no), error);
    if (!drawn) {
        MessageBox(this, error, GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Warning);
        return;
    }
    if (!drawn->isNull() && !drawn->toString().isEmpty()) {
        const QString at = drawn->typeId() == QMetaType::QDateTime
                               ? drawn->toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                               : drawn->toString();
        if (MessageBox(this, FormatLangText(GetLangString(QStringLiteral("askmouse")), {no, at}),
                       GetLangString(QStringLiteral("MTInformation")), TMsgIcon::Question,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (!Storage().GetAXSDHD(no, Records.xsdhd)) {
        MessageBox(this, GetLangString(QStringLiteral("VoucherNotExist")), GetLangString(QStringLiteral("MTError")),
                   TMsgIcon::Error);
        return;
    }
    const RecORDERHZ& head = Records.xsdhd.XSDHDHZ;
    EdtBZ->setPlainText(head.Memo);
    for (int i = 0; i < 5; ++i) edtReserved[i]->setText(head.Reserved[static_cast<std::size_t>(i)]);
    // The ordered quantity is drawn, not the quantity the order asks production for.
    for (const RecORDER& line : Records.xsdhd.XSDHDS) DrawSalesLine(line.PartNumber, line.Quantity);
    sgVoucherDetail->setFocus();
    DM->ExecSQL(QStringLiteral("update orderhz set mousedate=now() where %1").arg(OrderCondition(no)), false);

    // Lines without a quantity above 0 go; one empty row stays for the next line.
    DropRowsWithoutQuantity();
}

void TFrmPROD::DrawSalesLine(const QString& APartNumber, double AQty) {
    DrivePartQuantity(APartNumber, AQty, AQty, true);
}
