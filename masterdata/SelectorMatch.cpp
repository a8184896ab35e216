#include "masterdata/SelectorMatch.h"

#include "foundation/common/PYCode.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QHash>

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

namespace {

// Texts are kept by the address of their character data: the cache holds a reference to
// the text, so the address cannot pass to another text while the entry lives.
struct TPYEntry {
    QString Text;
    QString PY;
};

QHash<const void*, TPYEntry>& PYCache() {
    static QHash<const void*, TPYEntry> cache;
    return cache;
}

constexpr qsizetype kPYCacheLimit = 1 << 20;

} // namespace

QString CachedPYInitials(const QString& AText) {
    if (AText.isEmpty()) return {};
    auto& cache = PYCache();
    const void* key = AText.constData();
    const auto it = cache.constFind(key);
    if (it != cache.cend() && it->Text.size() == AText.size()) return it->PY;
    if (cache.size() >= kPYCacheLimit) cache.clear();
    TPYEntry entry{AText, GetPYCode(AText).toUpper()};
    const QString py = entry.PY;
    cache.insert(key, std::move(entry));
    return py;
}

void TSelectorMatcher::Prepare(TDataSet& ADataSet, const QString& AKeyFields, const QVariant& AKeyValues,
                               const std::vector<quint8>& AMatchTypes, const std::vector<quint8>& ALogic,
                               bool AUsePY) {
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
        if (t.MatchType == smInList)
            for (const QString& e : SplitCommaList(t.Key)) t.ListKeys.insert(e.toUpper());
        FTerms.push_back(std::move(t));
    }
    FFirstValue = values.isEmpty() ? QString() : values.first().toString();
}

bool TSelectorMatcher::Match(const TTerm& ATerm) const {
    if (ATerm.MatchType == smAny) return true;
    const QString text = ATerm.Field ? ATerm.Field->AsString() : QString();
    switch (ATerm.MatchType) {
    case smEqual: return text.compare(ATerm.Key, Qt::CaseInsensitive) == 0;
    case smContains:
        if (ATerm.Key.isEmpty() || text.contains(ATerm.Key, Qt::CaseInsensitive)) return true;
        return FUsePY && CachedPYInitials(text).contains(ATerm.Key, Qt::CaseInsensitive);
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
