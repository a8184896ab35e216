#pragma once
// The one-byte document-type code that names a document kind everywhere (opener, writers,
// readers, posting, lists, numbering, attachments), and its tables in the database.

#include <QString>
#include <QtGlobal>

enum TVoucherType : quint8 {
    vtCGDHD = 0,      // purchase order
    vtCGRKD = 1,      // purchase receipt
    vtRKD = 5,        // stock-in
    vtCKD = 6,        // stock-out
    vtXSCKD = 7,      // sales delivery
    vtXSDHD = 8,      // sales order
    vtQUOTATION = 9,  // quotation
    vtDHD = 13,       // transfer
    vtCKSQD = 14,     // out request
    vtQCKC = 19,      // opening stock
    vtNoType = 20,    // no document kind: what the reverse lookups give for an unknown name
    vtCGSQD = 21,     // purchase requisition
    vtSCDHD = 22,     // production order
    vtSCPGD = 23,     // job assignment
};

// Header table of the kind; empty for a code without a kind.
QString GetVoucherHzTable(TVoucherType type);
// Line table of the kind; the sales order's is "`order`" with its back-quotes (a reserved word).
QString GetVoucherTable(TVoucherType type);
// Date column of the header; empty for the opening stock and a code without a kind.
QString GetVoucherDateField(TVoucherType type);
// The kind whose line table is `name` (case-insensitive, the sales order's without
// back-quotes); vtNoType for any other name.
TVoucherType GetVoucherTypeByTable(const QString& name);
// The kind whose short name in the stock-ledger reports is `name` (case-insensitive);
// vtNoType for any other name, the quotation's included (it has no ledger).
TVoucherType GetVoucherTypeByName(const QString& name);
