#pragma once
// The typing filter of the selector frames: key fields of a lookup data set matched against
// the operator's text, field by field, and the results combined.
//
// Match types: 0 equal, 1 contains (also in the pinyin initials of the field text when
// pinyin matching is on), 3 begins with, 4 any, 8 one of the elements of a comma list of
// plain or double-quoted values. An empty key matches with types 1, 3 and 8. Texts compare
// without regard to letter case. Other types never match.
// Logic per field: 1 OR, 0 AND (the result starts true). With a single key field its
// match alone decides.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tarvik::data {
class TDataSet;
class TField;
} // namespace tarvik::data

constexpr quint8 smEqual = 0, smContains = 1, smBeginsWith = 3, smAny = 4, smInList = 8;
constexpr quint8 slAnd = 0, slOr = 1;

// The elements of a comma list whose values may stand in double quotes ("a","b,c",d).
QStringList SplitCommaList(const QString& AList);

struct TFoldRecords;

class TSelectorMatcher {
public:
    // Resolves the key fields (";"-separated) on the data set and prepares the keys;
    // KeyValues holds one value, or a list with one value per field.
    void Prepare(tarvik::data::TDataSet& ADataSet, const QString& AKeyFields, const QVariant& AKeyValues,
                 const std::vector<quint8>& AMatchTypes, const std::vector<quint8>& ALogic, bool AUsePY);
    // Whether the record the data set stands on passes.
    bool Accept() const;
    // The value of the first key field (what a locate looks for).
    QString FirstKeyValue() const { return FFirstValue; }
    QStringList KeyFieldNames() const { return FFieldNames; }

private:
    struct TTerm {
        tarvik::data::TField* Field = nullptr;
        QString Key;
        QString KeyUpper;
        quint8 MatchType = smContains;
        quint8 Logic = slOr;
        QSet<QString> ListKeys; // upper-cased elements of a comma list
    };
    bool Match(const TTerm& ATerm) const;

    TFoldRecords* FFold = nullptr;  // the upper-cased texts and initials kept for the set's records
    tarvik::data::TDataSet* FDataSet = nullptr;
    std::vector<TTerm> FTerms;
    QStringList FFieldNames;
    QString FFirstValue;
    bool FUsePY = false;
};
