// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serverpins.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "config/ownfiles.h"
#include "link/fingerprint.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A hand-kept list of servers; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
// Read and write for the owner, nothing for group and others.
constexpr int kFileMode = 0600;

const QByteArray kByteOrderMark = "\xef\xbb\xbf";

const QByteArray kHeading = "# Servidores em que este computador confia: SERVIDOR:PORTA e a impressão digital\n"
                            "# SHA-256 do certificado dele. Apague a linha de um servidor para deixar de\n"
                            "# confiar nele.\n";

bool isBlank(char c)
{
    // Lines are split at LF only, so a file with CR LF endings leaves a CR at the end of each
    // line; as a blank it does not become part of the fingerprint.
    return c == ' ' || c == '\t' || c == '\r';
}

// Where a pin line's two words stand, before its comment.
struct Words
{
    qsizetype serverFrom = -1, serverTo = -1, fingerprintFrom = -1, fingerprintTo = -1;
    int count = 0;
};

// Gives offsets into the line, not copies, so that trust() can replace the fingerprint in place.
// In "a:1 AB # x" the text ends at 7, the server is 0 to 3 and the fingerprint 4 to 6, the end
// excluded. Words after the second are counted but not located; the offsets are usable only when
// count is 2.
Words wordsOf(const QByteArray &line)
{
    qsizetype end = line.indexOf('#');
    if (end < 0)
        end = line.size();
    Words w;
    for (qsizetype at = 0;;) {
        while (at < end && isBlank(line.at(at)))
            ++at;
        if (at == end)
            return w;
        const qsizetype from = at;
        while (at < end && !isBlank(line.at(at)))
            ++at;
        if (w.count == 0) {
            w.serverFrom = from;
            w.serverTo = at;
        } else if (w.count == 1) {
            w.fingerprintFrom = from;
            w.fingerprintTo = at;
        }
        ++w.count;
    }
}

// An IPv6 address needs its brackets, since the unbracketed form admits no colon in the name. Five
// digits still allow 70000, hence the range check after the match.
bool isServer(const QString &word)
{
    static const QRegularExpression form(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+):([0-9]{1,5})$"));
    const QRegularExpressionMatch m = form.match(word);
    if (!m.hasMatch())
        return false;
    const int port = m.captured(2).toInt();
    return port >= 1 && port <= 65535;
}

QString wordOf(const QByteArray &line, qsizetype from, qsizetype to)
{
    return QString::fromUtf8(line.mid(from, to - from));
}

} // namespace

PinFileError::PinFileError(const QString &file, int line, const QString &reason)
    : FileError((line > 0 ? QStringLiteral("Arquivo de servidores confiáveis \"%1\", linha %2: %3")
                                .arg(QDir::toNativeSeparators(file))
                                .arg(line)
                                .arg(reason)
                          : reason)
                    .toStdString())
    , m_file(file)
    , m_line(line)
    , m_reason(reason)
{
}

PinList PinList::parse(QByteArrayView text)
{
    PinList list;
    QByteArray bytes = text.toByteArray();
    // Editors on some systems begin a file with it.
    if (bytes.startsWith(kByteOrderMark)) {
        list.m_byteOrderMark = true;
        bytes.remove(0, kByteOrderMark.size());
    }
    // Keeps the text after the last break as a line too: "a\n" gives "a" and an empty one, and an
    // empty file gives a single empty line. text() can therefore join the lines back byte for
    // byte, and trust() finds a last line to look at.
    list.m_lines = bytes.split('\n');
    list.reparse();
    return list;
}

// Checks every line and rebuilds the pins from m_lines. They are gathered in a local map and
// stored only at the end, so a line that throws leaves m_pins as it was.
void PinList::reparse()
{
    QMap<QString, QByteArray> pins;
    QMap<QString, int> lineOf;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines.at(i);
        const int number = int(i + 1);
        const Words w = wordsOf(line);
        if (w.count == 0)
            continue; // blank, or a comment
        if (w.count != 2)
            throw PinLineError(number, QStringLiteral("esperados SERVIDOR:PORTA e a impressão digital SHA-256, "
                                                      "e depois deles só um comentário com \"#\"."));
        const QString server = wordOf(line, w.serverFrom, w.serverTo);
        if (!isServer(server))
            throw PinLineError(number, QStringLiteral("\"%1\" não é SERVIDOR:PORTA.").arg(server));
        const QString fingerprint = wordOf(line, w.fingerprintFrom, w.fingerprintTo);
        const std::optional<QByteArray> sha256 = parseFingerprint(fingerprint);
        if (!sha256)
            throw PinLineError(number, QStringLiteral("\"%1\" não é uma impressão digital SHA-256 (32 pares "
                                                      "hexadecimais).")
                                           .arg(fingerprint));
        // Lower case, as pinFor() looks it up: "Host:1" and "host:1" are the same server.
        const QString key = server.toLower();
        // The same server twice with the same fingerprint is accepted; two different ones are
        // refused, because nothing tells which is valid.
        if (const auto earlier = pins.constFind(key); earlier != pins.cend() && *earlier != *sha256)
            throw PinLineError(number, QStringLiteral("o servidor %1 já tem outra impressão digital na linha %2; "
                                                      "apague a que não vale.")
                                           .arg(server)
                                           .arg(lineOf.value(key)));
        pins.insert(key, *sha256);
        lineOf.insert(key, number);
    }
    m_pins = pins;
}

std::optional<QByteArray> PinList::pinFor(const QString &server) const
{
    const auto it = m_pins.constFind(server.toLower());
    if (it == m_pins.cend())
        return std::nullopt;
    return *it;
}

// Replaces only the fingerprint's bytes, so a comment on the line stays. All lines of the server
// are changed, not just the first: a repeated line left with the old fingerprint would make
// reparse() throw.
void PinList::trust(const QString &server, const QByteArray &sha256)
{
    const QByteArray fingerprint = fingerprintText(sha256).toLatin1();
    bool found = false;
    for (QByteArray &line : m_lines) {
        const Words w = wordsOf(line);
        if (w.count == 2 && wordOf(line, w.serverFrom, w.serverTo).compare(server, Qt::CaseInsensitive) == 0) {
            line.replace(w.fingerprintFrom, w.fingerprintTo - w.fingerprintFrom, fingerprint);
            found = true;
        }
    }
    if (!found) {
        const QByteArray line = server.toUtf8() + ' ' + fingerprint;
        // The file ends with a line break (or is empty): the last "line" is
        // the empty text after it, and the pin goes before it.
        if (m_lines.size() == 1 && m_lines.first().isEmpty())
            m_lines = kHeading.split('\n');
        // A file ending in "x\n" has the lines "x" and "", and the pin goes between them. One
        // ending in "x" without a break gets the pin and an empty line after it, so the file ends
        // with a break either way.
        if (m_lines.last().isEmpty())
            m_lines.insert(m_lines.size() - 1, line);
        else
            m_lines << line << QByteArray();
    }
    // Puts the new line through the same checks as one written by hand, before ServerPins::trust()
    // writes anything.
    reparse();
}

bool PinList::forget(const QString &server)
{
    const qsizetype before = m_lines.size();
    // Takes out repeated lines of the server as well, each with its comment; one left behind would
    // keep the server trusted.
    m_lines.removeIf([&](const QByteArray &line) {
        const Words w = wordsOf(line);
        return w.count == 2 && wordOf(line, w.serverFrom, w.serverTo).compare(server, Qt::CaseInsensitive) == 0;
    });
    if (m_lines.size() == before)
        return false;
    reparse();
    return true;
}

QByteArray PinList::text() const
{
    return (m_byteOrderMark ? kByteOrderMark : QByteArray()) + m_lines.join('\n');
}

// A pin outweighs vouched: a server with another certificate than the pinned one is Changed even
// when vouched for. Without a pin, vouched alone decides.
ServerTrust judgeServer(const std::optional<QByteArray> &pin, const QByteArray &presented, bool vouched)
{
    if (pin)
        return *pin == presented ? ServerTrust::Trusted : ServerTrust::Changed;
    return vouched ? ServerTrust::Trusted : ServerTrust::Unknown;
}

ServerPins::ServerPins(const QString &file)
    : m_file(file.isEmpty() ? QDir(AppIdentity::configFolder()).filePath(QStringLiteral("servidores-confiaveis"))
                            : file)
    , m_top(file.isEmpty() ? AppIdentity::configFolder() : QFileInfo(file).absolutePath())
{
}

PinList ServerPins::read() const
{
    // Comes before the contents are read, so no pin is taken from a file that this check reports.
    if (const std::optional<OpenToOthers> open = openToOthers(m_file, m_top))
        throw PinFileError(m_file, 0, openToOthersText(*open));
    std::optional<QByteArray> text;
    try {
        text = readOwnFile(m_file, kMaxFileBytes);
    } catch (const FileError &e) {
        // Rethrown as PinFileError so that the caller also learns which file it was.
        throw PinFileError(m_file, 0, QString::fromUtf8(e.what()));
    }
    // No file yet means no pins, not an error.
    if (!text)
        return PinList();
    try {
        return PinList::parse(*text);
    } catch (const PinLineError &e) {
        // The parser knows the line but not the file; the two are joined here.
        throw PinFileError(m_file, e.line(), e.reason());
    }
}

void ServerPins::write(const PinList &pins)
{
    // The folder comes first: it may not exist yet when the first pin is saved.
    makePrivateFolder(QFileInfo(m_file).absolutePath());
    writeFileAtomically(m_file, pins.text(), kFileMode);
}

std::optional<QByteArray> ServerPins::pinFor(const QString &server) const
{
    // Reads the file on each call, so a line edited by hand counts from the next question on.
    return read().pinFor(server);
}

void ServerPins::trust(const QString &server, const QByteArray &sha256)
{
    PinList pins = read();
    // Already pinned to this fingerprint: the file is left untouched. A server without a pin never
    // compares equal, so it goes on to be added.
    if (pins.pinFor(server) == sha256)
        return;
    pins.trust(server, sha256);
    write(pins);
}

bool ServerPins::forget(const QString &server)
{
    PinList pins = read();
    // Nothing to remove, so nothing is written.
    if (!pins.forget(server))
        return false;
    write(pins);
    return true;
}
