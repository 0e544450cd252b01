// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/networkaddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <variant>

namespace {

const QString kUsage = QStringLiteral(". Use socket://HOST:PORTA ou rfc2217://HOST:PORTA "
                                      "(com TLS: socket+tls:// ou rfc2217+tls://).");

// The address, or why it is malformed.
using Reading = std::variant<NetworkAddress, QString>;

Reading refuse(const QString &reason)
{
    return QStringLiteral("endereço de rede malformado: ") + reason + kUsage;
}

bool isAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A host name after RFC 1123: dot-separated labels of letters, digits and
// inner hyphens, 63 characters a label, 253 in all; a final dot allowed.
bool isHostName(QStringView host)
{
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QStringView label : host.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-')
            return false;
        for (const QChar c : label) {
            if (!isAsciiAlnum(c) && c != u'-')
                return false;
        }
    }
    return true;
}

bool allDigitsAndDots(QStringView host)
{
    for (const QChar c : host) {
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

Reading readNetworkAddress(QStringView text);

} // namespace

QString NetworkAddress::server() const
{
    const QString shownHost = host.contains(u':') ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(port);
}

std::optional<NetworkAddress> parseNetworkAddress(QStringView text)
{
    const Reading reading = readNetworkAddress(text);
    if (const auto *address = std::get_if<NetworkAddress>(&reading))
        return *address;
    return std::nullopt;
}

std::optional<QString> networkAddressProblem(QStringView text)
{
    const Reading reading = readNetworkAddress(text);
    if (const auto *why = std::get_if<QString>(&reading))
        return *why;
    return std::nullopt;
}

namespace {

Reading readNetworkAddress(QStringView text)
{
    text = text.trimmed();
    const qsizetype schemeEnd = text.indexOf(u"://");
    if (schemeEnd < 0)
        return refuse(QStringLiteral("falta o esquema"));

    NetworkAddress address;
    QStringView scheme = text.first(schemeEnd);
    if (scheme.endsWith(u"+tls", Qt::CaseInsensitive)) {
        address.tls = true;
        scheme.chop(4);
    }
    if (scheme.compare(u"socket", Qt::CaseInsensitive) == 0)
        address.mode = NetworkAddress::Mode::Raw;
    else if (scheme.compare(u"rfc2217", Qt::CaseInsensitive) == 0)
        address.mode = NetworkAddress::Mode::Rfc2217;
    else
        return refuse(QStringLiteral("esquema \"%1\" desconhecido").arg(text.first(schemeEnd)));

    const QStringView rest = text.sliced(schemeEnd + 3);
    QStringView host;
    QStringView port;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return refuse(QStringLiteral("falta o \"]\" do endereço IPv6"));
        host = rest.sliced(1, close - 1);
        const QStringView after = rest.sliced(close + 1);
        if (!after.startsWith(u':'))
            return refuse(QStringLiteral("falta a porta"));
        port = after.sliced(1);
        const QHostAddress ip(host.toString());
        if (host.isEmpty() || ip.protocol() != QAbstractSocket::IPv6Protocol || host.contains(u'%'))
            return refuse(QStringLiteral("\"%1\" não é um endereço IPv6").arg(host));
        address.host = ip.toString();
    } else {
        const qsizetype colon = rest.lastIndexOf(u':');
        if (colon < 0)
            return refuse(QStringLiteral("falta a porta"));
        host = rest.first(colon);
        port = rest.sliced(colon + 1);
        if (host.isEmpty())
            return refuse(QStringLiteral("falta o host"));
        if (host.contains(u':'))
            return refuse(QStringLiteral("um endereço IPv6 vai entre colchetes, como [::1]"));
        if (allDigitsAndDots(host)) {
            const QHostAddress ip(host.toString());
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || host.count(u'.') != 3)
                return refuse(QStringLiteral("\"%1\" não é um endereço IPv4").arg(host));
        } else if (!isHostName(host)) {
            return refuse(QStringLiteral("\"%1\" não é um nome de host").arg(host));
        }
        address.host = host.toString();
    }

    bool ok = false;
    const uint number = port.toUInt(&ok);
    bool digitsOnly = !port.isEmpty() && port.size() <= 5;
    for (const QChar c : port)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    if (port.isEmpty())
        return refuse(QStringLiteral("falta a porta"));
    if (!digitsOnly || !ok || number < 1 || number > 65535)
        return refuse(QStringLiteral("a porta \"%1\" não é um número de 1 a 65535").arg(port));
    address.port = quint16(number);
    return address;
}

} // namespace
