// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

// Tiny real file systems (tmpfs of a chosen size) for the cases a full disk
// decides. They are mounted in a private mount namespace, so nothing shows
// outside the test process and everything goes away when it ends.
namespace PrivateMounts {

// Moves the process into its own mount namespace. Call it from the test
// class's static initMain(): the kernel allows it only while the process has
// a single thread, before QApplication starts any.
void enter();

// Empty when mounting works here; otherwise why not, for QSKIP.
QString unavailableReason();

// Makes the folder read-only for everyone, root included, as a read-only
// mount of it onto itself. Empty when done; otherwise why not.
QString makeReadOnly(const QString &folder);
// Undoes it, lazily.
void unmount(const QString &folder);

} // namespace PrivateMounts

class SmallFilesystem
{
public:
    // A fresh tmpfs of `bytes` (rounded up to whole pages by the kernel).
    explicit SmallFilesystem(qint64 bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem &) = delete;
    SmallFilesystem &operator=(const SmallFilesystem &) = delete;

    bool isValid() const { return m_mounted; }
    QString errorString() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free block with a filler file, named so that tests can
    // tell it apart. False (and errorString()) when the disk did not fill.
    bool fill();
    static QString fillerName() { return QStringLiteral("enchimento"); }

    // Free bytes as the file system reports them.
    std::optional<qint64> freeBytes() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};
