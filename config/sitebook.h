// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitelist.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

// The site book: the user's repeaters by name, in the file repetidoras.txt,
// a list in the format of sitelist.h that users may also edit by hand. The
// book changes it a line at a time: every other line, comments and blank
// lines included, keeps its bytes and its place, and a changed line keeps
// its spacing and its comment.
class SiteBook
{
public:
    SiteBook() = default;

    // Throws SiteListError for the first line that cannot be taken.
    static SiteBook parse(QByteArrayView text, const AddressCheck &check);

    const QList<Site> &sites() const { return m_sites; }
    std::optional<Site> find(const QString &name) const;

    // The file's bytes.
    QByteArray text() const;

    // Each returns why it refused, in Portuguese, or nothing once the book
    // holds the change: the name and address are refused as a list's line
    // would be, and a name already used by another site.
    // A bound of zero is the program's standard: the line has no "prazo=".
    // One outside MinOpeningBound..MaxOpeningBound throws SiteBoundError
    // (line 0), and nothing changes.
    std::optional<QString> add(const QString &name, const QString &address, const AddressCheck &check,
                               std::chrono::seconds openingBound = std::chrono::seconds::zero());
    std::optional<QString> change(const QString &name, const QString &newName, const QString &newAddress,
                                  std::chrono::seconds newOpeningBound, const AddressCheck &check);
    // False when there is no such site.
    bool remove(const QString &name);

private:
    std::optional<QString> problem(const QString &name, const QString &address, const QString &except,
                                   std::chrono::seconds openingBound, const AddressCheck &check) const;
    void reparse();

    bool m_byteOrderMark = false;
    QByteArrayList m_lines{QByteArray()}; // split at LF; a CR before it stays in the line
    QList<Site> m_sites;
};

// The file of the book: repetidoras.txt in the program's configuration
// folder ($XDG_CONFIG_HOME/zunro-programmer on Linux).
QString siteBookPath();

// Reads the book; a missing file is an empty book. Throws FileError when it
// cannot be read, is too big or is not a regular file (refused at once, a
// FIFO too), SiteListError for a bad line.
SiteBook readSiteBook(const QString &path, const AddressCheck &check);

// Writes the book atomically, making its folder for its owner only; a new
// book is for its owner only too. Throws FileError.
void writeSiteBook(const QString &path, const SiteBook &book);
