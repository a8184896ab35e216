#pragma once
// A column of a data set, read and written on the data set's current record.

#include "platform/data/FieldDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace tarvik::data {

class TDataSet;

class TField {
public:
    // Display-text hook: receives the field, the text to show (pre-filled with the default
    // text) and whether the text is for display (true) or for editing (false).
    using TFieldGetTextEvent = std::function<void(TField& Sender, QString& Text, bool DisplayText)>;

    TField(TDataSet& dataSet, int index);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet& DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }
    const QString& FieldName() const;
    TFieldType DataType() const;
    int Size() const;

    // Free number for the owner (list windows keep a wanted column width in it).
    int Tag = 0;
    TFieldGetTextEvent OnGetText;

    bool IsNull() const;
    const QVariant& Value() const;
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    // The text through OnGetText: DisplayText for grids and totals, Text for editors.
    QString DisplayText();
    QString Text();

    // Writing needs the data set in edit or insert state; the value is converted to the
    // field's kind (EDataSetError when it does not convert).
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(value); }
    void SetAsInteger(qint64 value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsBoolean(bool value) { SetValue(value); }
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    void Clear() { SetValue(QVariant()); }

private:
    QString hookedText(bool displayText);

    TDataSet& m_dataSet;
    int m_index;
};

} // namespace tarvik::data
