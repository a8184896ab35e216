/*
 * Builds the document-list windows and their pickers. A list's constructor hands
 * TBaseVoucherGLForm the description of its kind, and a picker's constructor builds its list first
 * and then calls MakePicker on it. Two switches turn a kind into a new object and answer nullptr
 * for a kind they do not name. Both ShowVoucherList calls go through one helper, which can preset
 * the filter before the window shows. SelectVoucherNO creates a picker, passes it to the hook,
 * runs it modally and reads the chosen number.
 */
#include "documents/framework/VoucherGLForms.h"

#include "foundation/lists/TFrameDateTimeSearch.h"

#include <memory>

namespace {

// VoucherGLDescOf answers nullptr for a kind without a description and the result is dereferenced
// at once, so a kind passed here must have its row. A new list class needs that row before it can
// be constructed.
const TVoucherGLDesc& DescOf(TVoucherType AType) { return *VoucherGLDescOf(AType); }

} // namespace

TFrmRkdgl::TFrmRkdgl(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtRKD), parent, AOpenQueryWhenShowForm) {}
// The list's constructor has finished when the body runs, so MakePicker changes a complete list.
TFrmGetRkdgl::TFrmGetRkdgl(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmRkdgl(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmCkdgl::TFrmCkdgl(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtCKD), parent, AOpenQueryWhenShowForm) {}
TFrmGetCkdgl::TFrmGetCkdgl(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmCkdgl(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmDhdgl::TFrmDhdgl(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtDHD), parent, AOpenQueryWhenShowForm) {}
TFrmGetDhdgl::TFrmGetDhdgl(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmDhdgl(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmPurchaseOrderGL::TFrmPurchaseOrderGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtCGDHD), parent, AOpenQueryWhenShowForm) {}
TFrmGetPurchaseOrderGL::TFrmGetPurchaseOrderGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmPurchaseOrderGL(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmPur_inGL::TFrmPur_inGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtCGRKD), parent, AOpenQueryWhenShowForm) {}
TFrmGetPur_inGL::TFrmGetPur_inGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmPur_inGL(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmQuotationgl::TFrmQuotationgl(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtQUOTATION), parent, AOpenQueryWhenShowForm) {}
TFrmGetQuotationgl::TFrmGetQuotationgl(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmQuotationgl(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmOrderGL::TFrmOrderGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtXSDHD), parent, AOpenQueryWhenShowForm) {}
TFrmGetOrderGL::TFrmGetOrderGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmOrderGL(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmXsdgl::TFrmXsdgl(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtXSCKD), parent, AOpenQueryWhenShowForm) {}
TFrmGetXsdgl::TFrmGetXsdgl(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmXsdgl(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmPRGL::TFrmPRGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtCGSQD), parent, AOpenQueryWhenShowForm) {}
TFrmGetPRGL::TFrmGetPRGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmPRGL(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmPRODGL::TFrmPRODGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtSCDHD), parent, AOpenQueryWhenShowForm) {}
TFrmGetPRODGL::TFrmGetPRODGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmPRODGL(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmOutReqGL::TFrmOutReqGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtCKSQD), parent, AOpenQueryWhenShowForm) {}
TFrmGetOutReqGL::TFrmGetOutReqGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmOutReqGL(parent, AOpenQueryWhenShowForm) {
    MakePicker(true);
}

TFrmSCPGDGL::TFrmSCPGDGL(QWidget* parent, bool AOpenQueryWhenShowForm)
    : TBaseVoucherGLForm(DescOf(vtSCPGD), parent, AOpenQueryWhenShowForm) {}
TFrmGetScpgdGL::TFrmGetScpgdGL(QWidget* parent, bool AOpenQueryWhenShowForm) : TFrmSCPGDGL(parent, AOpenQueryWhenShowForm) {
    // The one picker that passes false; the other eleven pass true.
    MakePicker(false);
}

namespace {

// A new list of the kind in the main window; APreset runs before it shows, so before its first
// search.
void ShowNewVoucherList(TVoucherType AType, const std::function<void(TBaseVoucherGLForm&)>& APreset) {
    // Leaves before a window is made. The creation lambda dereferences the list it gets, so a kind
    // that has a description must also have its case in CreateVoucherList.
    if (!VoucherGLDescOf(AType)) return;
    // Local and null at the start of each call, so no earlier window is carried over.
    QPointer<TBaseDataViewForm> form;
    ShowDataViewForm(
        [&](bool AOpen) -> TBaseDataViewForm* {
            TBaseVoucherGLForm* list = CreateVoucherList(AType, nullptr, AOpen);
            // The plain ShowVoucherList passes an empty function; calling that would throw, hence
            // the test.
            if (APreset) APreset(*list);
            return list;
        },
        form);
}

} // namespace

void ShowVoucherList(TVoucherType AType) { ShowNewVoucherList(AType, {}); }

void ShowVoucherList(TVoucherType AType, int AStateItem, int ADateType, int ADateRange) {
    // Captures by value, so the preset holds its own copies of the three numbers.
    ShowNewVoucherList(AType, [=](TBaseVoucherGLForm& AList) {
        TFrameDateTimeSearch* frame = AList.FrameDateTimeSearch1;
        frame->SetStatIndex(AStateItem);
        // The test is >= 0 because 0 is an index too: date type 0 is set, while -1 leaves the
        // list's own choice.
        if (ADateType >= 0) frame->SetDateByIndex(ADateType);
        frame->SetDateRangeIndex(ADateRange);
    });
}

// With a null parent the caller owns the result; otherwise Qt deletes it with the parent. A new
// kind needs a case here and in CreateVoucherPicker.
TBaseVoucherGLForm* CreateVoucherList(TVoucherType AType, QWidget* parent, bool AOpenQueryWhenShowForm) {
    switch (AType) {
    case vtRKD: return new TFrmRkdgl(parent, AOpenQueryWhenShowForm);
    case vtCKD: return new TFrmCkdgl(parent, AOpenQueryWhenShowForm);
    case vtDHD: return new TFrmDhdgl(parent, AOpenQueryWhenShowForm);
    case vtCGDHD: return new TFrmPurchaseOrderGL(parent, AOpenQueryWhenShowForm);
    case vtCGRKD: return new TFrmPur_inGL(parent, AOpenQueryWhenShowForm);
    case vtQUOTATION: return new TFrmQuotationgl(parent, AOpenQueryWhenShowForm);
    case vtXSDHD: return new TFrmOrderGL(parent, AOpenQueryWhenShowForm);
    case vtXSCKD: return new TFrmXsdgl(parent, AOpenQueryWhenShowForm);
    case vtCGSQD: return new TFrmPRGL(parent, AOpenQueryWhenShowForm);
    case vtSCDHD: return new TFrmPRODGL(parent, AOpenQueryWhenShowForm);
    case vtCKSQD: return new TFrmOutReqGL(parent, AOpenQueryWhenShowForm);
    case vtSCPGD: return new TFrmSCPGDGL(parent, AOpenQueryWhenShowForm);
    default: return nullptr;
    }
}

TBaseVoucherGLForm* CreateVoucherPicker(TVoucherType AType, QWidget* AOwner) {
    switch (AType) {
    case vtRKD: return new TFrmGetRkdgl(AOwner, true);
    case vtCKD: return new TFrmGetCkdgl(AOwner, true);
    case vtDHD: return new TFrmGetDhdgl(AOwner, true);
    case vtCGDHD: return new TFrmGetPurchaseOrderGL(AOwner, true);
    case vtCGRKD: return new TFrmGetPur_inGL(AOwner, true);
    case vtQUOTATION: return new TFrmGetQuotationgl(AOwner, true);
    case vtXSDHD: return new TFrmGetOrderGL(AOwner, true);
    case vtXSCKD: return new TFrmGetXsdgl(AOwner, true);
    case vtCGSQD: return new TFrmGetPRGL(AOwner, true);
    case vtSCDHD: return new TFrmGetPRODGL(AOwner, true);
    case vtCKSQD: return new TFrmGetOutReqGL(AOwner, true);
    case vtSCPGD: return new TFrmGetScpgdGL(AOwner, true);
    default: return nullptr;
    }
}

// One hook for the whole program, returned by reference so that a caller can assign it. It is
// empty until then, and an assigned function stays for later pickers until it is replaced.
std::function<void(TBaseVoucherGLForm&)>& VoucherPickerCreated() {
    static std::function<void(TBaseVoucherGLForm&)> hook;
    return hook;
}

void SelectVoucherNO(TVoucherType AVoucherType, QString& AVoucherNO) {
    // Created without an owner, so the unique_ptr alone frees the picker, on every way out.
    std::unique_ptr<TBaseVoucherGLForm> picker(CreateVoucherPicker(AVoucherType));
    if (!picker) return;
    if (VoucherPickerCreated()) VoucherPickerCreated()(*picker);
    // The number is read while the picker still exists; any answer but Accepted leaves AVoucherNO
    // as it was.
    if (picker->exec() == QDialog::Accepted) AVoucherNO = picker->CurrentVoucherNO();
}
