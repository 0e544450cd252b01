// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardreader.h"

BoardReader::BoardReader(const QString &device, QObject *parent)
    : QObject(parent)
{
    m_serial.setDevice(device);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &BoardReader::onTick);
    connect(&m_serial, &TLazSerial::rxData, this, &BoardReader::onRxData);
    connect(&m_serial, &TLazSerial::status, this, &BoardReader::onStatus);
    connect(&m_serial, &TLazSerial::bytesWritten, this, &BoardReader::checkWritten);
}

void BoardReader::start()
{
    try {
        m_serial.open();
    } catch (const SerialPortError &e) {
        finish(Outcome::OpenFailed,
               QStringLiteral("Erro: Porta Serial não acessível!\n") + QString::fromUtf8(e.what()));
        return;
    }
    m_timer.start();
    // Bytes that arrived during the opening raise no second readyRead.
    onRxData();
}

void BoardReader::onRxData()
{
    const QByteArray piece = m_serial.readAll();
    if (m_outcome != Outcome::Pending)
        return; // what the board says after its dump is not ours to keep
    m_log.append(piece);
    if (const std::optional<QByteArray> line = m_log.dumpLine()) {
        m_dump = *line;
        finish(Outcome::Dump);
    }
}

// The dump may be taken up to the tenth tick; the window times out on the
// eleventh whatever arrived in between, so waiting for it gains nothing.
void BoardReader::onTick()
{
    if (m_outcome != Outcome::Pending)
        return;
    if (++m_ticks >= kTicks)
        finish(Outcome::TimedOut, semComunicacaoMensagem(m_serial.device()) + m_log.misplacedDumpNote());
}

void BoardReader::onStatus(TLazSerial::StatusReason reason, const QString &value)
{
    if (reason != TLazSerial::StatusReason::HR_SerialClose || m_serial.isActive())
        return;
    const QString lost = QStringLiteral("Conexão com a placa perdida: %1\nPorta: %2")
                             .arg(value.isEmpty() ? QStringLiteral("porta fechada") : value,
                                  m_serial.device());
    if (m_outcome == Outcome::Pending) {
        finish(Outcome::ConnectionLost, lost);
    } else if (m_writing) {
        m_writing = false;
        m_failure = lost;
        Q_EMIT written(false);
    }
}

void BoardReader::finish(Outcome outcome, const QString &failure)
{
    m_timer.stop();
    m_outcome = outcome;
    m_failure = failure;
    if (outcome != Outcome::Dump)
        m_serial.close();
    Q_EMIT finished();
}

bool BoardReader::send(const QByteArray &bytes)
{
    if (!m_serial.isActive() || m_serial.write(bytes) != bytes.size())
        return false;
    m_writing = true;
    // Decided from the event loop, so that written() never comes before
    // send() has returned.
    QTimer::singleShot(0, this, &BoardReader::checkWritten);
    return true;
}

void BoardReader::checkWritten()
{
    if (!m_writing || m_serial.bytesToWrite() > 0)
        return;
    m_writing = false;
    Q_EMIT written(true);
}

QString semComunicacaoMensagem(const QString &device)
{
    return QStringLiteral("Sem comunicação com a controladora nesta porta serial!\n"
                          "Verifique as conexões usb/serial, verifique se ela está ligada e verifique "
                          "se a porta de conexão é a correta.\n"
                          "Porta: ")
        + device;
}
