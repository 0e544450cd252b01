// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/boardsession.h"

#include "cli/exitcode.h"
#include "config/configstring.h"
#include "link/boardreader.h"

#include <QEventLoop>

// Makes blocking calls out of the event-driven BoardReader: the constructor and send() each run a
// local event loop until the reader signals, then throw its failure as CliError.
BoardSession::BoardSession(const QString &port)
    : m_reader(std::make_unique<BoardReader>(port))
{
    QEventLoop loop;
    QObject::connect(m_reader.get(), &BoardReader::finished, &loop, &QEventLoop::quit);
    m_reader->start();
    // start() may settle the outcome before it returns; a quit() that came before exec() has no
    // effect, and the loop would then wait forever.
    if (m_reader->outcome() == BoardReader::Outcome::Pending)
        loop.exec();
    if (m_reader->outcome() != BoardReader::Outcome::Dump)
        throw CliError(FalhaNaPlaca, m_reader->failure());
}

BoardSession::~BoardSession() = default;

QByteArray BoardSession::dump() const
{
    return m_reader->dump();
}

void BoardSession::send(const QByteArray &bytes)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(m_reader.get(), &BoardReader::written, &loop, [&](bool written) {
        ok = written;
        loop.quit();
    });
    if (!m_reader->send(bytes))
        throw CliError(FalhaNaPlaca, QStringLiteral("Não foi possível enviar para a placa.\nPorta: %1")
                                         .arg(m_reader->device()));
    loop.exec();
    if (!ok)
        throw CliError(FalhaNaPlaca, m_reader->failure());
}

QByteArray readBoardDump(const QString &port)
{
    // The temporary session lasts to the end of this statement, so the port closes after the bytes
    // are taken.
    return BoardSession(port).dump().left(TamanhoStringConfig);
}
