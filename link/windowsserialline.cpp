// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/windowsserialline.h"

#include "link/localline.h"
#include "link/portfailure.h"

#include <QWinEventNotifier>

#include <utility>

namespace {

// "COM3" as the system's device path; a path given whole stays as it is.
std::wstring devicePath(const QString &device)
{
    const QString path = device.startsWith(QLatin1String("\\\\.\\")) ? device : QStringLiteral("\\\\.\\") + device;
    return path.toStdWString();
}

LineFault::Kind failureOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return LineFault::Kind::Gone;
    // Windows lets one program at a time open a port: another one's hold
    // is refused as access denied.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return LineFault::Kind::InUse;
    default:
        return LineFault::Kind::SystemError;
    }
}

} // namespace

std::unique_ptr<BoardLine> makeLocalLine(const QString &device)
{
    return std::make_unique<WindowsSerialLine>(device);
}

WindowsSerialLine::WindowsSerialLine(const QString &device, QObject *parent)
    : BoardLine(parent)
    , m_device(device)
    , m_readChunk(qsizetype(ReadChunk), Qt::Uninitialized)
{
    m_readOverlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_writeOverlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_readNotifier = new QWinEventNotifier(m_readOverlapped.hEvent, this);
    m_writeNotifier = new QWinEventNotifier(m_writeOverlapped.hEvent, this);
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QWinEventNotifier::activated, this, &WindowsSerialLine::onReadDone);
    connect(m_writeNotifier, &QWinEventNotifier::activated, this, &WindowsSerialLine::onWriteDone);
    m_drainPoll.setInterval(DrainPollMs);
    connect(&m_drainPoll, &QTimer::timeout, this, &WindowsSerialLine::watchDrain);
}

WindowsSerialLine::~WindowsSerialLine()
{
    close();
    delete m_readNotifier;
    delete m_writeNotifier;
    ::CloseHandle(m_readOverlapped.hEvent);
    ::CloseHandle(m_writeOverlapped.hEvent);
}

void WindowsSerialLine::begin()
{
    if (isOpen())
        return;
    m_failure = {};
    m_handle = ::CreateFileW(devicePath(m_device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        m_failure = portFailure(m_device, failureOf(error), {}, qt_error_string(int(error)));
        return;
    }
    if (!configure()) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        m_failure = portFailure(m_device, LineFault::Kind::SystemError, {}, qt_error_string(int(error)));
        return;
    }
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    startRead();
}

// 9600 8N1, no flow control, DTR and RTS up.
bool WindowsSerialLine::configure()
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(m_handle, &dcb))
        return false;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(m_handle, &dcb))
        return false;
    // A read waits for the first byte as long as it takes, and ends once
    // the line has been quiet for ReadGapMs after it: at 9600 baud a byte
    // takes about 1 ms, so a read ends with each burst the board sends. (Wine
    // does not end an overlapped read at once on the "return what has come"
    // settings.) A write is never timed out. Nothing already received is
    // purged: the board greets as soon as the port opens.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = ReadGapMs;
    return ::SetCommTimeouts(m_handle, &timeouts);
}

void WindowsSerialLine::close()
{
    m_drainPoll.stop();
    if (isOpen())
        QIODevice::close();
    if (m_handle != INVALID_HANDLE_VALUE) {
        cancelPending();
        ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
    m_received.clear();
    m_outgoing.clear();
    m_inFlight.clear();
    m_leaving = 0;
}

// The kernel writes into our buffers until a pending operation has ended:
// cancel, then take each result, which comes at once after a cancel.
void WindowsSerialLine::cancelPending()
{
    DWORD ignored = 0;
    if (m_reading) {
        ::CancelIoEx(m_handle, &m_readOverlapped);
        ::GetOverlappedResult(m_handle, &m_readOverlapped, &ignored, TRUE);
        m_reading = false;
    }
    if (m_writing) {
        ::CancelIoEx(m_handle, &m_writeOverlapped);
        ::GetOverlappedResult(m_handle, &m_writeOverlapped, &ignored, TRUE);
        m_writing = false;
    }
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::ResetEvent(m_readOverlapped.hEvent);
    ::ResetEvent(m_writeOverlapped.hEvent);
}

qint64 WindowsSerialLine::bytesAvailable() const
{
    return m_received.size();
}

qint64 WindowsSerialLine::bytesToWrite() const
{
    return isOpen() ? m_outgoing.size() + m_inFlight.size() + qMax(m_leaving, driverQueue()) : 0;
}

qint64 WindowsSerialLine::readData(char *data, qint64 maxSize)
{
    const qsizetype taken = qsizetype(qMin<qint64>(maxSize, m_received.size()));
    std::copy_n(m_received.constData(), taken, data);
    m_received.remove(0, taken);
    if (isOpen() && !m_reading && m_received.size() < MaxReceived)
        startRead();
    return taken;
}

qint64 WindowsSerialLine::writeData(const char *data, qint64 size)
{
    if (!isOpen())
        return -1;
    m_outgoing.append(data, qsizetype(size));
    startWrite();
    return isOpen() ? size : -1;
}

void WindowsSerialLine::startRead()
{
    ::ResetEvent(m_readOverlapped.hEvent);
    if (!::ReadFile(m_handle, m_readChunk.data(), ReadChunk, nullptr, &m_readOverlapped)
        && ::GetLastError() != ERROR_IO_PENDING) {
        lose();
        return;
    }
    // Also when done at once: the event is set, and the notifier takes the
    // result from the event loop, so a reader is never called back from
    // inside its own read().
    m_reading = true;
    m_readNotifier->setEnabled(true);
}

void WindowsSerialLine::onReadDone()
{
    m_readNotifier->setEnabled(false);
    if (!m_reading)
        return;
    m_reading = false;
    DWORD got = 0;
    if (!::GetOverlappedResult(m_handle, &m_readOverlapped, &got, FALSE)) {
        lose();
        return;
    }
    ::ResetEvent(m_readOverlapped.hEvent);
    if (got > 0) {
        m_received.append(m_readChunk.constData(), qsizetype(got));
        Q_EMIT readyRead();
    }
    if (isOpen() && !m_reading && m_received.size() < MaxReceived)
        startRead();
}

void WindowsSerialLine::startWrite()
{
    if (m_outgoing.isEmpty() || m_writing)
        return;
    m_inFlight = std::exchange(m_outgoing, QByteArray());
    ::ResetEvent(m_writeOverlapped.hEvent);
    if (!::WriteFile(m_handle, m_inFlight.constData(), DWORD(m_inFlight.size()), nullptr, &m_writeOverlapped)
        && ::GetLastError() != ERROR_IO_PENDING) {
        lose();
        return;
    }
    // As for reading: the result is taken from the event loop.
    m_writing = true;
    m_writeNotifier->setEnabled(true);
}

void WindowsSerialLine::onWriteDone()
{
    m_writeNotifier->setEnabled(false);
    if (!m_writing)
        return;
    m_writing = false;
    DWORD sent = 0;
    if (!::GetOverlappedResult(m_handle, &m_writeOverlapped, &sent, FALSE)) {
        lose();
        return;
    }
    ::ResetEvent(m_writeOverlapped.hEvent);
    // A write that took only part is given the rest again.
    m_outgoing.prepend(m_inFlight.mid(qsizetype(sent)));
    m_inFlight.clear();
    m_leaving += sent;
    startWrite();
    if (!isOpen())
        return;
    if (driverQueue() > 0) {
        if (!m_drainPoll.isActive())
            m_drainPoll.start();
        return;
    }
    if (m_leaving > 0)
        Q_EMIT bytesWritten(std::exchange(m_leaving, 0));
}

void WindowsSerialLine::watchDrain()
{
    if (!isOpen() || driverQueue() > 0)
        return;
    m_drainPoll.stop();
    if (m_leaving > 0)
        Q_EMIT bytesWritten(std::exchange(m_leaving, 0));
}

qint64 WindowsSerialLine::driverQueue() const
{
    COMSTAT status{};
    DWORD errors = 0;
    if (m_handle == INVALID_HANDLE_VALUE || !::ClearCommError(m_handle, &errors, &status))
        return 0;
    return qint64(status.cbOutQue);
}

// A failed read or write means the port is gone (an unplugged adapter
// fails every operation from then on): closed here, and told once.
void WindowsSerialLine::lose()
{
    if (!isOpen())
        return;
    close();
    Q_EMIT lost(lostPort(m_device));
}
