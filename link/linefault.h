// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/lineadvice.h"
#include "link/localidentity.h"
#include "link/networkaddress.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSslCertificate>
#include <QString>

#include <optional>

// A program that holds a local port open.
struct PortHolder
{
    QString name; // as the system names the process; "?" when it does not say
    qint64 pid = 0;

    bool operator==(const PortHolder &) const = default;
};

// Why a line did not open, went away, or stalled while opening: what
// happened and its facts, as QAbstractSocket::error() reports a socket's.
// The front ends word it (words/).
struct LineFault
{
    enum class Kind {
        None,
        // A local port.
        PermissionDenied,  // the system does not let this user open it
        InUse,             // another program holds it (holders, where known)
        Gone,              // the device is no longer there: the adapter was unplugged
        NoDescriptors,     // the program itself ran out of file descriptors
        SystemError,       // anything else: the system's own words (detail)
        StoppedResponding, // it went away while open
        MalformedAddress, // why, as networkAddressProblem() tells it (address)
        IdentityUnusable, // this computer's identity cannot be used (identity)
        PinsUnreadable, // the trusted servers' file (detail)
        // A serial server's socket: socketError, and the system's words (detail).
        Socket,
        ClosedWithoutTelnet,  // an RFC 2217 server closed at once, before a word
        ClosedAfterSending,   // a server closed after sending this (heard)
        TooMuchBeforeSetup,   // a server sent too much without setting the serial port up
        NotReceiving,         // a server does not take what is sent to it
        ComPortRefused,       // an RFC 2217 server refused to control the serial port
        LineSettingsRefused,  // an RFC 2217 server did not apply 9600 8N1
        NoTlsAnswer,          // while opening: the server took the connection, TLS has no answer
        NoNegotiation,        // while opening: the RFC 2217 negotiation is not finished
        // TLS.
        SpokeBeforeTls,       // the server spoke first, as a plain port does
        PinnedServerPlain,    // a trusted server answered without TLS (server)
        PinnedServerSpoke,    // a trusted server spoke first, without TLS; nothing was sent (server)
        UnknownServer,        // nobody vouches for the certificate yet (server, certificate, address)
        ChangedServer,        // not the trusted certificate (server, pinned, certificate, address, pinsFile)
        TlsTooOld,            // less TLS than the program requires (alert, or the socket's facts)
        TlsRefused,           // the server ended the handshake (alert)
        PlainTcpPort,         // no TLS answer: a plain TCP port
        CertificateRefused,   // the server refused this computer's certificate (user)
    };

    Kind kind = Kind::None;
    QString port{};          // as the user wrote it
    QString detail{};        // the system's, the server's or a check's own words
    QList<PortHolder> holders{};
    QAbstractSocket::SocketError socketError = QAbstractSocket::UnknownSocketError;
    QByteArray heard{};      // what the server sent as it closed
    QString alert{};         // the fatal TLS alert that the server sent
    QString server{};        // HOST:PORT
    QSslCertificate certificate{}; // the server's
    QByteArray pinned{};     // the trusted SHA-256 fingerprint
    QString pinsFile{};      // where the trusted fingerprints are kept
    QString user{};          // the common name of this computer's certificate
    AddressProblem address{};
    std::optional<IdentityError> identity{};

    bool isNone() const { return kind == Kind::None; }
};

Q_DECLARE_METATYPE(LineFault)
