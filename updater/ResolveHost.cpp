/*
 * Turns a host stored as a number into the address the update servers currently report for it.
 * ResolveHostID asks the servers only about digit strings, reads each XML answer and accepts its
 * address only when it passes the syntax check. Nothing is kept between calls, so each call asks
 * again.
 */
#include "updater/ResolveHost.h"

#include "platform/http/HttpClient.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <chrono>

namespace tarvik::updater {

namespace {

bool IsHostID(const QString& host) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(host).hasMatch();
}

// The text of the element "ip" directly under the document element; empty when there is none.
QString IpOfAnswer(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement()) return QString();
    // Skipping every other child whole keeps an "ip" nested deeper from being taken.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("ip")) return reader.readElementText().trimmed();
        reader.skipCurrentElement();
    }
    return QString();
}

} // namespace

bool IsAddressOrHostName(const QString& text) {
    static const QRegularExpression ipv4(QStringLiteral(
        "^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"));
    static const QRegularExpression name(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    // Four dotted numbers starting with 300 fail the address pattern, and the digits-and-dots test
    // then refuses them, although the name pattern alone would accept them.
    if (ipv4.match(text).hasMatch()) return true;
    // Four dotted numbers that are no address are no host name either.
    static const QRegularExpression dottedNumbers(QStringLiteral("^[0-9.]+$"));
    return !dottedNumbers.match(text).hasMatch() && name.match(text).hasMatch();
}

QString ResolveHostID(const QString& host, const QStringList& servers) {
    const QString id = host.trimmed();
    if (id.isEmpty() || !IsHostID(id)) return host;
    QString result;
    for (const QString& server : servers) {
        HttpClient http;
        http.SetFollowRedirects(false);
        http.SetConnectTimeout(std::chrono::seconds(10));
        http.SetTransferTimeout(std::chrono::seconds(15));
        QString url = server;
        if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
        url += QStringLiteral("dsip.asp?sid=") + id;
        QByteArray body;
        if (!http.Get(url, body)) continue;
        const QString ip = IpOfAnswer(body);
        // An answer without the element gives an empty text, which fails both patterns and so
        // leaves an earlier server's result in place.
        if (IsAddressOrHostName(ip)) result = ip;
    }
    return result.isEmpty() ? host : result;
}

} // namespace tarvik::updater
