#include "platform/data/ClientDataSet.h"

#include "platform/data/DataSetFile.h"

#include <QFile>
#include <QSaveFile>

namespace tarvik::data {

void TClientDataSet::CreateDataSet() {
    Close();
    Open();
}

void TClientDataSet::SaveToFile(const QString& fileName) {
    checkActive();
    CheckBrowseMode();
    TDataSetContent content{FieldDefs(), {}};
    content.Rows.reserve(m_natural.size());
    for (const qint64 row : m_natural)
        content.Rows.push_back(m_rows[row]);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(EncodeDataSetFile(content)) < 0 || !file.commit())
        throw EDataSetError(QStringLiteral("Cannot write data set file %1: %2").arg(fileName, file.errorString()));
}

void TClientDataSet::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EDataSetError(QStringLiteral("Cannot read data set file %1: %2").arg(fileName, file.errorString()));
    TDataSetContent content = DecodeDataSetFile(file.readAll());
    SetFieldDefs(std::move(content.Defs));
    LoadRows(std::move(content.Rows));
}

} // namespace tarvik::data
