// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"
#include "config/openingbound.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>
#include <optional>

// A list of boards by name: "NOME  ENDEREÇO", one a line, as the backup
// lists and the site book share it. A name becomes part of file and
// folder names, so it may hold letters, digits, ".", "_" and "-" only, must
// not begin with "." or "-", holds at most MaxSiteNameLength characters, and
// is used once, whatever its case: on a file system that does not tell
// "Serra" from "serra" both would share one folder. Nor may it be a name that
// is a port already (COM3): where a port goes, the port would win. "#" starts
// a comment that runs to the end of the line; empty lines are skipped, and
// so is a UTF-8 byte-order mark at the start.
//
// A site behind a known slow link may carry its own opening bound after the
// address, "NOME  ENDEREÇO  prazo=SEGUNDOS" (see openingbound.h); a line
// without it is read, and written back, as it always was.
struct Site
{
    QString name;
    QString address; // a port name or a network address
    int line = 0;    // in the list, from 1
    std::chrono::seconds openingBound{0}; // zero: the program's standard

    friend bool operator==(const Site &, const Site &) = default;
};

// A line of a list that cannot be taken (see LineError).
class SiteListError : public LineError
{
public:
    using LineError::LineError;
};

// A site's "prazo=" that is not a whole number of seconds within the
// opening bound's range. reason() is the value as written; the front ends
// word it.
class SiteBoundError : public SiteListError
{
public:
    SiteBoundError(int line, const QString &value)
        : SiteListError(line, value)
    {
    }
    QString value() const { return reason(); }
};

// What starts the word of a site's own opening bound.
inline constexpr QStringView OpeningBoundKey(u"prazo=");

// The bound that a value after "prazo=" (or zunro-cli's --prazo) gives: only
// digits, a number of seconds in the range; nothing otherwise.
std::optional<std::chrono::seconds> parseOpeningBound(QStringView value);

// "prazo=SEGUNDOS", as the list holds a site's bound.
QString openingBoundWord(std::chrono::seconds bound);

// Why an address cannot be used, in Portuguese, or nothing. The lists know
// nothing of networks: the board link gives its own check.
using AddressCheck = std::function<std::optional<QString>(const QString &address)>;

// Room for a site's history folder, and for a backup's file name after it,
// on every file system.
inline constexpr qsizetype MaxSiteNameLength = 64;

// The byte-order mark that some editors put at the start of a text file.
inline constexpr QByteArrayView ByteOrderMark("\xef\xbb\xbf");

// Why the name cannot be a site's name, or nothing.
std::optional<QString> siteNameProblem(const QString &name);

// Why a name cannot join sites that already hold `taken`: the same name,
// or one that differs only in case.
QString sameNameProblem(const QString &name, const QString &taken);

// Why the address cannot stand in a list, or nothing: it must be one word
// without "#" or control characters, and pass the check.
std::optional<QString> siteAddressProblem(const QString &address, const AddressCheck &check);

// The sites of a list, in order; an empty list gives none. Throws
// SiteListError for the first line that cannot be taken.
QList<Site> parseSiteList(QByteArrayView text, const AddressCheck &check);
