// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/portname.h"

#include <QString>
#include <QStringView>

#include <optional>

// A board reached through a serial server on the network:
//   socket://HOST:PORT       raw TCP, bytes pass one for one
//   rfc2217://HOST:PORT      telnet with the Com Port Control Option
//   socket+tls://HOST:PORT   the same two inside TLS, with a certificate on
//   rfc2217+tls://HOST:PORT  each side
// HOST is a name, an IPv4 address or an IPv6 address in brackets.
struct NetworkAddress
{
    enum class Mode { Raw, Rfc2217 };

    Mode mode = Mode::Raw;
    bool tls = false;
    QString host; // without the brackets of an IPv6 address
    quint16 port = 0;

    // HOST:PORT, an IPv6 host in brackets: the server, whatever the scheme.
    QString server() const;

    friend bool operator==(const NetworkAddress &, const NetworkAddress &) = default;
};

// portKind() lives with the lists of sites, which need it too.

// Why a text is no well-formed address: the kind, and the part at fault as
// it was written (the scheme, the host or the port), where there is one.
struct AddressProblem
{
    enum class Kind {
        NoScheme,
        UnknownScheme,  // text: the scheme
        NoClosingBracket,
        NoPort,
        NotIpv6,        // text: the host
        NoHost,
        Ipv6WithoutBrackets,
        NotIpv4,        // text: the host
        NotHostName,    // text: the host
        BadPort,        // text: the port
    };

    Kind kind = Kind::NoScheme;
    QString text{};

    friend bool operator==(const AddressProblem &, const AddressProblem &) = default;
};

// The address, or nullopt when the text is no well-formed one.
std::optional<NetworkAddress> parseNetworkAddress(QStringView text);

// Why the text is no well-formed address, or nothing.
std::optional<AddressProblem> networkAddressProblem(QStringView text);
