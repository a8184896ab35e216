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
    const QByteArray bytes = EncodeDataSetFile(FieldDefs(), m_natural.size(), [this](std::size_t i) {
        return m_rows[static_cast<std::size_t>(m_natural[i])].data();
    });
    // The files keep master data that the operator's rights may hide (prices, encrypted
    // goods): only their owner may read them, also where an older file was readable by all.
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly) || file.write(bytes) < 0 || !file.commit() ||
        !QFile::setPermissions(fileName, ownerOnly))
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
