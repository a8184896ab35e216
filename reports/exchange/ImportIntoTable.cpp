/*
 * Copies the records of an import source into one database table, in batches that each get a
 * transaction of their own, and reports failing rows, progress and totals through callbacks.
 * ImportIntoTable reads the records in order, has MakeRow turn them into ready SQL literals and
 * passes full batches to WriteBatch. A batch is tried with multi-row statements first; when one
 * fails, it is rolled back and written row by row, so that a bad row costs just itself. Computed
 * columns are filled after the rows and before the commit. Names and values are paired by index,
 * so the constructor and MakeRow must walk the plan in the same order.
 */
#include "reports/exchange/ImportIntoTable.h"

#include "datamodule/DMErrors.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/SqlText.h"
#include "foundation/common/SqlValue.h"
#include "foundation/language/Language.h"
#include "platform/mysql/MyConnection.h"
#include "platform/mysql/MyError.h"
#include "platform/mysql/MyQuery.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tarvik::exchange {

using tarvik::mysql::TMyConnection;
using tarvik::mysql::TMyQuery;

namespace {

const QString kRule = QString(29, QLatin1Char('-'));

// A back-quoted name (the server's reserved words may name columns).
QString Name(const QString& AName) {
    QString n = AName;
    // A back quote inside the name is doubled; left single, it would end the quoted name early and
    // break the statement.
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

// The characters of a number in the fixed format: signs, digits, exponent and the point;
// grouping commas, blanks, currency signs and units vanish.
QString FixedNumberText(const QString& AText) {
    QString kept;
    kept.reserve(AText.size());
    for (const QChar ch : AText) {
        // Characters are judged one by one, without regard to their order: "1,234.50 kg" gives
        // "1234.50", while "1-2" passes unchanged and is turned down later by FixedNumber.
        if ((ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || ch == u'E' || ch == u'e' || ch == u'.')
            kept += ch;
    }
    return kept;
}

// The text as a number in the fixed format, or nothing.
std::optional<double> FixedNumber(const QString& AText) {
    const QString kept = FixedNumberText(AText);
    // A text without one usable character, such as "n/a", ends here; callers decide what stands
    // for "no number".
    if (kept.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = kept.toDouble(&ok);  // QString::toDouble reads the C locale
    if (!ok) return std::nullopt;
    return value;
}

// How the server compares key texts: case and accents do not count. Coarser than the
// server's collation on purpose: two keys this takes for one are counted apart (an extra
// round of counting), never the other way round.
QString CompareKey(const QString& AText) {
    // Folding the case and splitting accented letters into base letter and mark lets the loop
    // below drop the marks: "É" becomes "e" plus an accent, then "e".
    const QString folded = AText.toCaseFolded().normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(folded.size());
    for (const QChar ch : folded) {
        const auto category = ch.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        key += ch;
    }
    while (!key.isEmpty() && key.back().isSpace()) key.chop(1);
    return key;
}

// Tells a failed statement from a lost transaction. After a failed statement the earlier rows of
// the batch still stand and work may go on; once the transaction is gone they are gone too, and
// the whole batch has to run again. Ask before rolling back, since a rollback changes the state
// read here.
bool ServerEndedTransaction(const TMyConnection& AConnection) {
    return AConnection.Aborted() || !AConnection.InTransaction();
}

// One source record made ready for the statements.
struct TRow {
    // Counted from 0 in source order; the report lines add 2, so the first record is reported as
    // 2.
    qint64 Position = 0;
    bool Ended = false;       // key empty with overwrite on: neither inserted nor updated
    QString Refusal;          // the row's report line when a text does not fit its column
    QStringList Values;       // the mapped columns' values, then the extras'
    QStringList SetValues;    // values of the non-key mapped columns (for the update)
    QStringList CondValues;   // values of the key columns, then of the conditioned extras
    QStringList KeyValues;    // values of the key columns (whether overwriting or not)
    QString Key;              // CondValues as the server compares them
};

// Keeps the column lists, the write mode and the totals of one import. The connection, plan and
// callbacks are held by reference, and Computed points into the plan's Derived list, so all of
// them must outlive the run and the plan must not change meanwhile.
class TImportRun {
public:
    TImportRun(TMyConnection& AConnection, const TImportPlan& APlan, const TImportCallbacks& ACallbacks)
        : Conn(AConnection), Plan(APlan), Callbacks(ACallbacks) {
        // Columns pairs with TRow::Values, SetColumns with SetValues, CondColumns with CondValues
        // and KeyColumns with KeyValues. A column added to one of these lists needs its value
        // added at the same place in MakeRow.
        for (const auto& c : Plan.Columns) {
            Columns << Name(c.FieldName);
            const bool key = Plan.KeyFields.contains(c.FieldName, Qt::CaseInsensitive);
            if (key) {
                CondColumns << Name(c.FieldName);
            } else {
                SetColumns << Name(c.FieldName);
            }
        }
        for (const auto& [name, value] : Plan.Extra) {
            Columns << Name(name);
            // An extra value outside OuterList narrows the search for the stored row when
            // overwriting; one inside it is just inserted. An update sets neither sort, because
            // extras do not enter SetColumns.
            if (Plan.Overwrite && !Plan.OuterList.contains(name, Qt::CaseInsensitive)) CondColumns << Name(name);
        }
        // Without a column to set or a condition to search by, an update cannot be formed, so such
        // a plan inserts its rows even with overwriting on.
        Updating = Plan.Overwrite && !SetColumns.isEmpty() && !CondColumns.isEmpty();
        for (const auto& c : Plan.Columns)
            if (Plan.KeyFields.contains(c.FieldName, Qt::CaseInsensitive)) KeyColumns << Name(c.FieldName);
        if (!KeyColumns.isEmpty())
            for (const TImportDerived& d : Plan.Derived) {
                bool given = false, input = false;
                for (const auto& c : Plan.Columns) {
                    given = given || c.FieldName.compare(d.FieldName, Qt::CaseInsensitive) == 0;
                    input = input || d.Inputs.contains(c.FieldName, Qt::CaseInsensitive);
                }
                // A computed column is filled when the import brings at least one of its inputs
                // but not the column itself. With inputs price and quantity, importing the price
                // alone is enough: Derive reads the quantity from the table.
                if (input && !given) Computed.push_back(&d);
            }
    }

    // Builds the literals of one record and decides whether it can be written at all. AKeyValues
    // may be null; otherwise it receives one map per record, refused and skipped ones included,
    // provided the plan maps a key column.
    TRow MakeRow(qint64 APosition, const tarvik::importing::SourceRow& ACells, std::vector<QVariantMap>* AKeyValues) {
        TRow row;
        row.Position = APosition;
        std::optional<QVariantMap> keyValues;
        for (const auto& c : Plan.Columns) {
            // A column index outside the record, as in a short line, counts as a null cell rather
            // than an error.
            const std::optional<QString> cell =
                c.SourceIndex >= 0 && c.SourceIndex < ACells.size() ? ACells[c.SourceIndex] : std::nullopt;
            const QString value = ImportSqlValue(cell, c.Kind);
            // The first text that is too long supplies the row's report line; later ones are not
            // checked.
            if (c.Kind == TImportValueKind::Text && row.Refusal.isEmpty())
                row.Refusal = ImportTextTooLong(cell, c.Width, c.Title.isEmpty() ? c.FieldName : c.Title, APosition);
            row.Values << value;
            const bool key = Plan.KeyFields.contains(c.FieldName, Qt::CaseInsensitive);
            if (key) row.KeyValues << value;
            if (key && AKeyValues) {
                if (!keyValues) keyValues.emplace();
                // The caller gets the cell's raw text, not the SQL literal; a null cell becomes an
                // invalid QVariant.
                keyValues->insert(c.FieldName, cell ? QVariant(*cell) : QVariant());
            }
            if (!Plan.Overwrite) continue;
            if (!key) {
                // Filled with overwriting on; a plan that just inserts leaves SetValues,
                // CondValues and Key empty.
                row.SetValues << value;
            } else if (value == QLatin1String("NULL")) {
                // Reached by text and Boolean keys, whose blank cells become NULL; number keys
                // become 0 instead. Values is left short here, so an ended row must not get into
                // an insert.
                row.Ended = true;  // the rest of the row is not read
                break;
            } else {
                row.CondValues << value;
            }
        }
        if (!row.Ended) {
            for (const auto& [name, value] : Plan.Extra) {
                row.Values << QuotedSQLStr(value);
                if (Plan.Overwrite && !Plan.OuterList.contains(name, Qt::CaseInsensitive))
                    row.CondValues << QuotedSQLStr(value);
            }
            // The separator after each part keeps different keys apart: without it "ab","c" and
            // "a","bc" would yield the same joined text.
            for (const QString& v : row.CondValues) row.Key += CompareKey(v) + QChar(0x1f);
        } else {
            row.Refusal.clear();  // a row without its key is skipped without a line
        }
        if (keyValues) AKeyValues->push_back(*keyValues);
        return row;
    }

    // Writes one batch: fast, then row by row when a statement fails; a deadlock (or a
    // transaction the server ended otherwise) runs the batch once more.
    void WriteBatch(const std::vector<TRow>& ARows) {
        // Limits the repeats of a failing batch. The switch to row by row uses up a pass as well:
        // a bad statement in pass 0 leaves passes 1 to 3 for the row-by-row way.
        constexpr int kAttempts = 4;
        if (Conn.InTransaction()) {
            // Another transaction of the shared connection is open: no row may join it.
            for (const TRow& r : ARows)
                if (!r.Refusal.isEmpty())
                    Report(r.Refusal);
                else if (!r.Ended)
                    Report(FormatLangText(GetLangString(QStringLiteral("lineerr")),
                                          {r.Position + 2, GetLangString(QStringLiteral("InTransaction"))}));
            return;
        }
        bool rowByRow = false;
        for (int attempt = 0;; ++attempt) {
            // Made anew for each pass, so that counts, lines and row pointers of a rolled-back
            // pass are dropped with it.
            TBatchOutcome outcome;
            try {
                Conn.StartTransaction();
                if (rowByRow) {
                    WriteRowByRow(ARows, outcome);
                } else {
                    WriteFast(ARows, outcome);
                }
                // Runs inside the same transaction: the rows and their computed columns become
                // visible together or not at all.
                Derive(outcome.Written);
                Conn.Commit();
            } catch (const tarvik::mysql::EMyException& e) {
                // Read before the rollback below, which would end the transaction and make each
                // error look like a lost one.
                const bool ended = ServerEndedTransaction(Conn);
                if (Conn.InTransaction() || Conn.Aborted()) RollbackQuietly();
                if (!ended && !rowByRow) {  // a statement failed: each row on its own
                    rowByRow = true;
                    continue;
                }
                // Reached when the transaction was lost, or when something beyond the single rows
                // failed in a row-by-row pass, such as Derive or the commit. The mode is kept for
                // the next pass.
                if (attempt + 1 < kAttempts) continue;
                // The server keeps ending the batch's transaction: every row of it fails.
                for (const TRow& r : ARows)
                    if (!r.Refusal.isEmpty())
                        Report(r.Refusal);
                    else if (!r.Ended)
                        Line(r.Position, e);
                return;
            } catch (...) {
                // Errors of other kinds are not retried; the transaction is closed so that the
                // shared connection is not left inside it, and the error goes on to the caller.
                if (Conn.InTransaction() || Conn.Aborted()) RollbackQuietly();
                throw;
            }
            // Added after the commit, so the totals count stored rows and a repeated batch is not
            // counted twice.
            Inserted += outcome.Inserted;
            Updated += outcome.Updated;
            // The lines in the rows' order, the refused rows' among them.
            for (const TRow& r : ARows)
                if (!r.Refusal.isEmpty()) outcome.Lines.push_back({r.Position, r.Refusal});
            // Refused rows were appended behind the failed ones. If row 5 failed and row 2 was
            // refused, the list holds 5, 2 and is reported as 2, 5.
            std::stable_sort(outcome.Lines.begin(), outcome.Lines.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& l : outcome.Lines) Report(l.second);
            return;
        }
    }

    void Report(const QString& ALine) {
        if (Callbacks.ReportLine) Callbacks.ReportLine(ALine);
    }

    QString ErrorText(const std::exception& AError) const {
        return Callbacks.ErrorText ? Callbacks.ErrorText(AError) : ShowDbError(AError);
    }

    qint64 Inserted = 0;
    qint64 Updated = 0;

private:
    struct TBatchOutcome {
        qint64 Inserted = 0;
        qint64 Updated = 0;
        QList<QPair<qint64, QString>> Lines;  // a failing row's position and its line
        std::vector<const TRow*> Written;     // the rows inserted or updated
    };

    // The computed columns of the rows written, read and written under the batch's lock.
    void Derive(const std::vector<const TRow*>& ARows) {
        // A NULL inside a key list matches nothing in SQL, so rows with such a key are left out;
        // they keep their computed columns as inserted.
        std::vector<const TRow*> rows;
        for (const TRow* r : ARows)
            if (!r->KeyValues.contains(QLatin1String("NULL"))) rows.push_back(r);
        if (rows.empty()) return;
        QStringList keys;
        for (const TRow* r : rows) keys << QLatin1Char('(') + r->KeyValues.join(QLatin1Char(',')) + QLatin1Char(')');
        const QString keyList = QLatin1Char('(') + KeyColumns.join(QLatin1Char(',')) + QLatin1Char(')');
        for (const TImportDerived* d : Computed) {
            QStringList inputs;
            for (const QString& i : d->Inputs) inputs << Name(i);
            TMyQuery query(Conn);
            // Reads the values as now stored, so inputs the import did not bring take part too.
            // The lock keeps them unchanged until the commit. All parts go in through one arg()
            // call: in chained calls a "%1" inside a cell's text would be taken for a placeholder.
            query.Open(QStringLiteral("select %1,%2,%3 from %4 where %5 in (%6) for update")
                           .arg(KeyColumns.join(QLatin1Char(',')), Name(d->FieldName), inputs.join(QLatin1Char(',')),
                                Name(Plan.Table), keyList, keys.join(QLatin1Char(','))));
            // Result columns are the keys, then the stored value at k, then the inputs from k + 1.
            // With two keys and three inputs: 0 and 1, 2, and 3 to 5.
            const int k = int(KeyColumns.size());
            QStringList selects;  // one "select key..,value" per row whose value changes
            for (int r = 0; r < query.RecordCount(); ++r) {
                QList<double> values;
                for (int i = 0; i < inputs.size(); ++i) values << query.Value(r, k + 1 + i).AsFloat();
                const std::optional<double> value = d->Compute ? d->Compute(values) : std::nullopt;
                if (!value) continue;
                const QString text = QString::number(*value, 'f', d->Decimals);
                // Compared after rounding to the column's decimals: 2.5 with two decimals becomes
                // "2.50" and equals a stored 2.5, so no update is sent. NULL is tested first, so
                // an empty column is filled even when the result is 0.
                if (!query.Value(r, k).IsNull() && query.Value(r, k).AsFloat() == text.toDouble()) continue;
                const bool first = selects.isEmpty();
                QStringList parts;
                // The first select names the columns for the whole union; the later ones go
                // without aliases.
                for (int i = 0; i < k; ++i)
                    parts << QuotedSQLStr(query.Value(r, i).AsString()) +
                                 (first ? QStringLiteral(" as c") + QString::number(i) : QString());
                parts << text + (first ? QStringLiteral(" as v") : QString());
                selects << QStringLiteral("select ") + parts.join(QLatin1Char(','));
            }
            if (selects.isEmpty()) continue;
            const QString derived = selects.join(QStringLiteral(" union all "));
            QStringList on;
            for (int i = 0; i < k; ++i) on << QStringLiteral("t.%1=d.c%2").arg(KeyColumns[i], QString::number(i));
            query.ExecSQL(QStringLiteral("update %1 t join (%2) d on %3 set t.%4=d.v")
                              .arg(Name(Plan.Table), derived, on.join(QStringLiteral(" and ")), Name(d->FieldName)));
        }
    }

    QString LineText(qint64 APosition, const std::exception& AError) const {
        return FormatLangText(GetLangString(QStringLiteral("lineerr")), {APosition + 2, ErrorText(AError)});
    }
    void Line(qint64 APosition, const std::exception& AError) { Report(LineText(APosition, AError)); }

    void RollbackQuietly() {
        // Called while another error is being handled; a failing rollback, for instance on a
        // broken connection, must not replace that error.
        try {
            Conn.Rollback();
        } catch (const std::exception&) {
        }
    }

    QString InsertHead() const {
        return QStringLiteral("insert into %1 (%2) values ").arg(Name(Plan.Table), Columns.join(QLatin1Char(',')));
    }
    // The row's search condition for single statements; JoinCondition is its counterpart for many
    // rows. Both rest on CondColumns and CondValues having equal length and order.
    QString Condition(const TRow& ARow) const {
        QStringList parts;
        for (int i = 0; i < CondColumns.size(); ++i) parts << CondColumns[i] + QLatin1Char('=') + ARow.CondValues[i];
        return parts.join(QStringLiteral(" and "));
    }

    // One derived table of the rows' values: "select v0 as c0, ... union all select ...".
    static QString Derived(const std::vector<const TRow*>& ARows, const QStringList TRow::*AValues, bool AIndexed) {
        QString sql;
        for (size_t r = 0; r < ARows.size(); ++r) {
            sql += r == 0 ? QStringLiteral("select ") : QStringLiteral(" union all select ");
            const QStringList& values = ARows[r]->*AValues;
            // The row's index in ARows travels along as column i, so that counts can be assigned
            // to their rows whatever else the values are.
            if (AIndexed) sql += QString::number(r) + (r == 0 ? QStringLiteral(" as i,") : QStringLiteral(","));
            for (int i = 0; i < values.size(); ++i) {
                if (i) sql += QLatin1Char(',');
                sql += values[i];
                if (r == 0) sql += QStringLiteral(" as c") + QString::number(i);
            }
        }
        return sql;
    }

    QString JoinCondition(const QString& ADerived, int AFirst) const {
        QStringList parts;
        for (int i = 0; i < CondColumns.size(); ++i)
            parts << QStringLiteral("t.%1=%2.c%3").arg(CondColumns[i], ADerived, QString::number(AFirst + i));
        return parts.join(QStringLiteral(" and "));
    }

    // How many stored rows each row's condition matches, read under lock.
    std::vector<qint64> LockedCounts(const std::vector<const TRow*>& ARows) {
        // The left join keeps rows without a match, and counting a column of t gives 0 for them,
        // as count() skips NULL. The lock holds the answer valid until the update or insert that
        // relies on it.
        const QString sql = QStringLiteral("select k.i,count(t.%1) from (%2) k left join %3 t on %4 group by k.i "
                                           "order by k.i for update")
                                .arg(CondColumns.first(), Derived(ARows, &TRow::CondValues, true), Name(Plan.Table),
                                     JoinCondition(QStringLiteral("k"), 0));
        TMyQuery query(Conn);
        query.Open(sql);
        std::vector<qint64> counts(ARows.size(), 0);
        for (int r = 0; r < query.RecordCount(); ++r) {
            const qint64 i = query.Value(r, 0).AsInteger();
            if (i >= 0 && i < qint64(counts.size())) counts[size_t(i)] = query.Value(r, 1).AsInteger();
        }
        return counts;
    }

    // Writes rows that do not share a key when updating; WriteFast sees to that. Two rows with one
    // new key would both be counted 0 here and both inserted.
    void WriteSegment(const std::vector<const TRow*>& ARows, TBatchOutcome& AOutcome) {
        if (ARows.empty()) return;
        std::vector<const TRow*> inserts, updates;
        if (Updating) {
            const std::vector<qint64> counts = LockedCounts(ARows);
            // Exactly one match means update. No match, or several, means insert, the same choice
            // WriteRowByRow makes.
            for (size_t r = 0; r < ARows.size(); ++r) (counts[r] == 1 ? updates : inserts).push_back(ARows[r]);
        } else {
            inserts = ARows;
        }
        TMyQuery query(Conn);
        if (!updates.empty()) {
            // Both lists of values side by side: the condition's first, then the set list's.
            QString derived;
            for (size_t r = 0; r < updates.size(); ++r) {
                derived += r == 0 ? QStringLiteral("select ") : QStringLiteral(" union all select ");
                // With two condition columns and three set columns, c0 and c1 carry the condition
                // and c2 to c4 the new values; the set list below starts at CondColumns.size() for
                // that reason.
                const QStringList values = updates[r]->CondValues + updates[r]->SetValues;
                for (int i = 0; i < values.size(); ++i) {
                    if (i) derived += QLatin1Char(',');
                    derived += values[i];
                    if (r == 0) derived += QStringLiteral(" as c") + QString::number(i);
                }
            }
            QStringList sets;
            for (int i = 0; i < SetColumns.size(); ++i)
                sets << QStringLiteral("t.%1=v.c%2").arg(SetColumns[i], QString::number(CondColumns.size() + i));
            query.ExecSQL(QStringLiteral("update %1 t join (%2) v on %3 set %4")
                              .arg(Name(Plan.Table), derived, JoinCondition(QStringLiteral("v"), 0),
                                   sets.join(QLatin1Char(','))));
            // Counts the rows sent, so a row whose stored values were already the same counts as
            // updated.
            AOutcome.Updated += qint64(updates.size());
        }
        if (!inserts.empty()) {
            QString sql = InsertHead();
            for (size_t r = 0; r < inserts.size(); ++r) {
                if (r) sql += QLatin1Char(',');
                sql += QLatin1Char('(') + inserts[r]->Values.join(QLatin1Char(',')) + QLatin1Char(')');
            }
            query.ExecSQL(sql);
            AOutcome.Inserted += qint64(inserts.size());
        }
        AOutcome.Written.insert(AOutcome.Written.end(), updates.begin(), updates.end());
        AOutcome.Written.insert(AOutcome.Written.end(), inserts.begin(), inserts.end());
    }

    void WriteFast(const std::vector<TRow>& ARows, TBatchOutcome& AOutcome) {
        // Points into ARows, as does the outcome's Written list; the batch must stay untouched
        // until Derive has finished.
        std::vector<const TRow*> segment;
        QSet<QString> keys;
        for (const TRow& r : ARows) {
            if (r.Ended || !r.Refusal.isEmpty()) continue;
            // A key met before in this batch: what is pending is written first, so this row
            // is counted against it as the rows before it left the table.
            if (Updating && keys.contains(r.Key)) {
                // For the keys A, B, A the first two rows are written before the third is counted.
                // If A was new, the third row finds it once and updates it instead of inserting it
                // again.
                WriteSegment(segment, AOutcome);
                segment.clear();
                keys.clear();
            }
            keys.insert(r.Key);
            segment.push_back(&r);
        }
        // Writes what is still pending; an empty segment is ignored.
        WriteSegment(segment, AOutcome);
    }

    // The slow way after a failed batch: one search and one write per row, all in the transaction
    // WriteBatch opened. A failing row gives a report line and the loop goes on, with the rows
    // before it kept.
    void WriteRowByRow(const std::vector<TRow>& ARows, TBatchOutcome& AOutcome) {
        TMyQuery query(Conn);
        for (const TRow& r : ARows) {
            if (r.Ended || !r.Refusal.isEmpty()) continue;
            try {
                bool update = false;
                if (Updating) {
                    query.Open(QStringLiteral("select count(*) from %1 where %2 for update")
                                   .arg(Name(Plan.Table), Condition(r)));
                    update = query.Value(0, 0).AsInteger() == 1;
                }
                if (update) {
                    QStringList sets;
                    for (int i = 0; i < SetColumns.size(); ++i) sets << SetColumns[i] + QLatin1Char('=') + r.SetValues[i];
                    query.ExecSQL(QStringLiteral("update %1 set %2 where %3")
                                      .arg(Name(Plan.Table), sets.join(QLatin1Char(',')), Condition(r)));
                    ++AOutcome.Updated;
                } else {
                    query.ExecSQL(InsertHead() + QLatin1Char('(') + r.Values.join(QLatin1Char(',')) + QLatin1Char(')'));
                    ++AOutcome.Inserted;
                }
                AOutcome.Written.push_back(&r);
            } catch (const tarvik::mysql::EMyException& e) {
                // With the transaction gone, the rows before this one are lost as well. Going on
                // would store the remaining rows outside it, so the error goes to WriteBatch,
                // which repeats the batch.
                if (ServerEndedTransaction(Conn)) throw;
                AOutcome.Lines.push_back({r.Position, LineText(r.Position, e)});
            }
        }
    }

    TMyConnection& Conn;
    const TImportPlan& Plan;
    const TImportCallbacks& Callbacks;
    QStringList Columns, SetColumns, CondColumns, KeyColumns;
    std::vector<const TImportDerived*> Computed;  // the computed columns this import fills
    bool Updating = false;
};

} // namespace

// Dates and other types without a case of their own travel as quoted text, or NULL when blank, and
// are converted by the server.
TImportValueKind ImportValueKind(tarvik::data::TFieldType AType) {
    using tarvik::data::TFieldType;
    switch (AType) {
    case TFieldType::Integer:
        return TImportValueKind::Integer;
    case TFieldType::Float:
        return TImportValueKind::Float;
    case TFieldType::Boolean:
        return TImportValueKind::Boolean;
    default:
        return TImportValueKind::Text;
    }
}

QString ImportTextTooLong(const std::optional<QString>& ACell, int AWidth, const QString& ATitle, qint64 APosition) {
    // A width of 0 or less means no limit. An empty result means the text fits.
    if (AWidth <= 0 || !ACell) return QString();
    // Characters as the server counts them: a character beyond the basic plane is one.
    const qsizetype length = ACell->trimmed().toUcs4().size();
    if (length <= AWidth) return QString();
    return FormatLangText(GetLangString(QStringLiteral("lineerr")),
                          {APosition + 2, FormatLangText(GetLangString(QStringLiteral("ImpTextTooLong")),
                                                         {ATitle, length, AWidth})});
}

// Turns a cell into a literal that goes into a statement as it stands. Missing or unreadable
// numbers become 0, whereas blank texts and unknown Boolean words become NULL; MakeRow relies on
// that NULL to detect a missing key.
QString ImportSqlValue(const std::optional<QString>& ACell, TImportValueKind AKind) {
    static const QString null = QStringLiteral("NULL");
    switch (AKind) {
    case TImportValueKind::Text: {
        if (!ACell) return null;
        const QString text = ACell->trimmed();
        return text.isEmpty() ? null : QuotedSQLStr(text);
    }
    case TImportValueKind::Integer: {
        const double value = ACell ? FixedNumber(*ACell).value_or(0) : 0;
        // Written without an exponent and with no more digits than needed: "1e3" gives 1000. A
        // fraction is kept, so "12.5" stays 12.5.
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    }
    case TImportValueKind::Float: {
        // The kept text itself, so that a DECIMAL column gets every digit given.
        if (!ACell) return QStringLiteral("0");
        // The conversion to double serves as a check alone; its result would drop digits beyond
        // about the seventeenth.
        const QString kept = FixedNumberText(*ACell);
        return FixedNumber(kept) ? kept : QStringLiteral("0");
    }
    case TImportValueKind::Boolean: {
        if (!ACell) return null;
        const QString text = ACell->trimmed().toLower();
        if (text == u"1" || text == u"true" || text == u"yes" || text == u"t") return QStringLiteral("1");
        if (text == u"0" || text == u"false" || text == u"no" || text == u"f") return QStringLiteral("0");
        // Any other word, and a blank cell, is stored as unknown rather than as false.
        return null;
    }
    }
    return null;
}

TImportCounts ImportIntoTable(TMyConnection& AConnection, tarvik::importing::ImportTable& ASource,
                              const TImportPlan& APlan, const TImportCallbacks& ACallbacks,
                              std::vector<QVariantMap>* AKeyValues) {
    TImportRun run(AConnection, APlan, ACallbacks);
    TImportCounts counts;
    counts.Records = ASource.RecordCount();
    run.Report(GetLangString(QStringLiteral("startimport")));
    run.Report(kRule);
    if (ACallbacks.Progress) ACallbacks.Progress(0, counts.Records);
    // At least 1: a negative size turned into size_t would make reserve() throw.
    const int batchRows = qMax(1, APlan.BatchRows);
    try {
        std::vector<TRow> batch;
        batch.reserve(size_t(batchRows));
        qint64 position = 0;
        tarvik::importing::SourceRow cells;
        tarvik::importing::ImportError readError;
        // Writes and empties the pending batch. Progress is reported after the write, with the
        // count of records read so far.
        const auto flush = [&] {
            if (batch.empty()) return;
            run.WriteBatch(batch);
            batch.clear();
            if (ACallbacks.Progress) ACallbacks.Progress(position, counts.Records);
        };
        while (ASource.Next(cells, readError)) {
            // A plan without columns and extras has nothing to insert; the records are then just
            // read through and counted.
            if (!APlan.Columns.empty() || !APlan.Extra.isEmpty()) batch.push_back(run.MakeRow(position, cells, AKeyValues));
            ++position;
            // The position was raised before this, so the progress sent by flush includes the
            // current record.
            if (int(batch.size()) >= batchRows) flush();
        }
        flush();
        // Reported after the last flush: records read before the source failed are still written.
        if (readError.Failed()) run.Report(readError.Text());
    } catch (const tarvik::mysql::EMyException& e) {
        // A database error that ends the loop is reported like the others, and the summary below
        // still follows with the batches committed until then.
        run.Report(run.ErrorText(e));
    }
    counts.Inserted = run.Inserted;
    counts.Updated = run.Updated;
    run.Report(kRule);
    run.Report(FormatLangText(GetLangString(QStringLiteral("sumimp")),
                              {counts.Records, counts.Inserted, counts.Updated, counts.Failed()}));
    run.Report(GetLangString(QStringLiteral("Finished")));
    return counts;
}

} // namespace tarvik::exchange
