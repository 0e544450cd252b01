// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/sitebook.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "config/fileerror.h"
#include "config/ownfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// Far more than any club's sites; a file chosen by mistake is not read whole.
constexpr qint64 kMaxBookBytes = 1 << 20;
// In the program's own folder, for its owner only: an address changed by
// someone else would lead the next read or write elsewhere.
constexpr int kBookMode = 0600;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Where the words of a site's line stand, before any comment: the name,
// the address and the bound (absent: -1).
struct Words
{
    qsizetype nameFrom = -1, nameTo = -1, addressFrom = -1, addressTo = -1, boundFrom = -1, boundTo = -1;
};

Words wordsOf(const QByteArray &line)
{
    qsizetype end = line.indexOf('#');
    if (end < 0)
        end = line.size();
    Words w;
    qsizetype at = 0;
    for (auto [from, to] : {std::pair(&w.nameFrom, &w.nameTo), std::pair(&w.addressFrom, &w.addressTo),
                            std::pair(&w.boundFrom, &w.boundTo)}) {
        while (at < end && isBlank(line.at(at)))
            ++at;
        if (at == end)
            break;
        *from = at;
        while (at < end && !isBlank(line.at(at)))
            ++at;
        *to = at;
    }
    return w;
}

// " prazo=SEGUNDOS" after the address, or nothing for the standard bound.
QByteArray boundText(std::chrono::seconds bound)
{
    return bound > std::chrono::seconds::zero() ? ' ' + openingBoundWord(bound).toUtf8() : QByteArray();
}

} // namespace

SiteBook SiteBook::parse(QByteArrayView text, const AddressCheck &check)
{
    SiteBook book;
    book.m_sites = parseSiteList(text, check);
    // Kept apart, so that the first line is edited as any other.
    book.m_byteOrderMark = text.startsWith(ByteOrderMark);
    book.m_lines = text.sliced(book.m_byteOrderMark ? ByteOrderMark.size() : 0).toByteArray().split('\n');
    return book;
}

std::optional<Site> SiteBook::find(const QString &name) const
{
    for (const Site &site : m_sites) {
        if (site.name == name)
            return site;
    }
    return std::nullopt;
}

QByteArray SiteBook::text() const
{
    return (m_byteOrderMark ? ByteOrderMark.toByteArray() : QByteArray()) + m_lines.join('\n');
}

std::optional<QString> SiteBook::problem(const QString &name, const QString &address, const QString &except,
                                         std::chrono::seconds openingBound, const AddressCheck &check) const
{
    // The front ends' controls give no other: a line that the book could
    // not read back is never written.
    if (openingBound != std::chrono::seconds::zero() && !isOpeningBoundInRange(openingBound))
        throw SiteBoundError(0, QString::number(openingBound.count()));
    if (std::optional<QString> why = siteNameProblem(name))
        return why;
    for (const Site &site : m_sites) {
        if (site.name != except && site.name.compare(name, Qt::CaseInsensitive) == 0)
            return sameNameProblem(name, site.name);
    }
    return siteAddressProblem(address, check);
}

void SiteBook::reparse()
{
    // Every line was taken before, or made by the checks above.
    m_sites = parseSiteList(text(), {});
}

std::optional<QString> SiteBook::add(const QString &name, const QString &address, const AddressCheck &check,
                                     std::chrono::seconds openingBound)
{
    if (std::optional<QString> why = problem(name, address, QString(), openingBound, check))
        return why;
    // Lined up with the last site, as hand-written books usually are; a
    // file that uses CR LF gets CR LF.
    qsizetype column = 0;
    QByteArray lineEnd;
    if (!m_sites.isEmpty()) {
        const QByteArray &last = m_lines.at(m_sites.last().line - 1);
        column = wordsOf(last).addressFrom;
        if (last.endsWith('\r'))
            lineEnd = "\r";
    }
    QByteArray line = name.toUtf8() + ' ';
    while (line.size() < column)
        line += ' ';
    line += address.toUtf8() + boundText(openingBound) + lineEnd;
    // After the last site, so that comments closing the file stay last.
    // The file ends with a line break (or is empty): the last "line" is
    // the empty text after it, and the site goes before it.
    if (!m_sites.isEmpty() && m_sites.last().line < m_lines.size() - 1)
        m_lines.insert(m_sites.last().line, line);
    else if (m_lines.size() == 1 && m_lines.first().isEmpty())
        m_lines = {line, QByteArray()};
    else if (m_lines.last().isEmpty())
        m_lines.insert(m_lines.size() - 1, line);
    else
        m_lines << line << QByteArray();
    reparse();
    return std::nullopt;
}

std::optional<QString> SiteBook::change(const QString &name, const QString &newName, const QString &newAddress,
                                        std::chrono::seconds newOpeningBound, const AddressCheck &check)
{
    const std::optional<Site> site = find(name);
    if (!site)
        return QStringLiteral("a repetidora \"%1\" não está na lista.").arg(name);
    if (std::optional<QString> why = problem(newName, newAddress, name, newOpeningBound, check))
        return why;
    QByteArray &line = m_lines[site->line - 1];
    const Words w = wordsOf(line);
    // Right to left, so that each word's place still holds. A bound that
    // stays keeps its word as written, and a new one takes the old one's
    // place.
    if (newOpeningBound != site->openingBound) {
        if (w.boundFrom < 0)
            line.insert(w.addressTo, boundText(newOpeningBound));
        else if (newOpeningBound > std::chrono::seconds::zero())
            line.replace(w.boundFrom, w.boundTo - w.boundFrom, openingBoundWord(newOpeningBound).toUtf8());
        else
            line.remove(w.addressTo, w.boundTo - w.addressTo);
    }
    line.replace(w.addressFrom, w.addressTo - w.addressFrom, newAddress.toUtf8());
    line.replace(w.nameFrom, w.nameTo - w.nameFrom, newName.toUtf8());
    reparse();
    return std::nullopt;
}

bool SiteBook::remove(const QString &name)
{
    const std::optional<Site> site = find(name);
    if (!site)
        return false;
    m_lines.removeAt(site->line - 1);
    reparse();
    return true;
}

QString siteBookPath()
{
    return AppIdentity::configFolder() + QStringLiteral("/repetidoras.txt");
}

SiteBook readSiteBook(const QString &path, const AddressCheck &check)
{
    const std::optional<QByteArray> text = readOwnFile(path, kMaxBookBytes);
    return text ? SiteBook::parse(*text, check) : SiteBook();
}

void writeSiteBook(const QString &path, const SiteBook &book)
{
    makePrivateFolder(QFileInfo(path).absolutePath());
    writeFileAtomically(path, book.text(), kBookMode);
}
