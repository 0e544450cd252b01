// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/socatbridge.h"

#include "tests/support/ser2netserver.h"

#include <QStandardPaths>
#include <QTest>

// Runs socat as a child process between a loopback TCP port and the device. start() picks the port
// that address() then reports, so address() means something only after start(). The destructor
// asks the child to end, and kills it when three seconds have not been enough.
SocatBridge::SocatBridge(const QString &device)
    : m_device(device)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SocatBridge::~SocatBridge()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool SocatBridge::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty();
}

bool SocatBridge::start()
{
    m_port = freeLoopbackPort();
    m_process.start(QStringLiteral("socat"),
                    {QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork").arg(m_port),
                     QStringLiteral("FILE:%1,raw,echo=0,b9600").arg(m_device)});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("socat did not start: ") + m_process.errorString();
        return false;
    }
    const quint16 port = m_port;
    // The wait also ends as soon as socat exits, instead of using up its five seconds; the second
    // check then tells that case from a port that listens.
    if (!QTest::qWaitFor([&] { return isListeningOnLoopback(port) || m_process.state() != QProcess::Running; }, 5000)
        || !isListeningOnLoopback(port)) {
        m_error = QStringLiteral("socat does not listen on port %1").arg(port);
        return false;
    }
    return true;
}

QString SocatBridge::address() const
{
    return QStringLiteral("socket://127.0.0.1:%1").arg(m_port);
}
