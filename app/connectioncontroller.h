// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/boarddump.h"
#include "link/boardsession.h"

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class BoardWrite;
class SettingsOrigin;
class SiteWriteLock;

// What the connection asks the user before it goes on; the window words the
// questions. True for going on.
class ConnectionQuestions
{
public:
    virtual ~ConnectionQuestions() = default;
    // The callsign has characters that the CW beacon cannot send.
    virtual bool writeUnsendableCallsign(const QString &callsign, const QStringList &characters) = 0;
    // The copy of what the board held could not be kept.
    virtual bool writeWithoutCopy(const QString &why) = 0;
    // The board's dump has replaced settings of the user's own; false
    // puts the user's back.
    virtual bool keepBoardSettings(const QStringList &differences) = 0;
    // A server that this computer does not know yet presented this
    // certificate; true trusts it for good.
    virtual bool trustServer(const QString &server, const QSslCertificate &certificate) = 0;
    // A record of the site's history is about to go back to the board,
    // which differs from it in these lines.
    virtual bool restoreRecord(const QStringList &differences) = 0;
    // The site's board, read now, holds another callsign than the site's
    // history last knew (found, expected): its address may lead to another
    // repeater's board. True for writing over it all the same.
    virtual bool writeOverOtherBoard(const QString &site, const QString &found, const QString &expected) = 0;
};

// The window's connection to a board, with no widget of its own: it drives
// the board session and the one write workflow, decides what the window's
// wait shows, and says what happened; the window words it.
//
// The window's wait for a dump ends on a tick of its Timer1 (tick()), not
// when the session decides: the session's outcome is kept until then.
class ConnectionController : public QObject
{
    Q_OBJECT

public:
    // The one state of the window's connection, from which its look follows.
    enum class State {
        Idle,      // no line: "1. Conectar"
        Waiting,   // the wait for the connection's dump: "Lendo dados ..."
        Verifying, // the same wait, for a dump that checks the board
        WaitEnded, // the session gave up the wait; the next tick tells it
        Connected, // the dump taken: "6. Gravar..."
        Sending,   // connected, with a beep's bytes still leaving
        Writing,   // a configuration on its way to the board
    };
    Q_ENUM(State)

    // Lines for the window's log, each with its fact.
    enum class Note {
        Closed,             // closed on purpose; fact: why
        Opened,
        OpenedToVerify,
        CertificateExpired, // fact: the date
        Retrying,
        BeepSent,           // fact: the bytes as text
        WriteSent,          // fact: the bytes as text
    };
    Q_ENUM(Note)

    // What the user is told, each with its facts in order.
    enum class News {
        BytesDiscarded,     // count, port
        SessionFailed,      // the session's message
        NoDump,             // the session's message
        DumpUnreadable,     // the conversion's message, on connecting
        VerifyUnreadable,   // the conversion's message, on checking
        BoardChanged,       // when last written, then one line per difference
        HistoryUnreadable,  // site, why
        ReadNotRecorded,    // site, why
        SameAsWindow,
        DiffersFromWindow,  // one line per difference
        PortNotAccessible,
        Written,
        WriteNotRecorded,   // site, why: the write stands, but its record is missing
        HistoryBusy,        // site, the process that holds its history (0: not known); nothing was written
        NoPortFound,
        AlreadyRestored,    // the board holds the record to restore already
        RecordUnreadable,   // the conversion's message
        RestoreKept,        // read back by the restore's write: the board holds the record
        RestoreNotKept,     // read back by the restore's write: one line per difference
    };
    Q_ENUM(News)

    ConnectionController(SettingsOrigin &origin, ConnectionQuestions &questions, QObject *parent = nullptr);
    ~ConnectionController() override;

    State state() const;
    BoardSession &session() { return m_session; }
    const BoardSession &session() const { return m_session; }
    // Ticks counted while the line of the wait is open.
    int ticksWaited() const { return contadorEspera; }
    // The site of the connection, empty when it came from elsewhere.
    QString site() const { return m_site; }
    // The port, or the site and its port, as the title and the log name it.
    QString connectionName() const;
    // The port of a session that is not closed, or an empty text.
    QString openPort() const;
    // The line is open (not just opening): the title names it.
    bool isShownOpen() const;

    // Every way of connecting ends here: closes what is open, opens this
    // port and begins the wait for its dump. openingBound: a site's own
    // (BoardSession::setOpeningBound(); zero: the default).
    void open(const QString &port, const QString &site = QString(),
              std::chrono::milliseconds openingBound = std::chrono::milliseconds::zero());
    // An address typed by the user: kept among the recent ones once it opens.
    void openAddress(const QString &address);
    // Closes on purpose; why goes into the log.
    void close(const QString &why);
    // Reads the board again to compare it with the settings (Connected only).
    void verify();
    // "1. Conectar" with these ports found: none is told, one is opened,
    // more are offered to choose from (portToChoose()).
    void connectToListed(const QStringList &ports);
    // "6. Gravar...": the settings, checked, to the board.
    void write();
    // "Restaurar na placa": once the board's dump is in (connecting to the
    // site's port unless connected to that site already, or reading the
    // board again if so), the difference is asked about and the record's
    // exact bytes are written as write() writes, with the board read back
    // by the write. A dump that fails or is refused writes nothing.
    void restore(const QString &site, const QString &port, const QByteArray &record,
                 std::chrono::milliseconds openingBound = std::chrono::milliseconds::zero());
    void playBeep(int index);
    // One tick of the wait: the session's outcome is taken here.
    void tick();

Q_SIGNALS:
    void stateChanged(ConnectionController::State state);
    void noted(ConnectionController::Note note, const QString &fact);
    void told(ConnectionController::News news, const QStringList &facts);
    // The session closed the line by a failure (for the log; its message
    // is told as news).
    void closedBy(BoardSession::Failure failure);
    // More than one port was found: the user chooses, and open() follows.
    void portToChoose();

private:
    struct Decided
    {
        std::optional<BoardDump> dump; // none: the wait failed
        BoardSession::Failure failure = BoardSession::Failure::TimedOut;
        QString message;
        bool verifying = false;
    };

    void onSessionState(BoardSession::State state);
    void onOpened();
    void onFailed(BoardSession::Failure failure, const BoardFault &fault);
    void onWritten();
    void decide(Decided decided);
    void endWait(const Decided &decided);
    struct Told
    {
        News news;
        QStringList facts;
    };
    void takeConnectionDump(const BoardDump &dump);
    std::optional<Told> boardChangedSinceWrite(const BoardDump &board);
    // The one write: config checked (password as the user holds it), the
    // copy kept, and sent. A restore's record (restored) is shown as the
    // settings once it goes, and the board is read back by the write, so
    // that the site's history keeps it as a write only if the board kept it.
    void send(const QByteArray &config, QByteArrayView password, const std::optional<ConfigPlaca> &restored);
    void offerRestore(const BoardDump &board, const QByteArray &record);
    void tellDifferences(const BoardDump &board, const BoardDump &expected, const QString &expectedName, News same,
                         News differs);
    bool recordSiteRead(const BoardDump &dump);
    // Notes whether the site's board, read now, holds another callsign than
    // the site's history last knew; then its read is not kept in that
    // history (a later connection would take the other board for the
    // site's own) until the user writes over it. True when it does.
    bool noteOtherBoard(const BoardDump &dump);
    bool copyBoardBeforeWrite();
    void changed();

    SettingsOrigin &m_origin;
    ConnectionQuestions &m_questions;
    BoardSession m_session;
    // Made after the controller has connected to the session's read-back,
    // and before it connects to its failures (see the constructor).
    std::unique_ptr<BoardWrite> m_write;
    // The session's state before it last closed: a failure tells which wait
    // it ended.
    BoardSession::State m_sessionWas = BoardSession::State::Closed;
    // What the session decided for the wait, kept for the next tick.
    std::optional<Decided> m_decided;
    // A write started and not yet told.
    bool m_writing = false;
    int contadorEspera = 0;
    QString m_site;
    QString m_typedAddress;
    // What the board held at this connection's dump, until a copy of it has
    // been kept before the first write.
    std::optional<QByteArray> m_connectionDump;
    // The record that "Restaurar na placa" puts back once the dump it
    // waits for is in; dropped with the wait.
    std::optional<QByteArray> m_restoring;
    // The callsign that the site's board holds, and the one its history
    // expects, when they differ; until the line closes.
    std::optional<std::pair<QString, QString>> m_otherBoard;
    // Held from the copy before a write to the end of the write.
    std::unique_ptr<SiteWriteLock> m_writeLock;
};
