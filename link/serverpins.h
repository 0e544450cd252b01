// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"

#include <QByteArray>
#include <QByteArrayList>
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
// The file holds one server a line, "HOST:PORT AB:CD:...", and "#" comments,
// on a line of their own or after a pin. It fails closed: a file that
// cannot be read whole, that holds a line that is neither a pin nor a
// comment, two different pins for one server, or that others can change, is
// an error, never taken for a file without the pin. Trusting or forgetting a
// server changes its line only; every other line keeps its bytes.

// A line that is neither a pin, a comment nor blank, or a second pin of a
// server (see LineError).
class PinLineError : public LineError
{
public:
    using LineError::LineError;
};

// The pins file cannot be used. line() is 0 when the file as a whole is at
// fault (it cannot be read, it is too big, others can change it), and then
// reason() names the file; reason() says why, in Portuguese; what() names
// the file and the line.
class PinFileError : public FileError
{
public:
    PinFileError(const QString &file, int line, const QString &reason);
    QString file() const { return m_file; }
    int line() const { return m_line; }
    QString reason() const { return m_reason; }

private:
    QString m_file;
    int m_line;
    QString m_reason;
};

// The lines of a pins file and the pins that they hold.
class PinList
{
public:
    // Throws PinLineError for the first line that cannot be taken.
    static PinList parse(QByteArrayView text);

    // Servers are compared without regard to case.
    std::optional<QByteArray> pinFor(const QString &server) const;
    QMap<QString, QByteArray> pins() const { return m_pins; }

    // Pins the server to this fingerprint: its own line gets the new
    // fingerprint, keeping its spacing and its comment, or a line is added
    // at the end.
    void trust(const QString &server, const QByteArray &sha256);
    // Drops the server's line; false when it had none.
    bool forget(const QString &server);

    // The file's bytes: a heading of comments when the file is new.
    QByteArray text() const;

private:
    void reparse();

    bool m_byteOrderMark = false;
    QByteArrayList m_lines{QByteArray()}; // split at LF; a CR before it stays in the line
    QMap<QString, QByteArray> m_pins;
};

class ServerPins
{
public:
    // The configuration folder's "servidores-confiaveis" when empty.
    explicit ServerPins(const QString &file = QString());

    QString file() const { return m_file; }

    // The pinned fingerprint, or nullopt when the server has none. Throws
    // PinFileError.
    std::optional<QByteArray> pinFor(const QString &server) const;

    // Pins the server to this fingerprint, replacing any earlier pin. The
    // file is made for its owner only, in a folder of the owner's only.
    // Throws PinFileError when the file cannot be read, FileError when it
    // cannot be written.
    void trust(const QString &server, const QByteArray &sha256);

    // Drops the server's pin; false when it had none. Throws as trust().
    bool forget(const QString &server);

private:
    PinList read() const;
    void write(const PinList &pins);

    QString m_file;
    QString m_top; // the folder above which nobody else may change anything
};

enum class ServerTrust {
    Trusted, // pinned and presenting the pin, or vouched for and not pinned
    Unknown, // neither pinned nor vouched for: the user may choose to trust it
    Changed, // pinned, and presenting another certificate: refused
};

// pin: the server's pin, if any; presented: the fingerprint of what it
// presents now; vouched: the system's authorities validate it for the host
// name that was asked for.
ServerTrust judgeServer(const std::optional<QByteArray> &pin, const QByteArray &presented, bool vouched);
