// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/lazserial.h"
#include "link/seriallog.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

// One opening of the board's port, up to its configuration dump: the third
// line since this opening, once it holds at least TamanhoStringConfig bytes,
// within ten one-second ticks. Unlike the window, which looks on each tick,
// the reader looks on every received piece, so it ends as soon as the dump is
// complete. The port stays open after the dump, for a command that follows;
// it is closed on every failure and when the reader is destroyed.
class BoardReader : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Pending,
        Dump,           // dump() holds the dump line, whole
        OpenFailed,     // the port did not open
        TimedOut,       // no dump within the ticks
        ConnectionLost, // the line went away while waiting
    };
    Q_ENUM(Outcome)

    static constexpr int kTicks = 10;

    explicit BoardReader(const QString &device, QObject *parent = nullptr);

    // Opens the port and begins the wait; finished() follows exactly once,
    // possibly before start() returns (a port that does not open).
    void start();

    Outcome outcome() const { return m_outcome; }
    QByteArray dump() const { return m_dump; }
    // Portuguese, for people: why the reading failed, the port named.
    QString failure() const { return m_failure; }
    QString device() const { return m_serial.device(); }

    // The open port, for commands after the dump.
    TLazSerial &serial() { return m_serial; }

    // Writes bytes after the dump and emits written() once the line has
    // taken every one of them, or finished-like failure through failure().
    // Returns false when the port is not open.
    bool send(const QByteArray &bytes);

Q_SIGNALS:
    void finished();
    void written(bool ok);

private:
    void onRxData();
    void onTick();
    void onStatus(TLazSerial::StatusReason reason, const QString &value);
    void finish(Outcome outcome, const QString &failure = QString());
    void checkWritten();

    TLazSerial m_serial;
    SerialLog m_log;
    QTimer m_timer;
    QTimer m_writeCheck;
    int m_ticks = 0;
    bool m_writing = false;
    Outcome m_outcome = Outcome::Pending;
    QByteArray m_dump;
    QString m_failure;
};

// The window's three-line time-out message, naming the port.
QString semComunicacaoMensagem(const QString &device);
