#pragma once
// Hosts given as a number: an installation whose server has no fixed address stores the
// number under which the update servers know it, and asks them for the current address.

#include <QString>
#include <QStringList>

namespace tarvik::updater {

// A host that, trimmed, is digits only is asked at each server's "dsip.asp?sid=<number>" in
// turn; the "ip" element under the answer's document element is the address, a later answer
// overriding an earlier one. An answer that is no IPv4 address or host name is ignored. Any
// other host, or one no server answered for, is used as written.
QString ResolveHostID(const QString& host, const QStringList& servers);

// A dotted IPv4 address or a host name (letters, digits and "-" in dot-separated labels).
bool IsAddressOrHostName(const QString& text);

} // namespace tarvik::updater
