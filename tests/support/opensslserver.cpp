// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/opensslserver.h"

#include <QTest>

namespace {

// Limits each wait: for the process to start, for its port to listen, and for its end after a
// kill.
constexpr int kStartTimeoutMs = 10000;

} // namespace

OpensslServer::OpensslServer(const Ser2netServer::Tls &files, const QStringList &options)
    : m_files(files)
    , m_options(options)
{
    // What openssl writes to standard error thus lands in the output that start() quotes when it
    // fails.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

OpensslServer::~OpensslServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits for the killed process to be gone, so that no QProcess is destroyed while its program
    // runs.
    m_process.waitForFinished(kStartTimeoutMs);
}

bool OpensslServer::start()
{
    m_port = freeLoopbackPort();
    // -quiet: what comes on standard input goes to the client as it is.
    m_process.start(QStringLiteral("openssl"),
                    QStringList{QStringLiteral("s_server"), QStringLiteral("-accept"),
                                QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("-cert"),
                                m_files.certificatePath, QStringLiteral("-key"), m_files.keyPath,
                                QStringLiteral("-verify"), QStringLiteral("1"), QStringLiteral("-quiet")}
                        + m_options);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("openssl s_server did not start: ") + m_process.errorString();
        return false;
    }
    // The wait also ends when the process does, so an option that openssl refuses fails at once
    // and not after ten seconds. The second check tells which of the two ended it.
    if (!QTest::qWaitFor([&] { return isListeningOnLoopback(m_port) || m_process.state() != QProcess::Running; },
                         kStartTimeoutMs)
        || !isListeningOnLoopback(m_port)) {
        m_error = QStringLiteral("openssl s_server does not listen on port %1: %2")
                      .arg(m_port)
                      .arg(QString::fromLocal8Bit(m_process.readAll()));
        return false;
    }
    return true;
}

void OpensslServer::send(const QByteArray &bytes)
{
    // QProcess buffers the bytes and passes them on as the event loop runs.
    m_process.write(bytes);
}
