#pragma once
// Which addresses of this machine listen on a TCP port, as the kernel lists
// them (/proc/net/tcp and tcp6): a screen shared without a password check of
// its own must be reachable from this machine only.
#include <QByteArray>
#include <QHostAddress>
#include <QList>

namespace morvian {

// The listening addresses on `port` in one table's text (tcp or tcp6 form).
QList<QHostAddress> listenersInTable(const QByteArray& table, quint16 port);
// The listening addresses on `port`, IPv4 and IPv6.
QList<QHostAddress> tcpListeners(quint16 port);
// True when something listens on `port` and every listener is a loopback
// address (127.0.0.0/8 or ::1).
bool listensOnlyOnLoopback(const QList<QHostAddress>& listeners);

} // namespace morvian
