#pragma once

// Name resolution and reachability of hosts.

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

// What GetHostIP gives for a name that does not resolve (in time).
inline const QString kUnresolvedIP = QStringLiteral("0.0.0.0");

// Resolves a name to its first IPv4 address in dotted form; empty when it does not resolve.
using HostLookup = std::function<QString(const QString& hostName)>;

// The first IPv4 address of the name, "0.0.0.0" when it does not resolve within the time-out.
// The lookup runs on a thread of its own, so a slow resolver never holds the caller longer than
// the time-out; an abandoned lookup ends by itself. lookup replaces the system resolver (tests).
QString GetHostIP(const QString& hostName, std::chrono::milliseconds timeout = std::chrono::seconds(3),
                  HostLookup lookup = {});

// Milliseconds to open a TCP connection to the host's port, or -1 when none is made within the
// time-out. Stands in for an ICMP echo, which needs privileges an ordinary program lacks.
int TcpRoundTripMs(const QString& host, quint16 port, std::chrono::milliseconds timeout);
