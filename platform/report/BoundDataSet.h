#pragma once
// A data set bound to the rows of a window's data set. The rows come through a small
// interface (the data layer fills it); fields are named by field name or by the caption
// given in the alias lines "name=caption".

#include "platform/report/ReportDataSet.h"

namespace tarvik::report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() const = 0;
    virtual QStringList FieldNames() const = 0;
    virtual QVariant FieldValue(const QString& fieldName) const = 0;  // invalid when no such field
};

class BoundDataSet : public ReportDataSet {
public:
    BoundDataSet(QString userName, RowSource& source) : ReportDataSet(std::move(userName)), m_source(source) {}

    QStringList Aliases;

    void First() override { m_source.First(); }
    void Next() override { m_source.Next(); }
    void Prior() override { m_source.Prior(); }
    bool Eof() override { return m_source.Eof(); }
    QVariant Value(const QString& field) override;
    // The caption of each field that has one, else its name.
    QStringList FieldNames() const override;

    // The field a name or caption stands for (case-insensitive), or the name itself.
    QString FieldOf(const QString& nameOrCaption) const;

private:
    RowSource& m_source;
};

} // namespace tarvik::report
