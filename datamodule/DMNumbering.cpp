#include "datamodule/DM.h"
#include "datamodule/DMVoucherPlace.h"
#include "datamodule/VoucherReadRights.h"

#include "foundation/common/BusinessDateTime.h"
#include "foundation/common/ConvertError.h"
#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/SqlText.h"

#include <limits>

namespace {

// The kind code under which stock.ini keeps a document kind's numbering rule.
QString KindCode(TVoucherType type) {
    switch (type) {
    case vtCGDHD: return "CGDHD";
    case vtCGRKD: return "CGRKD";
    case vtRKD: return "RKD";
    case vtCKD: return "CKD";
    case vtXSCKD: return "XSCKD";
    case vtXSDHD: return "XSDHD";
    case vtQUOTATION: return "QUOTATION";
    case vtDHD: return "DHD";
    case vtCKSQD: return "CKSQD";
    case vtCGSQD: return "CGSQD";
    case vtSCDHD: return "SCDHD";
    case vtSCPGD: return "SCPGD";
    default: return QString();
    }
}

} // namespace

QString TDM::GetNewDJBH(TVoucherType AVoucherType, int AMode) {
    const QStringList numbers = GetNewDJBHs(AVoucherType, 1, AMode);
    return numbers.isEmpty() ? QString() : numbers.front();
}

QStringList TDM::GetNewDJBHs(TVoucherType AVoucherType, int ACount, int AMode) {
    if (ACount <= 0) return {};
    const QString kind = KindCode(AVoucherType);
    const TAutoVoucherFormat format = AutoVoucherFormats.value(kind);
    const int mode = AMode != -1 ? AMode : (kind.isEmpty() ? 0 : format.AutoVoucherNO);
    const QString table = GetVoucherHzTable(AVoucherType);
    const QString today = BusinessDateTime.date().toString("yyyyMMdd");
    switch (mode) {
    case 1: return GetNewNOs(table, "VoucherNO", format.AutoVoucherSNLen, today, ACount);
    case 3: return GetNewNOs(table, "VoucherNO", format.AutoVoucherSN1Len, format.AutoVoucherPrefix, ACount);
    case 4: return GetNewNOs(table, "VoucherNO", format.AutoVoucherSN2Len, format.AutoVoucherPrefix1 + today, ACount);
    case 2: {
        // Documents entered in the same second (sub-orders, splits, imports) are told apart
        // by their number, so "the newest" is always the same one. Which document is the
        // newest once the number is stored depends on its entry time: the first only.
        tarvik::mysql::TMyQuery query(dmglobal);
        query.Open(QString("select VoucherNO from %1 order by OperatDate desc, VoucherNO desc limit 1").arg(table));
        return {query.RecordCount() ? GetNewSN(query.Value(0, 0).AsString()) : QString()};
    }
    default: return {QString()};
    }
}

QString TDM::GetNewNO(const QString& ATableName, const QString& AFieldName, int ASNLen, const QString& AHead) {
    return GetNewNOs(ATableName, AFieldName, ASNLen, AHead, 1).front();
}

QStringList TDM::GetNewNOs(const QString& ATableName, const QString& AFieldName, int ASNLen, const QString& AHead,
                           int ACount) {
    // Lengths and positions in characters on both sides: the server counts characters in
    // char_length and substr, and a Chinese prefix is several bytes but one character each.
    const int width = GetFieldLength(ATableName, AFieldName);
    const int headLen = static_cast<int>(AHead.toUcs4().size());
    QString sql;
    if (ASNLen > 0 && !AHead.isEmpty())
        sql = QString("select max(cast(substr(%1,%2,%3) as unsigned)) from %4 where %1 like \"%5%\" and "
                      "char_length(trim(%1))=%6")
                  .arg(AFieldName, QString::number(headLen + 1), QString::number(ASNLen), ATableName,
                       EscapeSQLLike(AHead), QString::number(ASNLen + headLen));
    else if (ASNLen > 0)
        sql = QString("select max(cast(left(%1,%2) as unsigned)) from %3 where char_length(trim(%1))=%2")
                  .arg(AFieldName, QString::number(ASNLen), ATableName);
    else if (!AHead.isEmpty())
        sql = QString("select max(cast(substr(%1,%2) as unsigned)) from %3 where %1 like \"%4%\"")
                  .arg(AFieldName, QString::number(headLen + 1), ATableName, EscapeSQLLike(AHead));
    else
        sql = QString("select max(cast(%1 as unsigned)) from %2").arg(AFieldName, ATableName);
    tarvik::mysql::TMyQuery query(dmglobal);
    query.Open(sql);
    quint64 serial = query.Value(0, 0).IsNull() ? 0 : query.Value(0, 0).AsString().toULongLong();
    QStringList numbers;
    numbers.reserve(ACount);
    while (numbers.size() < ACount) {
        const QString next = QString::number(serial + 1);
        if (ASNLen <= 0) {
            // Read back by the statement above as it stands.
            numbers << AHead + next;
            ++serial;
            continue;
        }
        const QString number = AHead + next.rightJustified(qMin(ASNLen, width - headLen), '0');
        numbers << number;
        // Stored, the number counts for the next one only at the rule's full length; a serial
        // grown past its length (or a column too narrow for it) gives the same number again.
        if (static_cast<int>(number.toUcs4().size()) == ASNLen + headLen) ++serial;
    }
    return numbers;
}

QString TDM::GetNewSN(const QString& ASeed) {
    int last = static_cast<int>(ASeed.size()) - 1;
    while (last >= 0 && !ASeed[last].isDigit()) --last;
    if (last < 0) return QString();
    int first = last;
    while (first > 0 && ASeed[first - 1].isDigit()) --first;
    const QString run = ASeed.mid(first, last - first + 1);
    bool ok = false;
    const qint64 value = run.toLongLong(&ok);
    if (!ok || value == std::numeric_limits<qint64>::max())
        throw EConvertError(QString("'%1' is not a valid integer value").arg(run));
    return ASeed.left(first) + QString::number(value + 1).rightJustified(run.size(), '0') + ASeed.mid(last + 1);
}

QString TDM::GetNewSubNO(const QString& ATableName, const QString& AFieldName, const QString& ASubFieldName,
                         const QString& AFieldValue) {
    const int width = GetFieldLength(ATableName, ASubFieldName);
    tarvik::mysql::TMyQuery query(dmglobal);
    query.Open(QString("select %1 from %2 where %3=\"%4\"").arg(ASubFieldName, ATableName, AFieldName, EscapeSQLStr(AFieldValue)));
    QStringList used;
    for (int r = 0; r < query.RecordCount(); ++r) used << query.Value(r, 0).AsString();
    for (int n = 1;; ++n) {
        const QString candidate = QString::number(n).rightJustified(width, '0');
        if (!used.contains(candidate, Qt::CaseInsensitive)) return candidate;
    }
}

QString TDM::GetVoucherNOByRecordNO(int ARecordNO, TVoucherType AVoucherType) {
    // The number breaks ties of one second, so first/prior/next/last never skip or repeat.
    tarvik::mysql::TMyQuery query(dmglobal);
    query.Open(QString("select VoucherNO from %1 order by OperatDate, VoucherNO limit %2,1")
                   .arg(GetVoucherHzTable(AVoucherType), QString::number(ARecordNO)));
    return query.RecordCount() ? query.Value(0, 0).AsString() : QString();
}

TVoucherPlaceRead ReadVoucherPlace(TDM& dm, TVoucherType AVoucherType, TPlaceDirection ADirection,
                                   const std::optional<TVoucherPlace>& AFrom, int ASkip, bool AIncludeFrom) {
    const bool forward = ADirection == TPlaceDirection::Forward;
    QString where;
    if (AFrom) {
        // Each condition is a range of the OperatDate key from the place on, read in the key's
        // order: the server stops after the rows the limit asks for.
        const QString beyond = QString(forward ? ">" : "<") + (AIncludeFrom ? "=" : "");
        const QString sameDate = QString("VoucherNO%1\"%2\"").arg(beyond, EscapeSQLStr(AFrom->VoucherNO));
        if (AFrom->NoDate)
            where = forward ? QString("(OperatDate<=>null and %1) or OperatDate is not null").arg(sameDate)
                            : QString("OperatDate<=>null and %1").arg(sameDate);
        else
            where = QString("OperatDate%1\"%2\" or (OperatDate=\"%2\" and %3)%4")
                        .arg(forward ? ">" : "<", EscapeSQLStr(AFrom->OperatDate), sameDate,
                             forward ? "" : " or OperatDate is null");
    }
    // Only the documents the operator may read have a place in his order: the others are
    // neither shown nor counted as lying beyond.
    const QString rights = VoucherReadCondition(dm, AVoucherType, GetVoucherHzTable(AVoucherType));
    if (!rights.isEmpty()) where = where.isEmpty() ? rights : QString("(%1) and %2").arg(where, rights);
    if (!where.isEmpty()) where = " where " + where;
    tarvik::mysql::TMyQuery query(dm.dmglobal);
    query.Open(QString("select VoucherNO,OperatDate from %1%2 order by %3 limit %4,2")
                   .arg(GetVoucherHzTable(AVoucherType), where,
                        forward ? "OperatDate,VoucherNO" : "OperatDate desc,VoucherNO desc",
                        QString::number(qMax(ASkip, 0))));
    TVoucherPlaceRead read;
    if (query.RecordCount() == 0) return read;
    read.Found = TVoucherPlace{query.Value(0, 0).AsString(), query.Value(0, 1).AsString(), query.Value(0, 1).IsNull()};
    read.More = query.RecordCount() > 1;
    return read;
}

bool TDM::IsKATimeBeforeVoucherTime(TVoucherType AVoucherType, const QString& AVoucherNO, QDateTime& AVoucherDate) {
    tarvik::mysql::TMyQuery query(dmglobal);
    query.Open(QString("select %1 from %2 where VoucherNO=\"%3\"")
                   .arg(GetVoucherDateField(AVoucherType), GetVoucherHzTable(AVoucherType), EscapeSQLStr(AVoucherNO)));
    AVoucherDate = query.RecordCount() && !query.Value(0, 0).IsNull() ? query.Value(0, 0).AsDateTime() : QDateTime();
    return AVoucherDate.isValid() && AVoucherDate > BusinessDateTime;
}

void TDM::TaskDialogABTimeVerificationClicked(bool Checked) {
    bReminderKATime = Checked;
    IniWriteBool(StockIniFileName(), "switch", "bReminderKATime", Checked);
}
