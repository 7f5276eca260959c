/*
 * Finds the addresses listening on a TCP port by reading the kernel's socket tables as text.
 * tcpListeners passes the IPv4 and IPv6 tables to listenersInTable, which picks the listening rows
 * on that port and decodes their hex addresses. listensOnlyOnLoopback then judges the gathered
 * list. Nothing is kept between calls.
 */
#include "TcpListeners.h"

#include <QFile>
#include <cstring>

namespace morvian {

namespace {

// The kernel prints each 32-bit word of the address as a native integer in
// hex, so the word's bytes in memory are the address's bytes in order.
bool wordsToBytes(QByteArrayView hex, quint8* out)
{
    // Needs a length that is a multiple of 8, which parseAddress ensures; 32 digits fill 16 bytes
    // of out.
    for (qsizetype w = 0; w * 8 < hex.size(); ++w) {
        bool ok = false;
        const quint32 v = hex.sliced(w * 8, 8).toByteArray().toUInt(&ok, 16);
        if (!ok)
            return false;
        std::memcpy(out + w * 4, &v, 4);
    }
    return true;
}

QHostAddress parseAddress(QByteArrayView hex)
{
    if (hex.size() == 8) {
        quint8 b[4];
        if (!wordsToBytes(hex, b))
            return {};
        return QHostAddress(quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]);
    }
    if (hex.size() == 32) {
        Q_IPV6ADDR a;
        if (!wordsToBytes(hex, a.c))
            return {};
        return QHostAddress(a);
    }
    return {};
}

} // namespace

QList<QHostAddress> listenersInTable(const QByteArray& table, quint16 port)
{
    QList<QHostAddress> out;
    // The table writes ports as four hex digits, so 80 becomes 0050.
    const QByteArray hexPort = QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        // sl local_address rem_address st ...; 0A is LISTEN.
        if (cols.size() < 4 || cols[3] != "0A")
            continue;
        const QByteArray& local = cols[1];
        const qsizetype colon = local.indexOf(':');
        if (colon < 0 || local.mid(colon + 1).toUpper() != hexPort)
            continue;
        // An address that cannot be parsed is added as a null one, which does not count as
        // loopback.
        out << parseAddress(QByteArrayView(local).first(colon));
    }
    return out;
}

QList<QHostAddress> tcpListeners(quint16 port)
{
    QList<QHostAddress> out;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (f.open(QIODevice::ReadOnly))
            out += listenersInTable(f.readAll(), port);
    }
    return out;
}

bool listensOnlyOnLoopback(const QList<QHostAddress>& listeners)
{
    if (listeners.isEmpty())
        return false;
    for (const QHostAddress& a : listeners)
        if (!a.isLoopback())
            return false;
    return true;
}

} // namespace morvian
