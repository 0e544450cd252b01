// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ser2netserver.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Runs ser2net as a child process on a configuration written for it. start() picks one port per
// device and hands them to startOn(), which writes the YAML file, launches the program and polls
// the kernel's socket tables until every port listens. What the setters store reaches ser2net only
// through that file, so it has to be set before start(). The ports that address() reports are kept
// only once a start has succeeded.
constexpr int kStartTimeoutMs = 5000;
constexpr int kStopTimeoutMs = 3000;

} // namespace

// Only the port is compared, so a listener on another local address, or on all of them, counts
// too.
bool isListeningOnLoopback(quint16 port)
{
    // The tables show ports as four upper-case hex digits: 80 becomes "0050", 8080 becomes "1F90".
    const QByteArray hexPort = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        // One table may be absent, as tcp6 is without IPv6; the other still decides.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // "  sl  local_address rem_address   st ...": state 0A is LISTEN.
        for (const QByteArray &line : file.readAll().split('\n')) {
            // simplified() squeezes the padding, so that the columns have fixed indexes: 1 is the
            // local address, 3 the state.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields.at(1).endsWith(':' + hexPort) && fields.at(3) == "0A")
                return true;
        }
    }
    return false;
}

quint16 freeLoopbackPort()
{
    // The system picks the port, and the probe lets go of it on return: free, but not reserved. 0
    // means that none could be had.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

Ser2netServer::Ser2netServer(Mode mode, const QString &device, const QByteArray &lineDefaults)
    : Ser2netServer(mode, QStringList{device}, lineDefaults)
{
}

Ser2netServer::Ser2netServer(Mode mode, const QStringList &devices, const QByteArray &lineDefaults)
    : m_mode(mode)
    , m_devices(devices)
    , m_lineDefaults(lineDefaults)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

Ser2netServer::~Ser2netServer()
{
    stop();
}

QByteArray Ser2netServer::debianBanner()
{
    // The doubled backslashes leave the escapes as text in the configuration, for ser2net to
    // expand.
    return QByteArrayLiteral("\\r\\nser2net port \\p device \\d [\\B] (Debian GNU/Linux)\\r\\n\\r\\n");
}

bool Ser2netServer::isInstalled()
{
    // /usr/sbin is often not in an ordinary user's PATH, hence the second search.
    return !QStandardPaths::findExecutable(QStringLiteral("ser2net")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin")}).isEmpty();
}

bool Ser2netServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return false;
    }
    // The ports are free when chosen and taken by ser2net a moment later;
    // another program may take one in between, so a few tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // All probes stay open until the last port is chosen; closed one by one, they could be
        // given the same port twice.
        std::vector<std::unique_ptr<QTcpServer>> probes;
        QList<quint16> ports;
        for (qsizetype i = 0; i < m_devices.size(); ++i) {
            probes.push_back(std::make_unique<QTcpServer>());
            if (!probes.back()->listen(QHostAddress::LocalHost))
                break;
            ports.append(probes.back()->serverPort());
        }
        probes.clear();
        // A probe that failed leaves the list short, which uses up this attempt without launching
        // anything.
        if (ports.size() == m_devices.size() && startOn(ports))
            return true;
    }
    return false;
}

bool Ser2netServer::startOn(const QList<quint16> &ports)
{
    // A banner comes ahead of the board's own lines: none unless asked for.
    m_config = "%YAML 1.1\n---\n";
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        const QByteArray ssl = speaksTls(i) ? "ssl(key=" + m_tls.keyPath.toLocal8Bit() + ",cert="
                + m_tls.certificatePath.toLocal8Bit() + ",clientauth),"
                                            : QByteArray();
        const QByteArray accepter = (m_mode == Mode::Rfc2217 ? "telnet(rfc2217)," : "") + ssl + "tcp,127.0.0.1,"
            + QByteArray::number(ports.at(i));
        m_config += "connection: &board" + QByteArray::number(i) + "\n"
                    "    accepter: " + accepter + "\n"
                    "    enable: on\n";
        // The options key is written only when at least one entry follows it.
        if (speaksTls(i) || !m_banner.isEmpty() || m_kickOldUser) {
            m_config += "    options:\n";
            if (m_kickOldUser)
                m_config += "      kickolduser: true\n";
            if (speaksTls(i))
                m_config += "      authdir: " + m_tls.authDir.toLocal8Bit() + "\n";
            if (!m_banner.isEmpty())
                m_config += "      banner: " + m_banner + "\n";
        }
        m_config += "    connector: serialdev," + m_devices.at(i).toLocal8Bit() + "," + m_lineDefaults + ",local\n";
    }
    const QString configPath = m_dir.filePath(QStringLiteral("ser2net.yaml"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(m_config) != m_config.size()) {
        m_error = QStringLiteral("cannot write ") + configPath;
        return false;
    }
    // Flushes the buffered text to disk before ser2net reads the file.
    config.close();

    QString program = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin")});
    if (program.isEmpty()) {
        m_error = QStringLiteral("ser2net is not installed (Debian package ser2net)");
        return false;
    }
    // Each attempt starts with an empty log, so an error message quotes this run alone.
    m_output.clear();
    // The line to the simulated board closes as a UART's does (uartflush.cpp).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZUNRO_UART_FLUSH_LIBRARY));
    m_process.setProcessEnvironment(environment);
    m_process.start(program, {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), configPath});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("ser2net did not start: ") + m_process.errorString();
        return false;
    }
    const auto listening = [&] {
        return std::all_of(ports.begin(), ports.end(), [](quint16 port) { return isListeningOnLoopback(port); });
    };
    // qWaitFor() keeps the event loop going, and a process that exits ends the wait early. That is
    // why listening() is asked once more: the wait also succeeds when ser2net has died.
    if (!QTest::qWaitFor([&] { return listening() || m_process.state() != QProcess::Running; }, kStartTimeoutMs)
        || !listening()) {
        m_error = QStringLiteral("ser2net does not listen on port %1: %2")
                      .arg(ports.value(0))
                      .arg(QString::fromLocal8Bit(output()));
        stop();
        return false;
    }
    m_ports = ports;
    return true;
}

void Ser2netServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // SIGTERM first, then SIGKILL if it is ignored; each wait is bounded, so this blocks for about
    // six seconds at most.
    if (!m_process.waitForFinished(kStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopTimeoutMs);
    }
    m_output += m_process.readAll();
}

bool Ser2netServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QString Ser2netServer::address(qsizetype device) const
{
    return QStringLiteral("%1%2://127.0.0.1:%3")
        .arg(m_mode == Mode::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("socket"),
             speaksTls(device) ? QStringLiteral("+tls") : QString())
        .arg(m_ports.value(device));
}

QByteArray Ser2netServer::output()
{
    // readAll() hands out each byte once, so the text is gathered here to be returned whole every
    // time.
    m_output += m_process.readAll();
    return m_output;
}
