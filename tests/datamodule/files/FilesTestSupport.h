#pragma once
// A data module on a fresh account set in a temporary program folder, with a small file
// service on 127.0.0.1 and picture bytes for the photo tests.

#include "FileServiceServer.h"
#include "datamodule/DM.h"
#include "tests/support/StockIni.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace filestest {

// A small picture in the given format ("PNG", "BMP", "JPG").
inline QByteArray PictureBytes(const char* format, QColor color = Qt::red) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString Md5Lower(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

class FilesDbTest : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIni()};
    std::unique_ptr<TDM> dm;
    FileServiceServer service;

    QString StockIni() const { return tarvik::test::StockIniFor(db.name()); }

    void SetUp() override {
        SetExePath(dir.path());
        LoadLocalSettings();
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ASSERT_TRUE(dm->ConnectDB());
        db.exec("insert into ourcompany (CropName) values (\"Own\")");
    }
    void TearDown() override {
        DM = nullptr;
        dm.reset();
        SetExePath(QString());
    }

    // The installation's file service columns (absent from the creation script).
    void ConfigureService(const QString& upload, const QString& download) {
        db.exec("alter table ourcompany add uploadurl varchar(255) default null, add downloadurl varchar(255) default "
                "null");
        db.exec(QString("update ourcompany set uploadurl=\"%1\",downloadurl=\"%2\"").arg(upload, download));
        dm->LoadOurCompany(true);
    }
    void ConfigureService() { ConfigureService(service.UploadUrl(), service.Base()); }

    // A goods item whose photo is held in the database.
    void GoodsWithPhoto(const QString& partNumber, const QByteArray& bytes) {
        db.exec(QString("insert into wz (PartNumber,name,photograph,photograph_md5) values (\"%1\",\"item\",0x%2,md5(0x%2))")
                    .arg(partNumber, QString::fromLatin1(bytes.toHex())));
    }
    QString Scalar(const QString& sql) const { return db.scalar(sql).value_or(QString()); }
};

} // namespace filestest
