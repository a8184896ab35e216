#pragma once
// Finding the photo of a goods item or an employee: in the local cache, on the file service or
// in the database, and moving a photo still held in the database to the file service.

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

// The picture control a photo is shown in, filled by the window layer. While a photo is
// fetched the message loop runs; when the control is destroyed meanwhile, it is not touched.
struct TPictureTarget {
    QPointer<QObject> Control;
    // Shows the picture with the file name as the control's hint; a null picture and an empty
    // hint clear the control.
    std::function<void(const QImage& Picture, const QString& Hint)> Show;
};

// Finds the photo of the row of Table where KeyField = KeyValue and returns its local file
// name in FileName (empty without a photo). Callers that show a picture pass the digest and
// address they already hold; without a target and with both empty they are read from the row.
// A photo held in the database is moved to the file service when one is configured; while
// that fails the photo is not shown and the row keeps its bytes. Never raises.
void LoadPhotograph(const QString& Table, const QString& KeyField, const QString& KeyValue, const QString& Md5,
                    const QString& Url, const TPictureTarget* Target, QString& FileName);

// The picture in the bytes (after any picture-field header); a null image when the type is
// not recognised or cannot be shown.
QImage PictureFromBytes(const QByteArray& Data);
