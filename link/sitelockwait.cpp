// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/sitelockwait.h"

#include "config/fileerror.h"

#include <utility>

namespace {

// Often enough that a freed site goes on at once, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kRetryInterval{100};

} // namespace

SiteLockWait::SiteLockWait(const QString &site, QObject *parent)
    : QObject(parent)
{
    if (!site.isEmpty())
        m_lock = std::make_unique<SiteWriteLock>(siteHistoryFolder(site));
    m_retry.setInterval(kRetryInterval);
    connect(&m_retry, &QTimer::timeout, this, &SiteLockWait::attempt);
}

SiteLockWait::~SiteLockWait() = default;

void SiteLockWait::start(std::chrono::milliseconds bound)
{
    m_deadline = QDeadlineTimer(bound);
    // Told from the event loop, as every later outcome.
    QTimer::singleShot(0, this, &SiteLockWait::attempt);
}

void SiteLockWait::release()
{
    m_retry.stop();
    m_ended = true;
    m_lock.reset();
}

void SiteLockWait::attempt()
{
    if (m_ended)
        return;
    m_ended = true;
    if (!m_lock) {
        m_retry.stop();
        Q_EMIT taken();
        return;
    }
    SiteWriteLock::Attempt attempt = SiteWriteLock::Attempt::Impossible;
    try {
        attempt = m_lock->tryLock();
    } catch (const FileError &e) {
        m_retry.stop();
        Q_EMIT failed(QString::fromUtf8(e.what()));
        return;
    }
    // A lock that cannot be made stops nothing: no record can be made
    // either, and the write's own steps say so.
    if (attempt != SiteWriteLock::Attempt::HeldElsewhere) {
        m_retry.stop();
        Q_EMIT taken();
        return;
    }
    if (m_deadline.hasExpired()) {
        m_retry.stop();
        Q_EMIT busy(m_lock->holder());
        return;
    }
    m_ended = false;
    if (!std::exchange(m_toldWaiting, true))
        Q_EMIT waiting(m_lock->holder());
    m_retry.start();
}
