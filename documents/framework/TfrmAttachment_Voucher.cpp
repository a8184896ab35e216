/*
 * Shows a document's attachments in a modal dialog that OK closes only after SaveAttachmentList
 * succeeds, and returns the stored count to the caller.
 */
#include "documents/framework/TfrmAttachment_Voucher.h"

#include "foundation/lists/TFrameAttachs.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmAttachment_Voucher::TfrmAttachment_Voucher(QWidget* AOwner) : TBaseModalInputForm(AOwner) {
    setObjectName(QStringLiteral("frmAttachment_Voucher"));
    setWindowTitle(QStringLiteral("单据附件"));
    auto* layout = new QVBoxLayout(PanelClient);
    layout->setContentsMargins(0, 0, 0, 0);
    FrameAttachs1 = new TFrameAttachs(PanelClient);
    layout->addWidget(FrameAttachs1);
    // The base's direct accept() has to go, or OK would close the dialog even when saving failed.
    disconnect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmAttachment_Voucher::BitBtn1Click);
    FormCreate();
}

void TfrmAttachment_Voucher::BitBtn1Click() {
    if (FrameAttachs1->SaveAttachmentList()) accept();
}

int ShowVoucherAttachments(QWidget* AOwner, TVoucherType AVoucherType, const QString& AVoucherNO) {
    TfrmAttachment_Voucher dialog(AOwner);
    dialog.FrameAttachs1->GetAttachmentList(QStringLiteral("attachments_voucher"), QStringLiteral("VoucherNO"),
                                            AVoucherType, AVoucherNO);
    dialog.exec();
    // Read after exec() whichever way the dialog closed, since a failed OK followed by a cancel
    // may still have stored some files.
    return dialog.FrameAttachs1->StoredCount();
}
