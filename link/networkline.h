// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/networkaddress.h"
#include "link/rfc2217session.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QEventLoop;
class QTcpSocket;

// The board's line through a serial server on the network: a TCP connection
// that carries the bytes one for one, or a telnet session with the Com Port
// Control Option that also sets the remote port up. TLazSerial uses it for
// network addresses; nothing above TLazSerial knows it is there.
class NetworkLine : public QObject
{
    Q_OBJECT

public:
    // A server that has not answered by then never will, for the user.
    static constexpr int OpenTimeoutMs = 5000;

    explicit NetworkLine(QObject *parent = nullptr);
    ~NetworkLine() override;

    // Connects and, with RFC 2217, sets the line up. Returns once the line is
    // ready, or has failed, or OpenTimeoutMs has passed. Meanwhile the event
    // loop runs, timers and painting included, but user input waits: a click
    // cannot start something else half-way through. Returns the reason of a
    // failure, in Portuguese, as a sentence for the user, or an empty text.
    QString open(const NetworkAddress &address);
    bool isOpen() const { return m_phase == Phase::Open; }

    // Closes without lost(). During open() it makes open() fail.
    void close();

    QByteArray readAll();
    // Every byte goes out as given (escaped on a telnet line); returns how
    // many were taken, or -1 when the line is not open.
    qint64 write(const QByteArray &data);

Q_SIGNALS:
    void readyRead();
    // The connection went away by itself; the line is closed already.
    void lost(const QString &reason);

private:
    enum class Phase { Closed, Opening, Open };

    void onReadyRead();
    void onSocketError(int error);
    void onDisconnected();
    void onConnected();
    void sendOutgoing();
    void finishOpening(const QString &failure);

    QTcpSocket *m_socket = nullptr;
    std::optional<Rfc2217Session> m_session;
    Phase m_phase = Phase::Closed;
    QEventLoop *m_openLoop = nullptr;
    std::optional<QString> m_openResult;
    QByteArray m_received;
};
