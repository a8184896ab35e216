#pragma once
// The document opener: the one place where a document editor is created. Callers name a
// document kind by its type code; the class table (kept as data) gives the entry right and the
// editor class, which for some kinds depends on the workstation's switches for warehouse and
// position per line and for lots per line. Each editor class registers its factory under its
// class name; a row whose class has no factory opens nothing, like a code without an editor.

#include "foundation/common/CommonEnums.h"
#include "foundation/common/VoucherType.h"
#include "datamodule/RecUSER.h"

#include <QString>

#include <functional>
#include <vector>

class TBaseVoucherForm;

// How a row of the class table depends on a switch.
enum class TSwitchRule { Any, Off, On };

struct TVoucherClassRow {
    TVoucherType Type;
    quint8 RecUSER::*Right;
    TSwitchRule WP;     // bmultwpinvoucher
    TSwitchRule Batch;  // bmultbatch
    const char* ClassName;
    const char* Caption;
};

const std::vector<TVoucherClassRow>& VoucherClassTable();
// The row of the type for those switch values; nullptr for a code without an editor.
const TVoucherClassRow* VoucherClassFor(TVoucherType AType, bool AMultiWP, bool AMultBatch);

// Creates an editor (owner: the application) that runs the command with the number when shown.
using TVoucherFormFactory = std::function<TBaseVoucherForm*(CMD ACMD, const QString& AVoucherNO)>;
// An empty factory removes the class.
void RegisterVoucherEditor(const QString& AClassName, TVoucherFormFactory AFactory);
bool HasVoucherFactory(const QString& AClassName);
// The type has an editor class for the current switches whose factory is registered.
bool HasVoucherEditor(TVoucherType AType);

// Right check, class choice, reuse or creation. Nothing happens for a code without an editor;
// a missing right shows "NoRightPlsContactAdmin". An error while the new editor executes its
// opening command is logged and shown, and the half-open editor freed; an error while it is
// created reaches the caller. Answers the editor opened (or the one reused), nullptr when none
// opened: callers that fill the new document write into that editor only.
TBaseVoucherForm* OpenVoucherForm(TVoucherType AVoucherType, CMD ACMD, const QString& AVoucherNO, bool AReuse);
// The reuse-or-create step for a row of the class table; the editor as OpenVoucherForm answers.
TBaseVoucherForm* ShowVoucherForm(const TVoucherClassRow& AClass, CMD ACMD, const QString& AVoucherNO, bool AReuse);

// The main window's menu action of a kind ("rkd" for the stock-in); empty for a kind without one.
QString VoucherActionName(TVoucherType AType);
// The kinds that have a menu action, in menu order.
const std::vector<TVoucherType>& VoucherActionTypes();
