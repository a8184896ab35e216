#pragma once
// Search conditions of the advanced search dialog, evaluated by a list window's record filter
// on the fetched rows (nothing of them goes into SQL). Values are the plain values the
// operator typed: texts compare as texts, numbers as numbers.

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvik::data {
class TDataSet;
class TField;
} // namespace tarvik::data

// Comparison codes; the selector frames use the same codes.
enum TMatchType : quint8 {
    mtEqual = 0,
    mtContains = 1,
    mtNotContains = 2,
    mtBeginsWith = 3,
    mtAny = 4,
    mtNotEqual = 5,
    mtGreater = 6,
    mtLess = 7,
    mtInList = 8,
};

// One condition, produced per row of the dialog.
struct TCondition {
    QString KeyField;
    QVariant KeyValue; // a text or a number by the field's type
    quint8 MatchType = mtEqual;
    quint8 Logic = 0;  // 0 and, 1 or: how it joins the previous one
    QString Desc;
};

// A whole search filter.
struct TConditions {
    QString KeyFields;     // field names joined by ";"; empty: no advanced filter
    QVariant KeyValues;    // one value, or with two or more fields a list in KeyFields' order
    QList<quint8> MatchTypes;
    QList<quint8> Logic;   // the first is 0
    QString Desc;

    bool IsEmpty() const { return KeyFields.isEmpty(); }
};

// A value is a number when it holds one of the numeric kinds; anything else counts as text.
bool IsNumberValue(const QVariant& value);

// One condition on the field of the data set's current record. Texts are compared without
// regard to case, "contains" also against the pinyin initials of the field's text. A number
// condition reads a field without value as 0.
bool MatchFieldCondition(const tarvik::data::TField& field, const QVariant& value, int matchType);

// A filter resolved once on a data set, so that each record only compares. Conditions on
// fields the data set lacks fail.
class TConditionsFields {
public:
    TConditionsFields() = default;
    TConditionsFields(const TConditions& conditions, tarvik::data::TDataSet& dataSet);
    // The filter on the data set's current record.
    bool Accept() const;

private:
    struct Item {
        tarvik::data::TField* Field = nullptr;
        QVariant Value;
        int MatchType = mtEqual;
        int Logic = 0;
    };
    QList<Item> FItems;
};
