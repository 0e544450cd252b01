// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardbatch.h"

#include "link/descriptors.h"
#include "link/fingerprint.h"

#include <algorithm>
#include <limits>

namespace {

// What one board's line may hold open at once: its port or socket, and a
// lock or a file read while it opens.
constexpr int kDescriptorsPerBoard = 2;
// Kept for the program's own files (the book, the history, the pins, the
// identity, a copy being written) and for what the libraries hold.
constexpr int kReservedDescriptors = 32;
// Free at the moment a board starts: enough for all that its opening reads
// (the identity, the pins, the lock) besides its own line.
constexpr int kSpareDescriptors = 8;

} // namespace

BoardBatch::BoardBatch(QStringList ports, int limit, QObject *parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_limit(std::clamp(limit, 1, descriptorCeiling()))
{
}

int BoardBatch::descriptorCeiling()
{
    const std::optional<qint64> left = descriptorsLeft();
    if (!left)
        return std::numeric_limits<int>::max();
    const qint64 free = *left - kReservedDescriptors;
    return int(std::clamp<qint64>(free / kDescriptorsPerBoard, 1, std::numeric_limits<int>::max()));
}

void BoardBatch::start()
{
    if (m_started)
        return;
    m_started = true;
    startMore();
}

void BoardBatch::cancel()
{
    m_done = true;
    for (BoardSession *session : findChildren<BoardSession *>(Qt::FindDirectChildrenOnly)) {
        session->disconnect(this);
        session->close();
        session->deleteLater();
    }
    m_running = 0;
}

void BoardBatch::startMore()
{
    if (m_done)
        return;
    while (m_running < m_limit && (!m_again.empty() || m_next < m_ports.size())) {
        // Another board's end frees what this one needs; with none running
        // it is opened all the same, and fails for what it is.
        if (m_running > 0 && !descriptorsToSpare(kSpareDescriptors))
            break;
        qsizetype i = 0;
        if (!m_again.empty()) {
            i = m_again.front();
            m_again.pop_front();
        } else {
            i = m_next++;
        }
        ++m_running;
        auto *session = new BoardSession(this);
        connect(session, &BoardSession::opened, this, [this, session, i] {
            if (hasExpired(session->serverCertificate()))
                Q_EMIT serverCertificateExpired(i, session->serverCertificate());
        });
        connect(session, &BoardSession::dumpReady, this, [this, session, i](const QByteArray &dump) {
            ended(session);
            Q_EMIT boardRead(i, dump);
        });
        connect(session, &BoardSession::failed, this,
                [this, session, i](BoardSession::Failure failure, const QString &message) {
                    ended(session);
                    // Our own lack of descriptors is no fault of the board's.
                    if (failure == BoardSession::Failure::OpenFailed && m_running > 0
                        && !descriptorsToSpare(kSpareDescriptors)) {
                        m_again.push_back(i);
                        return;
                    }
                    Q_EMIT boardFailed(i, failure, message);
                });
        Q_EMIT boardStarted(i);
        session->open(m_ports.at(i));
    }
    if (m_running == 0 && !m_done) {
        m_done = true;
        Q_EMIT finished();
    }
}

void BoardBatch::ended(BoardSession *session)
{
    session->close();
    session->disconnect(this);
    // Not destroyed here: this runs inside the session's own signal.
    session->deleteLater();
    --m_running;
    // The next boards start from the event loop, not from inside this
    // board's signal.
    QMetaObject::invokeMethod(this, [this] { startMore(); }, Qt::QueuedConnection);
}

QString failureInFewWords(BoardSession::Failure failure)
{
    switch (failure) {
    case BoardSession::Failure::OpenFailed:
        return QStringLiteral("porta não abre");
    case BoardSession::Failure::UnknownServer:
        return QStringLiteral("servidor desconhecido");
    case BoardSession::Failure::TimedOut:
        return QStringLiteral("sem resposta");
    case BoardSession::Failure::ConnectionLost:
    case BoardSession::Failure::WriteFailed:
        return QStringLiteral("conexão perdida");
    case BoardSession::Failure::DumpRefused:
        return QStringLiteral("configuração ilegível");
    }
    return QStringLiteral("falhou");
}
