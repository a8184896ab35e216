// The editors' find command: a stored document of the editor's kind chosen in its picker.

#include "documents/framework/TBaseVoucherForm.h"
#include "documents/framework/VoucherGLForms.h"

TCommandResult TBaseVoucherForm::Action_FindExecute() {
    QString no;
    SelectVoucherNO(nowVoucherType, no);
    if (no.isEmpty()) return TCommandResult::Aborted;
    LoadVoucher(no);
    // The found document may need the other style of editor; the navigation's place stays where
    // it was.
    if (!CheckMultWPStyle(CMD::cmdVIEW) || !CheckMultBatchStyle(CMD::cmdVIEW)) return TCommandResult::Aborted;
    return TCommandResult::Done;
}
