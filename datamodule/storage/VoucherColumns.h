#pragma once
// One column of a document table described once: its name, its value rule and the record
// field it stores. The writer builds its insert statements from these descriptions and the
// reader fills the record from the same ones, so a kind's columns are listed in one place.

#include "datamodule/storage/SqlValueRule.h"
#include "datamodule/storage/VoucherRecordBase.h"
#include "platform/mysql/MyQuery.h"

#include <QString>
#include <functional>
#include <vector>

enum class TColumnUse { ReadWrite, WriteOnly, ReadOnly };

template <class Rec>
struct TColumn {
    QString Name;
    TValueRule Rule = TValueRule::Text;
    TColumnUse Use = TColumnUse::ReadWrite;
    std::function<TSqlArg(const Rec&)> Get;
    std::function<void(Rec&, const tarvik::mysql::TMyValue&)> Set;

    bool Written() const { return Use != TColumnUse::ReadOnly; }
    bool Read() const { return Use != TColumnUse::WriteOnly; }
};

template <class Rec>
using TColumns = std::vector<TColumn<Rec>>;

template <class Rec, class Owner>
TColumn<Rec> Col(const char* name, TValueRule rule, QString Owner::*field, TColumnUse use = TColumnUse::ReadWrite) {
    return {QString::fromLatin1(name), rule, use, [field](const Rec& r) { return TSqlArg(r.*field); },
            [field, rule](Rec& r, const tarvik::mysql::TMyValue& v) { r.*field = ReadTextValue(rule, v); }};
}

template <class Rec, class Owner>
TColumn<Rec> Col(const char* name, TValueRule rule, double Owner::*field, TColumnUse use = TColumnUse::ReadWrite) {
    return {QString::fromLatin1(name), rule, use, [field](const Rec& r) { return TSqlArg(r.*field); },
            [field, rule](Rec& r, const tarvik::mysql::TMyValue& v) { r.*field = ReadFloatValue(rule, v); }};
}

template <class Rec, class Owner>
TColumn<Rec> Col(const char* name, int Owner::*field, TColumnUse use = TColumnUse::ReadWrite) {
    return {QString::fromLatin1(name), TValueRule::Integer, use,
            [field](const Rec& r) { return TSqlArg(static_cast<qint64>(r.*field)); },
            [field](Rec& r, const tarvik::mysql::TMyValue& v) {
                r.*field = v.IsNull() ? 0 : static_cast<int>(v.AsInteger());
            }};
}

template <class Rec, class Owner>
TColumn<Rec> Col(const char* name, bool Owner::*field, TColumnUse use = TColumnUse::ReadWrite) {
    return {QString::fromLatin1(name), TValueRule::Integer, use,
            [field](const Rec& r) { return TSqlArg(static_cast<qint64>(r.*field ? 1 : 0)); },
            [field](Rec& r, const tarvik::mysql::TMyValue& v) { r.*field = !v.IsNull() && v.AsInteger() != 0; }};
}

// Reserved0 .. Reserved<N-1>, in order, as texts.
template <class Rec, std::size_t N>
void AddReserved(TColumns<Rec>& columns, TReserved<N> Rec::*field) {
    for (std::size_t i = 0; i < N; ++i)
        columns.push_back({QStringLiteral("Reserved%1").arg(i), TValueRule::Text, TColumnUse::ReadWrite,
                           [field, i](const Rec& r) { return TSqlArg((r.*field)[i]); },
                           [field, i](Rec& r, const tarvik::mysql::TMyValue& v) {
                               (r.*field)[i] = ReadTextValue(TValueRule::Text, v);
                           }});
}

// "insert into <table> (<written columns>) values " — the head of a statement.
template <class Rec>
QString InsertHead(const QString& table, const TColumns<Rec>& columns) {
    QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (");
    bool first = true;
    for (const auto& c : columns) {
        if (!c.Written())
            continue;
        if (!first)
            sql += QLatin1Char(',');
        sql += c.Name;
        first = false;
    }
    return sql + QStringLiteral(") values ");
}

// "(v1,v2,...)" of one record by the columns' rules.
template <class Rec>
void AppendTuple(QString& sql, const Rec& rec, const TColumns<Rec>& columns, bool bNullWord) {
    sql += QLatin1Char('(');
    bool first = true;
    for (const auto& c : columns) {
        if (!c.Written())
            continue;
        if (!first)
            sql += QLatin1Char(',');
        AppendSqlValue(sql, c.Rule, c.Get(rec), bNullWord);
        first = false;
    }
    sql += QLatin1Char(')');
}

// The result column of each read column (-1 for a column that is only written), looked up
// once per query.
template <class Rec>
std::vector<int> ReadIndexes(const tarvik::mysql::TMyQuery& q, const TColumns<Rec>& columns) {
    std::vector<int> indexes;
    indexes.reserve(columns.size());
    for (const auto& c : columns)
        indexes.push_back(c.Read() ? q.FieldByName(c.Name) : -1);
    return indexes;
}

// Fills the record's read columns from row `row` of an open query.
template <class Rec>
void ReadColumns(Rec& rec, const tarvik::mysql::TMyQuery& q, int row, const TColumns<Rec>& columns,
                 const std::vector<int>& indexes) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (indexes[i] >= 0)
            columns[i].Set(rec, q.Value(row, indexes[i]));
}
