// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <optional>

// The servers this computer trusts, as SSH keeps known hosts: for each
// server (HOST:PORT) the SHA-256 fingerprint of the certificate it
// presented when the user chose to trust it. A server whose certificate the
// system's authorities vouch for needs no pin; a pinned server must present
// the pinned certificate, whoever vouches for another one.
//
// The file holds one server a line, "HOST:PORT AB:CD:...", and "#" comments.
class ServerPins
{
public:
    // The configuration folder's "servidores-confiaveis" when empty.
    explicit ServerPins(const QString &file = QString());

    QString file() const { return m_file; }

    // The pinned fingerprint, or nullopt when the server has none (or the
    // file cannot be read).
    std::optional<QByteArray> pinFor(const QString &server) const;

    // Pins the server to this fingerprint, replacing any earlier pin.
    // Throws FileError.
    void trust(const QString &server, const QByteArray &sha256);

    // Drops the server's pin; false when it had none. Throws FileError.
    bool forget(const QString &server);

private:
    QMap<QString, QByteArray> read() const;
    void write(const QMap<QString, QByteArray> &pins);

    QString m_file;
};

// The pins of a file's text: lines that are not "SERVER FINGERPRINT" are
// skipped; the last pin of a server counts. Servers are compared without
// regard to case.
QMap<QString, QByteArray> parsePins(QByteArrayView text);
QByteArray pinsText(const QMap<QString, QByteArray> &pins);

enum class ServerTrust {
    Trusted, // pinned and presenting the pin, or vouched for and not pinned
    Unknown, // neither pinned nor vouched for: the user may choose to trust it
    Changed, // pinned, and presenting another certificate: refused
};

// pin: the server's pin, if any; presented: the fingerprint of what it
// presents now; vouched: the system's authorities validate it for the host
// name that was asked for.
ServerTrust judgeServer(const std::optional<QByteArray> &pin, const QByteArray &presented, bool vouched);
