// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitehistory.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

// Takes a site's write lock before a write to its board, waiting from the
// event loop while another process of the machine holds it, up to a bound.
// Then exactly one of taken(), busy() or failed() comes, from the event
// loop. The lock is held until release() or the end of this object.
class SiteLockWait : public QObject
{
    Q_OBJECT

public:
    // A write of another process holds a site for its few seconds; one
    // over a slow link for longer.
    static constexpr std::chrono::seconds DefaultBound{60};

    // site: empty for a board of no site, which has nothing to lock.
    explicit SiteLockWait(const QString &site, QObject *parent = nullptr);
    ~SiteLockWait() override;

    void start(std::chrono::milliseconds bound = DefaultBound);
    void release();

Q_SIGNALS:
    // Another process holds the lock: said once, before waiting.
    void waiting(qint64 holder);
    void taken();
    // The bound ran out with the lock still held by another process.
    void busy(qint64 holder);
    // The lock could not be made (its folder): the why, as FileError says it.
    void failed(const QString &why);

private:
    void attempt();

    std::unique_ptr<SiteWriteLock> m_lock;
    QTimer m_retry;
    QDeadlineTimer m_deadline;
    bool m_toldWaiting = false;
    bool m_ended = false; // an outcome told, or released
};
