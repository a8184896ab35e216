#include "masterdata/SelectorMatch.h"

#include "foundation/common/PYCode.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

using tarvik::data::TDataSet;
using tarvik::data::TField;

QStringList SplitCommaList(const QString& AList) {
    QStringList items;
    QString item;
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < AList.size(); ++i) {
        const QChar c = AList[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < AList.size() && AList[i + 1] == u'"') {
                    item += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                item += c;
            }
        } else if (c == u'"' && item.trimmed().isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            item.clear();
        } else if (c == u',') {
            items << (wasQuoted ? item : item.trimmed());
            item.clear();
            wasQuoted = false;
        } else if (!wasQuoted) {
            item += c;
        }
    }
    if (!item.isEmpty() || wasQuoted || AList.endsWith(u',')) items << (wasQuoted ? item : item.trimmed());
    return items;
}

namespace selector_match {

// Whether the text holds the key: candidates by the key's first character (a vectorised
// search), then compared whole; the general search hashes every character of the text.
bool ContainsView(QStringView AText, QStringView AKey) {
    const qsizetype n = AKey.size();
    if (n == 0) return true;
    for (qsizetype from = 0;;) {
        const qsizetype at = AText.indexOf(AKey[0], from);
        if (at < 0 || at + n > AText.size()) return false;
        if (AText.mid(at + 1, n - 1) == AKey.mid(1)) return true;
        from = at + 1;
    }
}

// The upper-cased texts of a lookup data set and their pinyin initials, by record:
// computed the first time a record's text is matched and kept while the record holds that
// same text (a reload gives new texts), so repeated passes over a loaded set only read them.
// A record is known by the address of its value, which stays while the record lives; the
// entries lie in the order the passes visit the records, so a pass reads them in sequence.
struct TFoldRecord {
    const void* Value = nullptr;  // the record's value of the field
    const void* Text = nullptr;   // the character data they were made from
    qint32 Begin = 0;
    qint32 UpperLength = 0;
    qint32 PYLength = -1;         // -1: not made yet
};

} // namespace selector_match

struct TFoldRecords {
    quint64 RowsSerial = 0;            // the data set's records the entries were made from
    std::vector<selector_match::TFoldRecord> Records;  // in the order of the first pass
    QHash<const void*, qsizetype> Index;
    qsizetype Cursor = 0;              // where the pass is expected to go on
    std::vector<QString> Texts;        // holds the texts, so their data cannot pass to another text
    QString Buffer;
};

namespace selector_match {

constexpr qsizetype kFoldBufferLimit = 1 << 23;

constexpr size_t kFoldDataSetLimit = 32;

// By data set; the entries stay where they are while others are added (matchers keep a
// pointer to theirs). A data set whose records were dropped (or a new one at a freed one's
// address) starts afresh; when many data sets gather, the others' texts are let go (a
// matcher still using one makes them again).
TFoldRecords& FoldCacheOf(const TDataSet& ADataSet) {
    static std::unordered_map<const TDataSet*, TFoldRecords> cache;
    auto it = cache.find(&ADataSet);
    if (it == cache.end()) {
        if (cache.size() >= kFoldDataSetLimit)
            for (auto& [dataSet, records] : cache) records = TFoldRecords{};
        it = cache.try_emplace(&ADataSet).first;
    }
    if (it->second.RowsSerial != ADataSet.RowsSerial()) {
        it->second = TFoldRecords{};
        it->second.RowsSerial = ADataSet.RowsSerial();
    }
    return it->second;
}

struct TFolded {
    QStringView Upper;
    QStringView PY;
};

TFoldRecord& FoldRecordOf(TFoldRecords& ACache, const void* AValue) {
    if (ACache.Cursor < static_cast<qsizetype>(ACache.Records.size()) &&
        ACache.Records[static_cast<size_t>(ACache.Cursor)].Value == AValue)
        return ACache.Records[static_cast<size_t>(ACache.Cursor++)];
    const auto it = ACache.Index.constFind(AValue);
    qsizetype at;
    if (it != ACache.Index.cend()) {
        at = *it;
    } else {
        at = static_cast<qsizetype>(ACache.Records.size());
        ACache.Records.push_back({AValue});
        ACache.Index.insert(AValue, at);
    }
    ACache.Cursor = at + 1;
    return ACache.Records[static_cast<size_t>(at)];
}

TFolded Folded(TFoldRecords& ACache, const void* AValue, const QString& AText, bool APY) {
    if (!AValue || AText.isEmpty()) return {};
    if (ACache.Buffer.size() > kFoldBufferLimit) {
        const quint64 serial = ACache.RowsSerial;
        ACache = TFoldRecords{};
        ACache.RowsSerial = serial;
    }
    TFoldRecord& r = FoldRecordOf(ACache, AValue);
    if (r.Text != AText.constData() || (APY && r.PYLength < 0)) {
        const QString upper = AText.toUpper();
        const QString py = APY ? GetPYCode(AText).toUpper() : QString();
        r.Text = AText.constData();
        r.Begin = static_cast<qint32>(ACache.Buffer.size());
        r.UpperLength = static_cast<qint32>(upper.size());
        r.PYLength = APY ? static_cast<qint32>(py.size()) : -1;
        ACache.Buffer += upper;
        ACache.Buffer += py;
        ACache.Texts.push_back(AText);
    }
    const QStringView buffer(ACache.Buffer);
    return {buffer.mid(r.Begin, r.UpperLength), APY ? buffer.mid(r.Begin + r.UpperLength, r.PYLength) : QStringView()};
}

// The field's text without copying it where the record holds a text.
const QString& FieldText(const TField* AField, QString& AScratch) {
    if (!AField) return AScratch;
    const QVariant& v = AField->Value();
    if (v.metaType() == QMetaType::fromType<QString>()) return *static_cast<const QString*>(v.constData());
    AScratch = AField->AsString();
    return AScratch;
}

} // namespace selector_match

void TSelectorMatcher::Prepare(TDataSet& ADataSet, const QString& AKeyFields, const QVariant& AKeyValues,
                               const std::vector<quint8>& AMatchTypes, const std::vector<quint8>& ALogic,
                               bool AUsePY) {
    FDataSet = &ADataSet;
    FFold = &selector_match::FoldCacheOf(ADataSet);
    FFold->Cursor = 0;
    FTerms.clear();
    FUsePY = AUsePY;
    FFieldNames = AKeyFields.split(u';');
    const bool several = FFieldNames.size() > 1;
    const QVariantList values = several ? AKeyValues.toList() : QVariantList{AKeyValues};
    for (int i = 0; i < FFieldNames.size(); ++i) {
        TTerm t;
        t.Field = ADataSet.FindField(FFieldNames[i].trimmed());
        t.Key = i < values.size() ? values[i].toString() : QString();
        t.MatchType = i < static_cast<int>(AMatchTypes.size()) ? AMatchTypes[static_cast<size_t>(i)] : smEqual;
        t.Logic = i < static_cast<int>(ALogic.size()) ? ALogic[static_cast<size_t>(i)] : slAnd;
        t.KeyUpper = t.Key.toUpper();
        if (t.MatchType == smInList)
            for (const QString& e : SplitCommaList(t.Key)) t.ListKeys.insert(e.toUpper());
        FTerms.push_back(std::move(t));
    }
    FFirstValue = values.isEmpty() ? QString() : values.first().toString();
}

bool TSelectorMatcher::Match(const TTerm& ATerm) const {
    if (ATerm.MatchType == smAny) return true;
    QString scratch;
    const QString& text = selector_match::FieldText(ATerm.Field, scratch);
    switch (ATerm.MatchType) {
    case smEqual: return text.compare(ATerm.Key, Qt::CaseInsensitive) == 0;
    case smContains: {
        if (ATerm.Key.isEmpty()) return true;
        const selector_match::TFolded folded = selector_match::Folded(*FFold, ATerm.Field ? &ATerm.Field->Value() : nullptr, text, FUsePY);
        if (folded.Upper.isNull()) return false;  // no text
        return selector_match::ContainsView(folded.Upper, ATerm.KeyUpper) || (FUsePY && selector_match::ContainsView(folded.PY, ATerm.KeyUpper));
    }
    case smBeginsWith: return ATerm.Key.isEmpty() || text.startsWith(ATerm.Key, Qt::CaseInsensitive);
    case smInList: return ATerm.Key.isEmpty() || ATerm.ListKeys.contains(text.toUpper());
    default: return false;
    }
}

bool TSelectorMatcher::Accept() const {
    if (FTerms.size() == 1) return Match(FTerms.front());
    bool accept = true;
    for (const TTerm& t : FTerms) {
        if (t.Logic == slOr) accept = accept || Match(t);
        else if (t.Logic == slAnd) accept = accept && Match(t);
    }
    return accept;
}
