// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/sitelist.h"

#include "config/portname.h"
#include "config/textrules.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

// Turns the text of a site list into Site values, and holds the rules for names, addresses and
// opening bounds. parseSiteList() goes line by line and throws at the first bad one, so a caller
// gets the whole list or nothing. The checks on names and addresses return their message instead
// of throwing, which lets the parser add the line number and other callers show the text alone.
// The parser does not use siteAddressProblem(), because splitting a line into words already gives
// one word without "#".
std::optional<QString> siteNameProblem(const QString &name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    if (!allowed.match(name).hasMatch())
        return QStringLiteral("o nome \"%1\" só pode ter letras, algarismos, \".\", \"_\" e \"-\", "
                              "e não pode começar por \".\" nem \"-\".")
            .arg(name);
    if (name.size() > MaxSiteNameLength)
        return QStringLiteral("o nome \"%1\" tem %2 caracteres; são no máximo %3, para caber no nome da pasta do "
                              "histórico.")
            .arg(name)
            .arg(name.size())
            .arg(MaxSiteNameLength);
    if (portKind(name) != PortKind::None)
        return QStringLiteral("o nome \"%1\" é o de uma porta serial; onde vai uma porta, a porta seria usada no "
                              "lugar da repetidora. Escolha outro nome.")
            .arg(name);
    return std::nullopt;
}

// Only chooses the wording: the caller must already know that the two names are equal apart from
// case.
QString sameNameProblem(const QString &name, const QString &taken)
{
    if (name == taken)
        return QStringLiteral("o nome \"%1\" já foi usado.").arg(name);
    return QStringLiteral("o nome \"%1\" só difere de \"%2\" em maiúsculas e minúsculas; os dois dividiriam a "
                          "mesma pasta num sistema que não as distingue. Escolha outro nome.")
        .arg(name, taken);
}

std::optional<std::chrono::seconds> parseOpeningBound(QStringView value)
{
    // A sign, blanks or a fraction would be taken for something else by
    // whoever reads the list next.
    if (value.isEmpty() || value.size() > 9 || !std::all_of(value.begin(), value.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return std::nullopt;
    // At most nine digits get here, so the value is no more than 999999999 and fits an int. Zeros
    // in front are read as decimal: "030" is 30.
    const std::chrono::seconds bound{value.toInt()};
    return isOpeningBoundInRange(bound) ? std::optional(bound) : std::nullopt;
}

// The reverse of parseOpeningBound(): 90 seconds become "prazo=90". A bound of zero stands for no
// word at all, so it is for the caller to leave it out.
QString openingBoundWord(std::chrono::seconds bound)
{
    return OpeningBoundKey.toString() + QString::number(bound.count());
}

std::optional<QString> siteAddressProblem(const QString &address, const AddressCheck &check)
{
    if (address.isEmpty())
        return QStringLiteral("falta a porta.");
    // A blank would split the address into two words when the list is next read, and a "#" would
    // cut it off as a comment.
    const bool oneWord = std::none_of(address.begin(), address.end(), [](QChar c) {
        return TextRules::isBlankOrControl(c) || TextRules::isControl(c.unicode()) || c == u'#';
    });
    if (!oneWord)
        return QStringLiteral("a porta \"%1\" não pode ter espaços, \"#\" nem caracteres de controle.")
            .arg(address);
    // An unset check accepts the address.
    if (const std::optional<QString> why = check ? check(address) : std::nullopt)
        return QStringLiteral("porta %1: %2").arg(address, *why);
    return std::nullopt;
}

QList<Site> parseSiteList(QByteArrayView text, const AddressCheck &check)
{
    QList<Site> sites;
    QHash<QString, QString> names; // in lower case, and as written
    // Left in place, the mark would become part of the first name, which siteNameProblem() would
    // then refuse.
    if (text.startsWith(ByteOrderMark))
        text = text.sliced(ByteOrderMark.size());
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    // A carriage return counts as a blank, so lines ending in CR LF give the same words as those
    // ending in LF.
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines.at(i);
        // The comment is cut before the words are counted, so its text is never taken for a port
        // or for text too many.
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0)
            line.truncate(hash);
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.size() == 1)
            throw SiteListError(lineNumber,
                                QStringLiteral("falta a porta depois do nome \"%1\".").arg(words.first()));
        // The third word is allowed only when it starts with the key. With a fourth word this is
        // false even if the third is a bound, so the message below quotes both.
        const bool hasBound = words.size() == 3 && words.at(2).startsWith(OpeningBoundKey);
        if (words.size() > (hasBound ? 3 : 2))
            throw SiteListError(lineNumber, QStringLiteral("esperados um nome e uma porta, há texto a mais: \"%1\".")
                                                .arg(words.mid(2).join(u' ')));
        if (const std::optional<QString> why = siteNameProblem(words.first()))
            throw SiteListError(lineNumber, *why);
        // Looked up in lower case, so "Serra" after "serra" is refused; the stored value keeps the
        // first spelling for the message.
        if (const auto taken = names.constFind(words.first().toLower()); taken != names.cend())
            throw SiteListError(lineNumber, sameNameProblem(words.first(), *taken));
        if (const std::optional<QString> why = check ? check(words.at(1)) : std::nullopt)
            throw SiteListError(lineNumber, QStringLiteral("porta %1: %2").arg(words.at(1), *why));
        // Stays zero when the line gives no bound, which stands for the program's standard.
        std::chrono::seconds bound{0};
        if (hasBound) {
            const QStringView value = QStringView(words.at(2)).sliced(OpeningBoundKey.size());
            const std::optional<std::chrono::seconds> given = parseOpeningBound(value);
            if (!given)
                throw SiteBoundError(lineNumber, value.toString());
            bound = *given;
        }
        names.insert(words.first().toLower(), words.first());
        sites.append({words.at(0), words.at(1), lineNumber, bound});
    }
    return sites;
}
