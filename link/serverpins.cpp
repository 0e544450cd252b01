// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serverpins.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "link/fingerprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A hand-kept list of servers; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

const QByteArray kHeading = "# Servidores em que este computador confia: SERVIDOR:PORTA e a impressão digital\n"
                            "# SHA-256 do certificado dele. Apague a linha de um servidor para deixar de\n"
                            "# confiar nele.\n";

} // namespace

QMap<QString, QByteArray> parsePins(QByteArrayView text)
{
    QMap<QString, QByteArray> pins;
    for (const QByteArray &line : text.toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 2 || fields.at(0).startsWith('#'))
            continue;
        const std::optional<QByteArray> sha256 = parseFingerprint(QString::fromLatin1(fields.at(1)));
        if (sha256)
            pins.insert(QString::fromUtf8(fields.at(0)).toLower(), *sha256);
    }
    return pins;
}

QByteArray pinsText(const QMap<QString, QByteArray> &pins)
{
    QByteArray text = kHeading;
    for (auto it = pins.cbegin(); it != pins.cend(); ++it)
        text += it.key().toUtf8() + ' ' + fingerprintText(it.value()).toLatin1() + '\n';
    return text;
}

ServerTrust judgeServer(const std::optional<QByteArray> &pin, const QByteArray &presented, bool vouched)
{
    if (pin)
        return *pin == presented ? ServerTrust::Trusted : ServerTrust::Changed;
    return vouched ? ServerTrust::Trusted : ServerTrust::Unknown;
}

ServerPins::ServerPins(const QString &file)
    : m_file(file.isEmpty() ? QDir(AppIdentity::configFolder()).filePath(QStringLiteral("servidores-confiaveis"))
                            : file)
{
}

QMap<QString, QByteArray> ServerPins::read() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parsePins(file.read(kMaxFileBytes));
}

void ServerPins::write(const QMap<QString, QByteArray> &pins)
{
    QDir().mkpath(QFileInfo(m_file).path());
    writeFileAtomically(m_file, pinsText(pins));
}

std::optional<QByteArray> ServerPins::pinFor(const QString &server) const
{
    const QMap<QString, QByteArray> pins = read();
    const auto it = pins.constFind(server.toLower());
    if (it == pins.cend())
        return std::nullopt;
    return *it;
}

void ServerPins::trust(const QString &server, const QByteArray &sha256)
{
    QMap<QString, QByteArray> pins = read();
    pins.insert(server.toLower(), sha256);
    write(pins);
}

bool ServerPins::forget(const QString &server)
{
    QMap<QString, QByteArray> pins = read();
    if (pins.remove(server.toLower()) == 0)
        return false;
    write(pins);
    return true;
}
