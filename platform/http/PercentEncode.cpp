/*
 * Encodes through QUrl; the result is plain ASCII, so reading it as Latin-1 loses nothing.
 */
#include "platform/http/PercentEncode.h"

#include <QUrl>

QString PercentEncode(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
