#pragma once
// The lines of stock-ins, purchase receipts, stock-outs, deliveries and transfers carry what
// their posted header says of them: the posting moment (`PostedAt`) and the document's own
// date (`DocDate`), both NULL while the document is not posted. The posting sets them with the
// header's stamp and an undo clears them with it, so that the history reports find a goods
// item's latest documents through the key (goods, document date, posting moment) instead of
// meeting every line with its header.

#include "platform/mysql/MyConnection.h"

#include <QString>

namespace posting {

using tarvik::mysql::TMyConnection;

// Copies the stamp of the posted header `voucherNo` to its lines in `lineTable` (one of the five
// line tables; any other is left alone).
void StampPostedLines(TMyConnection& conn, const QString& lineTable, const QString& voucherNo);
// The same for the lines `lineCondition` (over the line as "l") selects.
void StampPostedLinesWhere(TMyConnection& conn, const QString& lineTable, const QString& lineCondition);

// Clears the copies on the lines of every header of the five kinds that `headerCondition` (over
// the header as "h") selects, before an undo clears the headers' stamps.
void ClearPostedLines(TMyConnection& conn, const QString& headerCondition);

// Adds the columns and their key to an account set created without them and fills them from
// the headers; a statement that changes the schema, so never inside a transaction. The key is
// added last, so that a connect broken off halfway fills the columns again next time.
void AddPostedLineColumns(TMyConnection& conn);

// Whether the account set's lines carry the copies: false once adding them failed, and the
// reports then meet the lines with their headers as before.
bool PostedLinesCarried();

// The document's own date column of the header `headerTable` of the five kinds; empty for any
// other table.
QString PostedDocDateColumn(const QString& headerTable);

// A posting that writes its lines itself writes the copies with them, as two more columns:
// ColumnsTail and UpdatesTail follow its column list and its "on duplicate key update" list,
// and ValuesTail each line's values. Empty where the lines carry no copies; the posting then
// calls StampPostedLines.
struct TPostedLineValues {
    QString ColumnsTail, UpdatesTail, ValuesTail;
    bool Written() const { return !ColumnsTail.isEmpty(); }
};
// For a document posted at `postedAt` (an SQL text) whose own date is `docDate` (an SQL text,
// NULL when it has none; empty for a document of another kind, whose lines carry no copies).
TPostedLineValues PostedLineValues(const QString& postedAt, const QString& docDate);

}  // namespace posting
