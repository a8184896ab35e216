#pragma once
// The attachments of a document ("单据附件"): the attachment frame over table
// attachments_voucher, the document's number and kind; OK stores what was added.

#include "foundation/common/VoucherType.h"
#include "foundation/forms/TBaseModalInputForm.h"

class TFrameAttachs;

class TfrmAttachment_Voucher : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TfrmAttachment_Voucher(QWidget* AOwner = nullptr);

    TFrameAttachs* FrameAttachs1;

    // Stores the new files; the dialog closes with OK once every one of them is stored, and
    // stays open over those that are not (those stored keep their rows: OK again stores the rest).
    void BitBtn1Click();
};

// Shows the attachments of a stored document modally, owned by AOwner; the number of stored
// attachments afterwards (what the attachment button shows; files added and not stored left
// out).
int ShowVoucherAttachments(QWidget* AOwner, TVoucherType AVoucherType, const QString& AVoucherNO);
