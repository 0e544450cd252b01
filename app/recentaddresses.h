// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The network addresses that opened a board, newest first, at most ten,
// offered again by the network connection dialog. They are kept with
// QSettings in the user's configuration folder: the one thing the program
// keeps between runs besides the board copies.
class RecentAddresses
{
public:
    static constexpr int Max = 10;

    // The settings file; tests give one of their own.
    explicit RecentAddresses(QString file = defaultFile());

    // In the user's configuration folder (in QStandardPaths' test mode, the
    // test's own).
    static QString defaultFile();

    QStringList list() const;
    // Puts the address first, once; the oldest beyond Max go.
    void add(const QString &address);

private:
    QString m_file;
};
