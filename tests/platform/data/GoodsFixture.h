#pragma once
// A small goods data set shared by the data set tests: code, name, quantity, price.

#include "platform/data/DataSet.h"

#include <QStringList>

namespace tarvik::data::test {

inline void fillGoods(TDataSet& ds) {
    ds.SetFieldDefs({{"PartNumber", TFieldType::String, 20},
                     {"Name", TFieldType::String, 40},
                     {"Qty", TFieldType::Integer},
                     {"Price", TFieldType::Float}});
    std::vector<TDataSet::TRow> rows{
        {"A01", "bolt", 5, 1.5},  {"a02", "Nut", 3, 0.25}, {"B01", "washer", 5, QVariant()},
        {"b02", "screw", 1, 2.0}, {"C01", "nail", 8, 0.1},
    };
    ds.LoadRows(std::move(rows));
}

// The values of one field over the visible records, in their order.
inline QStringList column(TDataSet& ds, const QString& field = QStringLiteral("PartNumber")) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    return out;
}

} // namespace tarvik::data::test
