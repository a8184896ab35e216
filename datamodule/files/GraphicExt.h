#pragma once
// The type of a picture, told by its first bytes. Pictures stored by older versions may start
// with a picture-field header (count 1, type 0100h, length of the rest), which is skipped.

#include <QByteArray>
#include <QString>

// "bmp", "png", "jpg", "wmf", "emf", "ico", or empty when the data is no picture of these
// types. PictureStart (when given) receives where the picture begins: after the header when
// one was skipped, else 0.
QString GetGraphicExt(const QByteArray& Data, qsizetype* PictureStart = nullptr);
