#pragma once
// A data set that a master data band walks: first, next, prior, end of data, and values
// by field name.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvik::report {

class ReportDataSet {
public:
    explicit ReportDataSet(QString userName) : m_userName(std::move(userName)) {}
    virtual ~ReportDataSet() = default;

    // The name templates use in <UserName."Field"> and in a band's dataSet.
    QString UserName() const { return m_userName; }

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() = 0;
    virtual QVariant Value(const QString& field) = 0;
    // The field names the designer offers.
    virtual QStringList FieldNames() const = 0;

private:
    QString m_userName;
};

} // namespace tarvik::report
