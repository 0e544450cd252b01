// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/boarddump.h"
#include "link/boardfault.h"
#include "link/boardline.h"
#include "config/sitehistory.h"
#include "link/boardline.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BoardSession;

// The one way a configuration goes to a board, for both front ends alike.
// In order:
//   1. checkWrite(): what must be decided before anything is sent;
//   2. keepBoardBeforeWrite(): what the board held, kept before its first
//      write of a connection;
//   3. BoardWrite: the write itself on a session that has taken the board's
//      dump, and the board read back when asked; the site's history keeps
//      what is known of it: a write that was read back and kept, or one
//      that was not read back while the line stays open, as a write; bytes
//      sent and then not found on the board, or not read back because the
//      line failed, as sent (RecordKind::Sent), never as a write.
// A write to a site's board runs under the site's write lock (SiteLockWait),
// taken before the read that comes before it.
// The front ends decide what to do where a step fails (ask, or refuse) and
// word the outcome.

// What stands in the way of a write.
struct WriteCheck
{
    enum class Refusal {
        None,
        PasswordLength, // the board takes exactly four password bytes
        StringLength,   // the configuration string is not 32 bytes long
    };
    Refusal refusal = Refusal::None;
    // The callsign's characters that CW cannot send: never sent unasked.
    QStringList unsendable;
};

// password: as the user holds it; config: the string built from the
// settings. The one callsign rule of every write, for both front ends: a
// callsign that the CW beacon cannot send is the user's to accept (the
// window asks; zunro-cli wants --aceitar-indicativo), whoever set it, the
// board's own included: it is the station's legal identification, and a
// board that holds one does not identify the station on the air either.
// Depending on nothing but the string, it is checked before any port opens.
WriteCheck checkWrite(QByteArrayView password, QByteArrayView config);

// Keeps the board's configuration string before it is overwritten: in the
// site's history as a read, or, for a board that is no site of the book,
// among the board copies. The file written, or nullopt when the newest one
// holds these bytes already. Throws FileError.
std::optional<QString> keepBoardBeforeWrite(QByteArrayView dump, const QString &site);

// One write on a session that has taken the board's dump (Connected).
// finished() comes once, from the event loop. The session's own failed()
// still comes for a failure of its line; a front end that watches both
// words it once.
class BoardWrite : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Sent,      // every byte has left; not read back
        Kept,      // read back: the board holds what was sent
        NotKept,   // read back: the board holds something else (boardHolds())
        Unchecked, // sent, but the board could not be read back (failure())
        NotSent,   // the bytes did not leave, or the line was not open (failure())
    };
    Q_ENUM(Outcome)

    explicit BoardWrite(BoardSession *session, QObject *parent = nullptr);

    // Sends config. site: the book's site whose history keeps the write and
    // the read-back (empty: none). readBack: the session then reads the
    // board again (BoardSession::verify()) and compares.
    void start(const QByteArray &config, const QString &site, bool readBack);

    // start() has been called: the write's outcome is this workflow's to tell.
    bool hasStarted() const { return m_started; }
    Outcome outcome() const { return m_outcome; }
    QByteArray sent() const { return m_sent; }
    const BoardDump &boardHolds() const { return m_boardHolds; }
    BoardFault failure() const { return m_failure; }
    // How far the sent bytes got, whatever the outcome: NotSent may still
    // have left this computer without being known to arrive (Unconfirmed),
    // and Sent or a read-back outcome is Delivered unless the line could not
    // tell (BoardSession::writeDelivery()).
    WriteDelivery delivery() const { return m_delivery; }
    // Why a history record could not be kept, one text each; the write
    // itself is not undone by them.
    QStringList historyProblems() const { return m_historyProblems; }
    // The record of what was sent is missing from the site's history (its
    // why is among historyProblems()): a write that cannot be undone from
    // the history, nor checked for drift.
    bool historyMissing() const { return m_historyMissing; }

Q_SIGNALS:
    void finished(BoardWrite::Outcome outcome);

private:
    void onWritten();
    void onReadBack(const BoardDump &dump);
    void onFailed(const BoardFault &fault);
    // Keeps a record in the site's history, if any; one that cannot be kept
    // is a history problem, and the write stands.
    void keepInHistory(const std::function<void(const QString &folder)> &keep);
    // The record of what was sent, of this kind.
    void keepSent(RecordKind kind);
    void finish(Outcome outcome);

    BoardSession *m_session;
    QByteArray m_sent;
    BoardDump m_boardHolds;
    QString m_site;
    BoardFault m_failure;
    QStringList m_historyProblems;
    Outcome m_outcome = Outcome::NotSent;
    WriteDelivery m_delivery = WriteDelivery::NotSent;
    bool m_readBack = false;
    bool m_started = false;
    bool m_running = false;
    bool m_written = false;
    bool m_historyMissing = false;
};
