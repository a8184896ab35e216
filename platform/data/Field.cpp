/*
 * A field holds no value of its own: it keeps a reference to the data set and a column index, and
 * every read or write goes through that data set. The typed getters take the canonical value
 * directly when the kinds match and convert it through NormalizeFieldValue otherwise, so a value
 * that does not convert throws. Display and edit texts start from the plain text and may then be
 * changed by OnGetText.
 */
#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/FieldValue.h"

namespace tarvik::data {

TField::TField(TDataSet& dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

const QString& TField::FieldName() const { return m_dataSet.m_defs[m_index].Name; }
TFieldType TField::DataType() const { return m_dataSet.m_defs[m_index].DataType; }
int TField::Size() const { return m_dataSet.m_defs[m_index].Size; }

bool TField::IsNull() const { return !Value().isValid(); }
const QVariant& TField::Value() const { return m_dataSet.fieldValue(m_index); }

QString TField::AsString() const { return FieldValueText(Value(), DataType()); }

qint64 TField::AsInteger() const {
    const QVariant& value = Value();
    // The canonical form read in place (totals and masks ask every record).
    if (value.metaType() == QMetaType::fromType<qint64>() && DataType() == TFieldType::Integer)
        return *static_cast<const qint64*>(value.constData());
    // NULL reads as 0, so a caller that must tell it from a stored zero has to ask IsNull first.
    if (IsNull())
        return 0;
    if (DataType() == TFieldType::Integer)
        return Value().toLongLong();
    TFieldDef asInteger{FieldName(), TFieldType::Integer, 0};
    // NormalizeFieldValue refuses a float with a fraction, so a Float column is rounded first: 2.6
    // reads as 3 instead of throwing. A String column holding "12" reads as 12.
    return NormalizeFieldValue(DataType() == TFieldType::Float ? QVariant(qRound64(Value().toDouble()))
                                                               : Value(), asInteger).toLongLong();
}

double TField::AsFloat() const {
    const QVariant& value = Value();
    if (value.metaType() == QMetaType::fromType<double>() && DataType() == TFieldType::Float)
        return *static_cast<const double*>(value.constData());
    if (IsNull())
        return 0.0;
    if (DataType() == TFieldType::Float)
        return Value().toDouble();
    return NormalizeFieldValue(Value(), {FieldName(), TFieldType::Float, 0}).toDouble();
}

bool TField::AsBoolean() const {
    return !IsNull() && NormalizeFieldValue(Value(), {FieldName(), TFieldType::Boolean, 0}).toBool();
}

QDateTime TField::AsDateTime() const {
    if (IsNull())
        return QDateTime();
    return NormalizeFieldValue(Value(), {FieldName(), TFieldType::DateTime, 0}).toDateTime();
}

QByteArray TField::AsBytes() const {
    if (IsNull())
        return QByteArray();
    // Kinds other than Blob give the UTF-8 bytes of their default text, without OnGetText: the
    // integer 12 becomes the two bytes of "12".
    return DataType() == TFieldType::Blob ? Value().toByteArray() : AsString().toUtf8();
}

QString TField::hookedText(bool displayText) {
    QString text = AsString();
    // The hook gets the text by reference and may replace it; the stored value is not touched.
    if (OnGetText)
        OnGetText(*this, text, displayText);
    return text;
}

QString TField::DisplayText() { return hookedText(true); }
QString TField::Text() { return hookedText(false); }

void TField::SetValue(const QVariant& value) { m_dataSet.setFieldValue(m_index, value); }

} // namespace tarvik::data
