#pragma once
// Which stored documents the signed-in operator may read. A document is read where it has a
// line in a warehouse the operator may read (transfers: a source or target warehouse) and where
// every department it names is one the operator may read: the header's department, and the
// department of the header's employee (an employee without a department is readable only to an
// operator without department restrictions), as the writes test them. Lists, the editors'
// navigation, the editors' open by number and the pickers all take this one condition.

#include "foundation/common/VoucherType.h"

#include <QString>
#include <QStringList>

class TDM;

// The condition on the kind's header for the documents the operator may read, the header named
// AHeader in the statement ("rkdhz", or its alias); empty when the operator reads every document
// of the kind. Database errors of the right reads propagate.
QString VoucherReadCondition(TDM& dm, TVoucherType AType, const QString& AHeader);

// The departments' part of VoucherReadCondition alone: for a read whose rows are lines that
// each keep their own warehouse (a report's rows), the warehouse being tested on the line.
// Empty when the kind names no department or the operator reads every department.
QString VoucherDepartmentReadCondition(TDM& dm, TVoucherType AType, const QString& AHeader);

// What the operator may do with the document AVoucherNO of the kind: it is not stored, it is
// stored but another's to read, or he may read it. Database errors propagate.
enum class TVoucherAccess { Missing, Refused, Readable };
TVoucherAccess VoucherAccess(TDM& dm, TVoucherType AType, const QString& AVoucherNO);

// The operator's condition on a column of warehouse codes (a line's warehouse, a stock row's):
// "column in (readable warehouses)"; empty when he reads every warehouse.
QString WarehouseReadCondition(TDM& dm, const QString& AColumn);

// The warehouses the operator may read, in the warehouse list's order.
QStringList ReadableWarehouseCodes(TDM& dm);

// The titles ("code - name") of the warehouses the operator may change, in the warehouse list's
// order: what a document editor offers, its save refusing any other warehouse.
QStringList WriteableWarehouseTitles(TDM& dm);
