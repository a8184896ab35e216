/*
 * Decides whether the current record of a data set passes a search filter. The constructor of
 * TConditionsFields looks the fields up once, and Accept then joins the results of
 * MatchFieldCondition from left to right. The kind of the condition's value, not that of the
 * field, chooses between number and text comparison. The items keep plain pointers to the fields,
 * so they serve only as long as those fields exist.
 */
#include "foundation/lists/TConditions.h"

#include "foundation/common/PYCode.h"
#include "platform/data/DataSet.h"

using tarvik::data::TDataSet;
using tarvik::data::TField;

bool IsNumberValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Float: case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

namespace {

bool MatchText(const QString& fieldText, const QString& value, int matchType) {
    const QString text = fieldText.toUpper();
    const QString v = value.toUpper();
    // Written as a lambda so that the pinyin code is worked out only when the plain text holds no
    // match.
    const auto occurs = [&] { return text.contains(v) || GetPYCode(fieldText).toUpper().contains(v); };
    switch (matchType) {
    case mtEqual: return text == v;
    case mtContains: return v.isEmpty() || occurs();
    case mtNotContains: return !occurs();
    case mtBeginsWith: return text.startsWith(v);
    case mtNotEqual: return text != v;
    default: return true;
    }
}

bool MatchNumber(double field, double value, int matchType) {
    switch (matchType) {
    case mtEqual: return field == value;
    case mtNotEqual: return field != value;
    case mtGreater: return field > value;
    case mtLess: return field < value;
    default: return true;
    }
}

} // namespace

bool MatchFieldCondition(const TField& field, const QVariant& value, int matchType) {
    if (IsNumberValue(value)) {
        double f = 0;
        if (!field.IsNull()) {
            bool ok = false;
            f = field.Value().toDouble(&ok);
            if (!ok) f = field.AsString().toDouble();
        }
        return MatchNumber(f, value.toDouble(), matchType);
    }
    return MatchText(field.AsString(), value.toString(), matchType);
}

TConditionsFields::TConditionsFields(const TConditions& conditions, TDataSet& dataSet) {
    if (conditions.IsEmpty()) return;
    const QStringList names = conditions.KeyFields.split(u';');
    const QVariantList values = names.size() > 1 ? conditions.KeyValues.toList() : QVariantList{conditions.KeyValues};
    for (int i = 0; i < names.size(); ++i) {
        Item item;
        item.Field = dataSet.FindField(names[i]);
        // A list shorter than the names yields an invalid variant here, which then counts as an
        // empty text.
        item.Value = values.value(i);
        item.MatchType = conditions.MatchTypes.value(i, mtEqual);
        item.Logic = i == 0 ? 0 : conditions.Logic.value(i, 0);
        FItems.push_back(item);
    }
}

bool TConditionsFields::Accept() const {
    bool accept = true;
    for (const Item& item : FItems) {
        const bool r = item.Field && MatchFieldCondition(*item.Field, item.Value, item.MatchType);
        // "And" has no precedence over "or": the results true, or false, and false give (true or
        // false) and false, so the record fails.
        accept = item.Logic == 1 ? (accept || r) : (accept && r);
    }
    return accept;
}
