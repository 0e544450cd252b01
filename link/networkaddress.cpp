// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/networkaddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <variant>

namespace {

// The address, or why it is malformed.
using Reading = std::variant<NetworkAddress, AddressProblem>;

// Takes its own copy of the text, since the views passed in only point into the caller's string.
// Kinds with no part at fault leave it empty.
Reading refuse(AddressProblem::Kind kind, QStringView text = {})
{
    return AddressProblem{kind, text.toString()};
}

// ASCII ranges only: QChar's own letter and digit tests would also let in characters of other
// scripts.
bool isAsciiAlnum(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A host name after RFC 1123: dot-separated labels of letters, digits and
// inner hyphens, 63 characters a label, 253 in all; a final dot allowed.
bool isHostName(QStringView host)
{
    // One dot goes, and only from this local view, so the 253 limit does not count it. "host.."
    // still ends in an empty label and is refused.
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

// True for an empty text as well; the caller has refused an empty host before asking.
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
    // The reader lets a colon into a host only for IPv6, so a colon is enough to tell. "::1" with
    // port 4000 gives "[::1]:4000".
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

std::optional<AddressProblem> networkAddressProblem(QStringView text)
{
    const Reading reading = readNetworkAddress(text);
    if (const auto *why = std::get_if<AddressProblem>(&reading))
        return *why;
    return std::nullopt;
}

namespace {

Reading readNetworkAddress(QStringView text)
{
    text = text.trimmed();
    const qsizetype schemeEnd = text.indexOf(u"://");
    if (schemeEnd < 0)
        return refuse(AddressProblem::Kind::NoScheme);

    NetworkAddress address;
    QStringView scheme = text.first(schemeEnd);
    // Cutting the suffix lets both modes share one comparison; a refusal still quotes the scheme
    // from text, suffix included.
    if (scheme.endsWith(u"+tls", Qt::CaseInsensitive)) {
        address.tls = true;
        scheme.chop(4);
    }
    if (scheme.compare(u"socket", Qt::CaseInsensitive) == 0)
        address.mode = NetworkAddress::Mode::Raw;
    else if (scheme.compare(u"rfc2217", Qt::CaseInsensitive) == 0)
        address.mode = NetworkAddress::Mode::Rfc2217;
    else
        return refuse(AddressProblem::Kind::UnknownScheme, text.first(schemeEnd));

    const QStringView rest = text.sliced(schemeEnd + 3);
    QStringView host;
    QStringView port;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return refuse(AddressProblem::Kind::NoClosingBracket);
        // For "[::1]:4000" close is 4, so three characters from index 1 give "::1".
        host = rest.sliced(1, close - 1);
        const QStringView after = rest.sliced(close + 1);
        if (!after.startsWith(u':'))
            return refuse(AddressProblem::Kind::NoPort);
        port = after.sliced(1);
        const QHostAddress ip(host.toString());
        if (host.isEmpty() || ip.protocol() != QAbstractSocket::IPv6Protocol || host.contains(u'%'))
            return refuse(AddressProblem::Kind::NotIpv6, host);
        // Qt's normalized form, so that different spellings of one IPv6 address compare equal.
        address.host = ip.toString();
    } else {
        // Splitting at the last colon leaves any others in the host, which shows an IPv6 address
        // without brackets: "::1:4000" gives host "::1".
        const qsizetype colon = rest.lastIndexOf(u':');
        if (colon < 0)
            return refuse(AddressProblem::Kind::NoPort);
        host = rest.first(colon);
        port = rest.sliced(colon + 1);
        if (host.isEmpty())
            return refuse(AddressProblem::Kind::NoHost);
        if (host.contains(u':'))
            return refuse(AddressProblem::Kind::Ipv6WithoutBrackets);
        if (allDigitsAndDots(host)) {
            const QHostAddress ip(host.toString());
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || host.count(u'.') != 3)
                return refuse(AddressProblem::Kind::NotIpv4, host);
        } else if (!isHostName(host)) {
            return refuse(AddressProblem::Kind::NotHostName, host);
        }
        address.host = host.toString();
    }

    bool ok = false;
    const uint number = port.toUInt(&ok);
    // toUInt() alone would accept a sign or surrounding blanks. Five characters also bound leading
    // zeros: "00080" is 80, "000080" is refused.
    bool digitsOnly = !port.isEmpty() && port.size() <= 5;
    for (const QChar c : port)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    if (port.isEmpty())
        return refuse(AddressProblem::Kind::NoPort);
    if (!digitsOnly || !ok || number < 1 || number > 65535)
        return refuse(AddressProblem::Kind::BadPort, port);
    address.port = quint16(number);
    return address;
}

} // namespace
