// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A NORVEK board at the far end of a pseudo-terminal. The program opens
// portPath() through QSerialPort as it would open a USB adapter. Each time the
// program opens the port the board greets it with two short lines and its
// 32-character configuration dump, and it records every byte the program writes.
// The board runs on a thread of its own; every member may be called from the
// test's thread at any time.
class BoardSimulator
{
public:
    enum class DumpPlacement {
        None,       // two short lines and no dump
        SecondLine, // short, dump, short
        ThirdLine,  // short, short, dump: what the board does
        FourthLine, // short, short, short, dump
        Silent,     // nothing at all: a board that never answers
    };

    struct Options
    {
        QByteArray dump = defaultDump();
        DumpPlacement placement = DumpPlacement::ThirdLine;
        QByteArray lineEnd = QByteArrayLiteral("\r\n");
        int greetingDelayMs = 0; // after the port opens, as a board that boots first
        qsizetype pieceSize = 0; // greeting in pieces of this many bytes; 0: line by line
        int pieceDelayMs = 0;    // between two pieces (or lines) of the greeting
        // A configuration string written by the program (32 bytes that decode)
        // becomes the dump of the next openings, as the real board stores it. Off: the board keeps
        // its dump whatever it is sent, as one whose memory failed.
        bool keepsWrites = false;
        // The line's buffer toward the board is full from the start and the
        // board never reads it: whatever the program writes stays on its side,
        // as on a port whose output never drains.
        bool stallsToolOutput = false;
        // Greets only the first this many openings; the later ones get
        // nothing until send() (the greeting() at a moment the test
        // chooses). Negative: every opening.
        int greetedOpenings = -1;
    };

    static QByteArray defaultDump();
    // A board that holds `dump` and keeps what it is written, as a real one.
    static Options keepingWrites(const QByteArray &dump)
    {
        Options o;
        o.dump = dump;
        o.keepsWrites = true;
        return o;
    }

    BoardSimulator();
    explicit BoardSimulator(const Options &options);
    ~BoardSimulator();
    BoardSimulator(const BoardSimulator &) = delete;
    BoardSimulator &operator=(const BoardSimulator &) = delete;

    // False when no pseudo-terminal could be made; errorString() tells why.
    bool isValid() const;
    QString errorString() const;
    QString portPath() const;

    // What the board sends each time the port is opened, all pieces together.
    QByteArray greeting() const;
    // The configuration it holds now and sends as its dump.
    QByteArray dump() const;

    // The board's configuration changes behind the program's back (another
    // program, a hand on its keys): the next greetings send this dump.
    void setDump(const QByteArray &dump);

    // Sends these bytes unchanged: at once while the program has the port open,
    // otherwise as soon as it opens it, ahead of the greeting.
    void send(const QByteArray &bytes);

    // Pulls the plug: the board's side of the line goes away for good, and
    // the program's side sees a hang-up.
    void hangUp();

    // The line settings of the terminal as the program (or a serial server in
    // front of it) left them, read with tcgetattr.
    struct LineSettings
    {
        int baud = 0;
        int dataBits = 0;
        char parity = '?'; // 'N', 'E' or 'O'
        int stopBits = 0;
        bool hardwareFlow = false;
        bool softwareFlow = false; // XON/XOFF either way

        // 9600 8N1 without flow control: what the board speaks.
        bool isBoardLine() const;
        QByteArray text() const; // "9600 8N1", flow control added when on
    };
    LineSettings lineSettings() const;

    // Every byte the program has written so far, in order.
    QByteArray received() const;
    void clearReceived();

    // How many times the program has opened the port, and whether it has it now.
    int openCount() const;
    bool isToolConnected() const;
    // The greetings sent to the end.
    int greetingsSent() const;

    // These run the Qt event loop while they wait, so the program's own events
    // (its writes included) go on. They return whether the condition came;
    // the default bound is QTRY_*'s, generous for a busy machine.
    bool waitForReceived(qsizetype bytes, int timeoutMs = 5000) const;
    bool waitForOpenCount(int count, int timeoutMs = 5000) const;
    bool waitForToolClosed(int timeoutMs = 5000) const;
    bool waitForGreetingsSent(int count, int timeoutMs = 5000) const;

    // Waits without running the event loop: for checking that bytes reached
    // the line without any help from it.
    bool waitForReceivedBlocking(qsizetype bytes, int timeoutMs = 5000) const;

private:
    struct Board;
    std::unique_ptr<Board> d;
};

// Bytes made readable on a terminal: printable ASCII as it is, anything else
// as \xNN.
QByteArray printableBytes(const QByteArray &bytes);
