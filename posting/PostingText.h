#pragma once
// Message texts of posting: language keys formatted with their arguments, and numbers for SQL.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The text of a language key with "%s", "%d", "%f", "%.<n>f" and "%.*f" (precision, then
// value) replaced by the arguments in order; "%%" is a percent sign.
QString FormatLang(const QString& key, const QVariantList& args = {});
// "'" + number + "'" + the text of the key: the refusals that concern a whole document.
QString VoucherMsg(const QString& voucherNO, const QString& key);
// A number as SQL text with that many decimals, decimal point ".".
QString SqlFloat(double value, int decimals);
// An escaped string value in double quotes.
QString SqlStr(const QString& value);
// The same, appended to a statement being built.
void AppendSqlStr(QString& out, const QString& value);
// Goods, warehouse and position as the database compares them (letter case and trailing blanks
// do not count): the key of a posting's balances, cost layers and batches held in memory, and
// the order in which it locks them.
QString StockKey(const QString& part, const QString& wh, const QString& pos);
// Put before a statement whose IN lists may be long: the server keeps them lists instead of
// turning them into a join with a table of the values, so the plan pinned on it holds.
inline QString KeepInLists() { return QStringLiteral("set statement in_predicate_conversion_threshold=0 for "); }
// A text as a JSON string value.
QString JsonStr(const QString& value);
// A list of rows sent with a statement, to be joined by their key: JSON_TABLE over `rows` (each
// a JSON array of the row's values, numbers as quoted texts so that decimals arrive exactly) with
// `columns` ("NO int path '$[0]',..."). The server reads the list once, where a CASE over the
// keys compares every row with every key.
QString JsonRows(const QStringList& rows, const QString& columns);
