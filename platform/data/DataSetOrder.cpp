// Filter, indexes, sort order and searching of a data set.
#include "platform/data/DataSet.h"

#include "platform/data/FieldValue.h"

#include <algorithm>

namespace tarvik::data {

namespace {

QStringList splitList(const QString& text, const QString& separators) {
    QStringList out;
    QString item;
    for (const QChar c : text) {
        if (separators.contains(c)) {
            out << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    out << item.trimmed();
    out.removeAll(QString());
    return out;
}

} // namespace

bool TDataSet::passesFilter(qint64 row) const {
    if (!m_filtered || !OnFilterRecord)
        return true;
    TRecordScope scope(*this, row, true);
    bool accept = true;
    OnFilterRecord(const_cast<TDataSet&>(*this), accept);
    return accept;
}

bool TDataSet::rowLess(qint64 a, qint64 b) const {
    const TRow& ra = m_rows[a];
    const TRow& rb = m_rows[b];
    for (const TOrderKey& k : m_order) {
        const int c = CompareFieldValues(ra[k.field], rb[k.field], m_defs[k.field].DataType, k.caseInsensitive);
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    return a < b; // equal keys keep the order in which the records came
}

// Rebuilds the visible records; the cursor stays on keepRow when it is still visible.
void TDataSet::rebuildView(qint64 keepRow) {
    std::vector<qint64> view;
    view.reserve(m_natural.size());
    if (m_order.empty()) {
        for (const qint64 row : m_natural)
            if (passesFilter(row))
                view.push_back(row);
    } else {
        // Ties keep their natural order, so filtering the sorted records gives the same
        // view as sorting the filtered ones.
        if (!sortedStillHolds()) {
            m_sorted = m_natural;
            std::stable_sort(m_sorted.begin(), m_sorted.end(), [this](qint64 a, qint64 b) { return rowLess(a, b); });
        }
        for (const qint64 row : m_sorted)
            if (passesFilter(row))
                view.push_back(row);
    }
    m_view = std::move(view);
    const int pos = keepRow >= 0 ? findInView(keepRow) : -1;
    m_pos = pos >= 0 ? pos : (m_view.empty() ? -1 : 0);
    m_bof = m_eof = m_view.empty();
}

// The kept order is used again while it holds exactly the live records and they are still in
// order: edits, inserts, deletions and reloads since the last sort are caught here, at the
// cost of one comparison per record instead of a sort.
bool TDataSet::sortedStillHolds() const {
    if (m_sorted.size() != m_natural.size())
        return false;
    const qint64 rows = static_cast<qint64>(m_rows.size());
    for (const qint64 row : m_sorted)
        if (row < 0 || row >= rows || m_deleted[row])
            return false;
    for (std::size_t i = 1; i < m_sorted.size(); ++i)
        if (rowLess(m_sorted[i], m_sorted[i - 1]))
            return false;
    return true;
}

void TDataSet::Refresh() {
    checkActive();
    CheckBrowseMode();
    rebuildView(currentRow());
    notify(TDataEvent::DataSetChange);
}

void TDataSet::SetFiltered(bool filtered) {
    if (Active())
        CheckBrowseMode();
    // Switching off a filter that is off changes no record: the controls hear of it only.
    if (!filtered && !m_filtered) {
        if (Active())
            notify(TDataEvent::DataSetChange);
        return;
    }
    m_filtered = filtered;
    if (Active()) {
        rebuildView(currentRow());
        notify(TDataEvent::DataSetChange);
    }
}

// The visible position a record (not currently in the view) takes under the order in force;
// without an order it goes to unorderedPos.
int TDataSet::insertPosition(qint64 row, int unorderedPos) const {
    if (m_order.empty())
        return std::clamp(unorderedPos, 0, RecordCount());
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), row,
                                     [this](qint64 a, qint64 b) { return rowLess(a, b); });
    return static_cast<int>(it - m_view.begin());
}

// An edited record keeps its visible position when it still passes the filter and sits
// between its neighbours in the order in force: the common case of filling in a column.
bool TDataSet::stillInPlace(int pos) const {
    const qint64 row = m_view[pos];
    if (!passesFilter(row))
        return false;
    if (m_order.empty())
        return true;
    return (pos == 0 || rowLess(m_view[pos - 1], row)) &&
           (pos + 1 == RecordCount() || rowLess(row, m_view[pos + 1]));
}

// Puts a posted record back into the visible records when it passes the filter and makes
// it current; otherwise the cursor stays near where it was.
void TDataSet::placeRow(qint64 row, int unorderedPos) {
    if (passesFilter(row)) {
        const int pos = insertPosition(row, unorderedPos);
        m_view.insert(m_view.begin() + pos, row);
        m_pos = pos;
    } else {
        m_pos = std::min(unorderedPos, RecordCount() - 1);
    }
    m_bof = m_eof = m_view.empty();
}

std::vector<TDataSet::TOrderKey> TDataSet::parseKeys(const QStringList& fields, const QStringList& desc,
                                                     bool ci) const {
    std::vector<TOrderKey> keys;
    for (const QString& name : fields) {
        const TField& f = FieldByName(name);
        const bool d = std::any_of(desc.begin(), desc.end(), [&](const QString& n) {
            return n.compare(name, Qt::CaseInsensitive) == 0;
        });
        keys.push_back({f.Index(), d, ci});
    }
    return keys;
}

void TDataSet::setOrder(std::vector<TOrderKey> order) {
    if (Active())
        CheckBrowseMode();
    m_order = std::move(order);
    m_sorted.clear();
    if (Active()) {
        rebuildView(currentRow());
        notify(TDataEvent::DataSetChange);
    }
}

void TDataSet::AddIndex(const QString& name, const QString& fields, bool caseInsensitive, const QString& descFields) {
    const QString sep = QStringLiteral(";");
    TIndexDef def{name, splitList(fields, sep), splitList(descFields, sep), caseInsensitive};
    if (name.isEmpty() || def.Fields.isEmpty())
        throw EDataSetError(QStringLiteral("An index needs a name and at least one field"));
    parseKeys(def.Fields, def.DescFields, caseInsensitive); // every field must exist
    for (const TIndexDef& d : m_indexDefs)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            throw EDataSetError(QStringLiteral("Duplicate index name '%1'").arg(name));
    m_indexDefs.push_back(std::move(def));
}

void TDataSet::DeleteIndex(const QString& name) {
    const auto it = std::find_if(m_indexDefs.begin(), m_indexDefs.end(), [&](const TIndexDef& d) {
        return d.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_indexDefs.end())
        throw EDataSetError(QStringLiteral("Index '%1' not found").arg(name));
    const bool inUse = m_indexName.compare(name, Qt::CaseInsensitive) == 0;
    m_indexDefs.erase(it);
    if (inUse) {
        m_indexName.clear();
        setOrder({});
    }
}

void TDataSet::ClearIndexDefs() {
    const bool inUse = !m_indexName.isEmpty();
    m_indexDefs.clear();
    m_indexName.clear();
    if (inUse)
        setOrder({});
}

void TDataSet::SetIndexName(const QString& name) {
    if (name.isEmpty()) {
        m_indexName.clear();
        setOrder({});
        return;
    }
    for (const TIndexDef& d : m_indexDefs) {
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0) {
            auto keys = parseKeys(d.Fields, d.DescFields, d.CaseInsensitive);
            m_indexName = d.Name;
            setOrder(std::move(keys));
            return;
        }
    }
    throw EDataSetError(QStringLiteral("Index '%1' not found").arg(name));
}

void TDataSet::SortBy(const QString& sortList) {
    std::vector<TOrderKey> keys;
    for (const QString& item : splitList(sortList, QStringLiteral(",;"))) {
        const QStringList parts = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString dir = parts.size() > 1 ? parts[1].toUpper() : QStringLiteral("ASC");
        if (parts.size() > 2 || (dir != QLatin1String("ASC") && dir != QLatin1String("DESC")))
            throw EDataSetError(QStringLiteral("Invalid sort item '%1'").arg(item));
        keys.push_back({FieldByName(parts[0]).Index(), dir == QLatin1String("DESC"), false});
    }
    m_indexName.clear();
    setOrder(std::move(keys));
}

int TDataSet::compareRowToKeys(qint64 row, const std::vector<QVariant>& keys) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TOrderKey& k = m_order[i];
        const int c = CompareFieldValues(m_rows[row][k.field], keys[i], m_defs[k.field].DataType, k.caseInsensitive);
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

bool TDataSet::FindKey(const QVariantList& keyValues) {
    checkActive();
    CheckBrowseMode();
    if (m_order.empty())
        throw EDataSetError(QStringLiteral("No index in force to seek on"));
    if (keyValues.isEmpty() || static_cast<std::size_t>(keyValues.size()) > m_order.size())
        throw EDataSetError(QStringLiteral("Wrong number of key values"));
    std::vector<QVariant> keys;
    for (int i = 0; i < keyValues.size(); ++i)
        keys.push_back(NormalizeFieldValue(keyValues[i], m_defs[m_order[i].field]));
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), keys, [this](qint64 row, const auto& k) {
        return compareRowToKeys(row, k) < 0;
    });
    if (it == m_view.end() || compareRowToKeys(*it, keys) != 0)
        return false;
    setPos(static_cast<int>(it - m_view.begin()));
    return true;
}

bool TDataSet::Locate(const QString& keyFields, const QVariantList& keyValues, TLocateOptions options) {
    checkActive();
    CheckBrowseMode();
    const QStringList names = splitList(keyFields, QStringLiteral(";"));
    if (names.isEmpty() || names.size() != keyValues.size())
        throw EDataSetError(QStringLiteral("Locate needs one value per key field"));
    std::vector<int> fields;
    std::vector<QVariant> keys;
    for (int i = 0; i < names.size(); ++i) {
        const TField& f = FieldByName(names[i]);
        fields.push_back(f.Index());
        keys.push_back(NormalizeFieldValue(keyValues[i], m_defs[f.Index()]));
    }
    const Qt::CaseSensitivity cs = options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](qint64 row) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const QVariant& v = m_rows[row][fields[i]];
            const TFieldType type = m_defs[fields[i]].DataType;
            if (type == TFieldType::String && options.PartialKey && v.isValid() && keys[i].isValid()) {
                if (!v.toString().startsWith(keys[i].toString(), cs))
                    return false;
            } else if (CompareFieldValues(v, keys[i], type, options.CaseInsensitive) != 0) {
                return false;
            }
        }
        return true;
    };
    const auto it = std::find_if(m_view.begin(), m_view.end(), matches);
    if (it == m_view.end())
        return false;
    setPos(static_cast<int>(it - m_view.begin()));
    return true;
}

} // namespace tarvik::data
