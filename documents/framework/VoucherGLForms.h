#pragma once
// The twelve document lists and their pickers. Each class is its kind's description run by
// TBaseVoucherGLForm; the class gives the window its name (its section in the layout and
// language files). A picker is its list as a modal dialog: the caller creates it, may preset
// the date frame's range and state, runs it and reads "voucherno" of the current row (or of
// the selected rows) when it answers OK.

#include "documents/framework/TBaseVoucherGLForm.h"

#include <functional>

// The stock-in list and picker.
class TFrmRkdgl : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmRkdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetRkdgl : public TFrmRkdgl {
    Q_OBJECT
public:
    explicit TFrmGetRkdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The stock-out list and picker.
class TFrmCkdgl : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmCkdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetCkdgl : public TFrmCkdgl {
    Q_OBJECT
public:
    explicit TFrmGetCkdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The transfer list and picker.
class TFrmDhdgl : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmDhdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetDhdgl : public TFrmDhdgl {
    Q_OBJECT
public:
    explicit TFrmGetDhdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The purchase order list and picker.
class TFrmPurchaseOrderGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmPurchaseOrderGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetPurchaseOrderGL : public TFrmPurchaseOrderGL {
    Q_OBJECT
public:
    explicit TFrmGetPurchaseOrderGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The purchase receipt list and picker.
class TFrmPur_inGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmPur_inGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetPur_inGL : public TFrmPur_inGL {
    Q_OBJECT
public:
    explicit TFrmGetPur_inGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The quotation list and picker.
class TFrmQuotationgl : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmQuotationgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetQuotationgl : public TFrmQuotationgl {
    Q_OBJECT
public:
    explicit TFrmGetQuotationgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The sales order list and picker.
class TFrmOrderGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmOrderGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetOrderGL : public TFrmOrderGL {
    Q_OBJECT
public:
    explicit TFrmGetOrderGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The sales delivery list and picker.
class TFrmXsdgl : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmXsdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetXsdgl : public TFrmXsdgl {
    Q_OBJECT
public:
    explicit TFrmGetXsdgl(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The purchase requisition list and picker.
class TFrmPRGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmPRGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetPRGL : public TFrmPRGL {
    Q_OBJECT
public:
    explicit TFrmGetPRGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The production order list and picker.
class TFrmPRODGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmPRODGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetPRODGL : public TFrmPRODGL {
    Q_OBJECT
public:
    explicit TFrmGetPRODGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The out request list and picker.
class TFrmOutReqGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmOutReqGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetOutReqGL : public TFrmOutReqGL {
    Q_OBJECT
public:
    explicit TFrmGetOutReqGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// The job assignment list and picker.
class TFrmSCPGDGL : public TBaseVoucherGLForm {
    Q_OBJECT
public:
    explicit TFrmSCPGDGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};
class TFrmGetScpgdGL : public TFrmSCPGDGL {
    Q_OBJECT
public:
    explicit TFrmGetScpgdGL(QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
};

// Creates the list of a kind as a window of the main window (always a new one); nothing for a
// kind without a list. Errors while it shows are logged and shown, and the window freed.
void ShowVoucherList(TVoucherType AType);
// The same with its date-and-state filter preset before its first search: the state item, the
// date type (-1 keeps the list's own) and the date-range preset.
void ShowVoucherList(TVoucherType AType, int AStateItem, int ADateType, int ADateRange);
// Creates the list of a kind (not shown); nullptr for a kind without one.
TBaseVoucherGLForm* CreateVoucherList(TVoucherType AType, QWidget* parent = nullptr, bool AOpenQueryWhenShowForm = true);
// Creates the picker of a kind (its query runs when it shows); nullptr for a kind without one.
TBaseVoucherGLForm* CreateVoucherPicker(TVoucherType AType, QWidget* AOwner = nullptr);

// The picker of the kind, shown modally; on OK AVoucherNO receives the current row's number,
// otherwise it keeps its value. A kind without a picker returns at once.
void SelectVoucherNO(TVoucherType AVoucherType, QString& AVoucherNO);
// Tests and the editors' callers reach the picker while it is shown through this hook (it
// runs after the picker is created and before it is shown).
std::function<void(TBaseVoucherGLForm&)>& VoucherPickerCreated();
