// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardwrite.h"

#include "config/boardcopy.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "link/boardsession.h"

#include <QDateTime>
#include <QTimer>

// Checks a configuration, saves what the board held and carries one write through a session to a
// single outcome. start() hands over the bytes; the session's written() leads either to finish()
// or to a read-back, which is compared byte for byte with what was sent. m_running and m_written
// gate the session's signals, so those outside a running write are ignored. History records are
// made before finish() emits, so a receiver finds their problems already listed.
WriteCheck checkWrite(QByteArrayView password, QByteArrayView config)
{
    WriteCheck check;
    if (password.size() != 4)
        check.refusal = WriteCheck::Refusal::PasswordLength;
    else if (config.size() != TamanhoStringConfig)
        check.refusal = WriteCheck::Refusal::StringLength;
    if (check.refusal != WriteCheck::Refusal::None)
        return check;
    // Reached only with a string of full length, so the callsign is not looked for in a shorter
    // one.
    check.unsendable = cwUnsendable(callsignField(config));
    return check;
}

std::optional<QString> keepBoardBeforeWrite(QByteArrayView dump, const QString &site)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (site.isEmpty())
        return saveBoardCopy(boardCopyFolder(), dump, now);
    const std::optional<SiteRecord> record = recordRead(siteHistoryFolder(site), dump, now);
    return record ? std::optional(record->path) : std::nullopt;
}

BoardWrite::BoardWrite(BoardSession *session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    connect(session, &BoardSession::written, this, &BoardWrite::onWritten);
    connect(session, &BoardSession::verified, this, &BoardWrite::onReadBack);
    connect(session, &BoardSession::failed, this,
            [this](BoardSession::Failure, const BoardFault &fault) { onFailed(fault); });
}

void BoardWrite::start(const QByteArray &config, const QString &site, bool readBack)
{
    m_sent = config;
    m_site = site;
    m_readBack = readBack;
    m_boardHolds = {};
    m_failure = {};
    m_historyProblems.clear();
    m_historyMissing = false;
    m_written = false;
    m_delivery = WriteDelivery::NotSent;
    m_started = true;
    m_running = true;
    if (!m_session->write(config)) {
        m_failure = {.kind = BoardFault::Kind::PortNotOpen, .port = m_session->device()};
        // Told from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this] { finish(Outcome::NotSent); });
    }
}

void BoardWrite::onWritten()
{
    if (!m_running || m_written)
        return;
    m_written = true;
    m_delivery = m_session->writeDelivery();
    // The session returns from Writing to Connected before it emits written(); verify() does
    // nothing in other states.
    if (!m_readBack) {
        keepSent(RecordKind::Write);
        finish(Outcome::Sent);
        return;
    }
    // Kept in the history once the read-back tells what the board holds.
    m_session->verify();
}

void BoardWrite::onReadBack(const BoardDump &dump)
{
    if (!m_running || !m_written)
        return;
    m_boardHolds = dump;
    const bool kept = dump.bytes == m_sent;
    // On a mismatch two records are made: the sent bytes first, then the board's own as a read, so
    // the later one is what the board holds.
    keepSent(kept ? RecordKind::Write : RecordKind::Sent);
    if (!kept)
        keepInHistory([&dump](const QString &folder) { recordRead(folder, dump.bytes, QDateTime::currentDateTime()); });
    finish(kept ? Outcome::Kept : Outcome::NotKept);
}

void BoardWrite::keepSent(RecordKind kind)
{
    const qsizetype problems = m_historyProblems.size();
    keepInHistory([this, kind](const QString &folder) {
        recordWrite(folder, m_sent, QDateTime::currentDateTime(), kind);
    });
    // True only if this very record failed, for example when the list grew from 0 to 1. Without a
    // site nothing is tried and it stays false.
    m_historyMissing = m_historyProblems.size() > problems;
}

void BoardWrite::keepInHistory(const std::function<void(const QString &folder)> &keep)
{
    if (m_site.isEmpty())
        return;
    try {
        keep(siteHistoryFolder(m_site));
    } catch (const FileError &e) {
        m_historyProblems << QString::fromUtf8(e.what());
    }
}

void BoardWrite::onFailed(const BoardFault &fault)
{
    if (!m_running)
        return;
    m_failure = fault;
    // After written() the delivery is already settled, and a failed read-back must not change it.
    if (!m_written)
        m_delivery = m_session->writeDelivery();
    // Sent, but whether the board kept it is not known: the bytes left, or
    // some reached a server that never acknowledged them all.
    if (m_written || m_delivery == WriteDelivery::Unconfirmed)
        keepSent(RecordKind::Sent);
    finish(m_written ? Outcome::Unchecked : Outcome::NotSent);
}

void BoardWrite::finish(Outcome outcome)
{
    // Lets only the first outcome through. m_running is already false when the signal goes out, so
    // a receiver may call start() again.
    if (!std::exchange(m_running, false))
        return;
    m_outcome = outcome;
    Q_EMIT finished(outcome);
}
