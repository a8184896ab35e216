/*
 * Builds and runs the SQL around a partner: the probes of the usage tables, the contact and
 * attachment rows, and the deletion of a whole region. One code path serves both families because
 * the table and key column names come from the TPartnerFamily passed in, while values go in
 * through QuotedSQLStr. The functions whose names end in SQL only return text and leave running it
 * to the caller. Attachment addresses have to be read before the attachment rows are deleted,
 * since they are taken from those rows.
 */
#include "masterdata/PartnerStore.h"

#include "datamodule/files/HttpFileRoutines.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/common/WriteLog.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyQuery.h"

namespace {

// Gives the first column of the result as text, one entry per row, so an empty list means that no
// row matched. Errors from Open are not caught here and reach the caller.
QStringList Column(TDM& ADM, const QString& ASQL) {
    tarvik::mysql::TMyQuery query(ADM.dmglobal);
    query.Open(ASQL);
    QStringList values;
    for (int r = 0; r < query.RecordCount(); ++r) values << query.Value(r, 0).AsString();
    return values;
}

} // namespace

QString PartnerUsageKey(TDM& ADM, const TPartnerFamily& AFamily, const QString& ANumber) {
    for (const TPartnerUsage& usage : AFamily.Usage) {
        // One indexed probe per table: whether any row names the partner, not how many.
        const QString sql = QString("select 1 from %1 where %2=%3 limit 1")
                                .arg(usage.Table, AFamily.KeyField, QuotedSQLStr(ANumber));
        // The order of the usage list decides which table the refusal names: with rows in the
        // first and the third table, the first one's key is returned and the third is not queried.
        if (!Column(ADM, sql).isEmpty()) return usage.LangKey;
    }
    return QString();
}

QString PartnerInUseText(const QString& AUsageKey) {
    return FormatLangText(GetLangString(QStringLiteral("DeleteTigerError")), {GetLangString(AUsageKey)});
}

QStringList PartnerFileURLs(TDM& ADM, const TPartnerFamily& AFamily, const QString& ANumber) {
    QStringList urls = Column(ADM, QString("select FileURL from %1 where %2=%3")
                                       .arg(AFamily.AttachTable, AFamily.KeyField, QuotedSQLStr(ANumber)));
    // A null and an empty QString compare equal, so this one call drops both kinds of entry and no
    // blank address reaches the file service.
    urls.removeAll(QString());
    return urls;
}

QString PartnerCompanionsDeleteSQL(const TPartnerFamily& AFamily, const QString& ANumber) {
    // Four arguments fill six places, as %3 and %4 occur in both statements. They are replaced in
    // one pass, so a partner number that itself contains "%1" stays as typed.
    return QString("delete from %1 where %3=%4;delete from %2 where %3=%4")
        .arg(AFamily.ContactTable, AFamily.AttachTable, AFamily.KeyField, QuotedSQLStr(ANumber));
}

QString PartnerRenumberSQL(const TPartnerFamily& AFamily, const QString& AOld, const QString& ANew) {
    // The new number (%5) stands before the old one (%4) in the text, though the arguments come
    // old first: from A1 to B2, both statements set B2 where the key is A1. The partner's own row
    // is not touched.
    return QString("update %1 set %3=%5 where %3=%4;update %2 set %3=%5 where %3=%4")
        .arg(AFamily.ContactTable, AFamily.AttachTable, AFamily.KeyField, QuotedSQLStr(AOld), QuotedSQLStr(ANew));
}

int DeleteServiceFiles(const QStringList& AFileURLs) {
    int left = 0;
    for (const QString& url : AFileURLs) {
        // The try sits inside the loop so that a failure costs only its own file: if the second of
        // three addresses fails, the third is still asked for and the result is 1.
        try {
            DeleteUploadedFile(url);
        } catch (const std::exception& e) {
            WriteLog(QString("The file service did not delete %1: %2").arg(url, QString::fromUtf8(e.what())));
            ++left;
        }
    }
    return left;
}

const QStringList& ContactColumns() {
    // The order is binding: ContactListSQL stores cell c of a row in column c of this list, so
    // moving a name here moves the data to another column.
    static const QStringList columns = {"Contact", "Mobile", "Tel",     "Fax", "Address", "Street",
                                        "City",    "State",  "Country", "ZIPCode", "QQ", "Email"};
    return columns;
}

QString ContactListSQL(const TPartnerFamily& AFamily, const QString& ANumber, const QList<QStringList>& ARows) {
    QString sql = QString("delete from %1 where %2=%3").arg(AFamily.ContactTable, AFamily.KeyField, QuotedSQLStr(ANumber));
    QStringList groups;
    for (const QStringList& row : ARows) {
        bool empty = true;
        // Trimming serves only this test. A row of blanks is dropped, but in a row that is kept
        // the cells are stored with their spaces.
        for (const QString& cell : row) empty = empty && cell.trimmed().isEmpty();
        if (empty) continue;
        QStringList values{QuotedSQLStr(ANumber)};
        // value(c) gives an empty string past the end of the row, so a row of three cells still
        // yields as many values as there are columns and the insert stays valid.
        for (int c = 0; c < ContactColumns().size(); ++c) values << QuotedSQLStr(row.value(c));
        groups << "(" + values.join(',') + ")";
    }
    // Without any group the insert would end after "values" and be invalid; the delete alone
    // clears the list.
    if (groups.isEmpty()) return sql;
    return sql + QString(";insert into %1 (%2,%3) values ")
                     .arg(AFamily.ContactTable, AFamily.KeyField, ContactColumns().join(',')) +
           groups.join(',');
}

bool DeleteRegionPartners(TDM& ADM, const TPartnerFamily& AFamily, const QString& ACatgId, QStringList& AFileURLs,
                          QString& AError) {
    // The region's partners are a subquery, not a fetched list of numbers, so each statement below
    // works them out again from the partner table.
    const QString ofRegion =
        QString("select %1 from %2 where I_CATG_ID=%3").arg(AFamily.KeyField, AFamily.Table, QuotedSQLStr(ACatgId));
    try {
        for (const TPartnerUsage& usage : AFamily.Usage) {
            // The key itself is selected, not a 1, because the refusal has to quote the number of
            // a partner in use.
            const QStringList used = Column(ADM, QString("select %1 from %2 where %1 in (%3) limit 1")
                                                     .arg(AFamily.KeyField, usage.Table, ofRegion));
            if (!used.isEmpty()) {
                AError = "'" + used.first() + "'" + PartnerInUseText(usage.LangKey);
                return false;
            }
        }
        // The list is filled before the deletion is tried, so a caller may act on it only when the
        // function returns true.
        AFileURLs = Column(ADM, QString("select FileURL from %1 where %2 in (%3)")
                                    .arg(AFamily.AttachTable, AFamily.KeyField, ofRegion));
        AFileURLs.removeAll(QString());
    } catch (const std::exception& e) {
        AError = ADM.ShowDbError(e);
        return false;
    }
    // The companions first, while the partners still say which rows are theirs.
    const QString sql = QString("delete from %1 where %3 in (%4);delete from %2 where %3 in (%4);"
                                "delete from %5 where I_CATG_ID=%6")
                            .arg(AFamily.ContactTable, AFamily.AttachTable, AFamily.KeyField, ofRegion, AFamily.Table,
                                 QuotedSQLStr(ACatgId));
    return ADM.ExecSQL(sql, AError, false);
}

void AddPartnerUsageIndexes(TDM& ADM) {
    for (const TPartnerFamily* family : {&SupplierFamily(), &CustomerFamily()}) {
        for (const TPartnerUsage& usage : family->Usage) {
            // An index of whatever name serves the probe if the partner column comes first in it;
            // as the second column of a combined index it does not count.
            const QStringList leading = Column(
                ADM, QString("select count(*) from information_schema.STATISTICS where TABLE_SCHEMA=database() and "
                             "TABLE_NAME=%1 and COLUMN_NAME=%2 and SEQ_IN_INDEX=1")
                         .arg(QuotedSQLStr(usage.Table), QuotedSQLStr(family->KeyField)));
            if (leading.value(0) != QLatin1String("0")) continue;
            // Two workstations connecting together: the second finds it there.
            tarvik::mysql::TMyQuery query(ADM.dmglobal);
            query.ExecSQL(QString("alter table `%1` add index if not exists `%2` (`%2`)").arg(usage.Table, family->KeyField));
        }
    }
}
