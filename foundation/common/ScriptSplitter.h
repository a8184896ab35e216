#pragma once
// The quiet statement splitter of database scripts, shared by the data manager's script page
// and the update program, with the column-width adaptation both apply to each statement.
//
// A script is walked byte by byte. "#", "-" or "/" where a statement could start makes the
// rest of that line (up to the next carriage return) a comment. An ASCII letter starts a
// statement, which ends at the first ";" followed only by spaces up to a carriage return or
// the end of the script; a ";" followed by anything else (a tab, a bare line feed, another
// statement) belongs to the statement. Quotes and other comment forms mean nothing here:
// scripts written for this splitter end every statement with ";" and CR LF.
//
// Scripts are written with the default widths of a new database; the widths an installation
// widened (document numbers, codes) are put back into every column definition before the
// statement runs, so a later script never narrows them again.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>

// The six code widths of a database; 0 where the probe gave no width (that kind then keeps
// the script's own width).
struct TScriptWidths {
    int Voucher = 0;     // `rkdhz`.`VoucherNO`
    int Customer = 0;    // `customer`.`CustomerNO`
    int Supplier = 0;    // `gfdw`.`SupplierNo`
    int Part = 0;        // `wz`.`PartNumber`
    int Department = 0;  // `bm`.`DepartmentNO`
    int Staff = 0;       // `person`.`WorkingNO`
};

// One row of a width table: every occurrence of `Pattern` (without regard to case) gets the
// width `Width` + `Plus` in its brackets.
struct TWidthRule {
    const char* Pattern;
    int TScriptWidths::*Width;
    int Plus;
};

// The data manager's table (20 rows) and the update program's (28 rows: also "handler" and
// the seven voucher-number columns of attachments and other receipts and payments, which
// are one wider than the document numbers).
std::span<const TWidthRule> DataManagerWidthRules();
std::span<const TWidthRule> UpdateWidthRules();

// The statement with the rows applied in order. A definition that a "+1" row produced is
// not rewritten again by the general rows that follow (with a width of 11 they would turn
// its 12 back into 11).
QString AdaptWidths(const QString& statement, const TScriptWidths& widths, std::span<const TWidthRule> rules);

// The statements of a script, each decoded (UTF-8 when it is valid UTF-8, else
// `legacyEncoding`) and adapted. A script of comments alone gives none.
QStringList SplitScript(const QByteArray& script, const TScriptWidths& widths, std::span<const TWidthRule> rules,
                        const QByteArray& legacyEncoding);

// The legacy code page of scripts that are not UTF-8: GB18030 under a Chinese interface,
// Windows-1252 under any other.
QByteArray LegacyScriptEncoding();
