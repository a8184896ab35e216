#pragma once
// A data set whose navigation and values are the program's callbacks. The value callback
// gets the name as the template wrote it (a field name or its caption) and leaves the value
// unchanged when it does not know the name.

#include "platform/report/ReportDataSet.h"

#include <functional>

namespace tarvik::report {

class UserDataSet : public ReportDataSet {
public:
    using ReportDataSet::ReportDataSet;

    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void()> OnPrior;
    std::function<bool()> OnCheckEOF;  // unset: always at the end (no records)
    std::function<void(const QString& name, QVariant& value)> OnGetValue;

    QStringList Aliases;  // lines "name=caption", kept for the program's value matching
    QStringList Fields;   // what the designer offers

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() override;
    QVariant Value(const QString& field) override;
    QStringList FieldNames() const override { return Fields; }
};

} // namespace tarvik::report
