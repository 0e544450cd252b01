// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer on the system it runs on: scripts/windows.sh --check runs
// it under Wine, where the atomic replacement, the owner-only folders and
// the question of what stands at a path go through Windows' own calls; on
// Linux it runs as any other test. Each check is what the program relies
// on whatever the system: a file replaced whole or not at all, a name taken
// only where it is free, nothing left behind, nothing but a regular file
// taken for one.
#include "config/atomicwrite.h"
#include "config/fileerror.h"
#include "config/filenode.h"
#include "config/ownfiles.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class WineFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh folder for each check.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }
    void replacedWholeAndNothingLeftBehind();
    void readOnlyFileIsRefusedAndKept();
    void folderIsNeverWrittenOver();
    void newFileNamesMoveOn();
    void nameTakenOnlyWhereFree();
    void nodeKinds();
    void privateFolderAndOwnFiles();

private:
    QString path(const char *name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    QStringList entries() const
    {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    std::optional<QTemporaryDir> m_dir;
};

void WineFiles::replacedWholeAndNothingLeftBehind()
{
    const QString file = path("placa.ro");
    writeFileAtomically(file, "N0CALL    1001003050003083510001");
    writeFileAtomically(file, "PY2WIN    1001003050003083510001");
    QCOMPARE(fileBytes(file), QByteArray("PY2WIN    1001003050003083510001"));
    // A shorter content leaves nothing of the longer one.
    writeFileAtomically(file, "curto");
    QCOMPARE(fileBytes(file), QByteArray("curto"));
    QCOMPARE(entries(), QStringList{QStringLiteral("placa.ro")});
}

void WineFiles::readOnlyFileIsRefusedAndKept()
{
    const QString file = path("somente-leitura.ro");
    writeFileAtomically(file, "antes");
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
    QVERIFY_THROWS_EXCEPTION(FileError, writeFileAtomically(file, "depois"));
    QVERIFY_THROWS_EXCEPTION(FileError, checkFileCanBeWritten(file));
    QCOMPARE(fileBytes(file), QByteArray("antes"));
    QCOMPARE(entries(), QStringList{QStringLiteral("somente-leitura.ro")});
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

void WineFiles::folderIsNeverWrittenOver()
{
    const QString folder = path("pasta");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY_THROWS_EXCEPTION(FileError, writeFileAtomically(folder, "bytes"));
    QVERIFY_THROWS_EXCEPTION(FileError, replaceFileAtomically(folder, "bytes"));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY_THROWS_EXCEPTION(FileError, writeFileAtomically(path("falta/arquivo.ro"), "bytes"));
}

void WineFiles::newFileNamesMoveOn()
{
    const QString first = writeNewFile(m_dir->path(), QStringLiteral("copia.ro"), "um");
    const QString second = writeNewFile(m_dir->path(), QStringLiteral("copia.ro"), "dois");
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("copia.ro"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("copia-2.ro"));
    QCOMPARE(fileBytes(first), QByteArray("um"));
    QCOMPARE(fileBytes(second), QByteArray("dois"));
}

void WineFiles::nameTakenOnlyWhereFree()
{
    const QString file = path("registro.ro");
    QVERIFY(createFileIfNameFree(file, "primeiro"));
    QVERIFY(!createFileIfNameFree(file, "segundo"));
    QCOMPARE(fileBytes(file), QByteArray("primeiro"));
    QVERIFY_THROWS_EXCEPTION(FileError, createFileAtomically(file, "terceiro"));
    QCOMPARE(fileBytes(file), QByteArray("primeiro"));
    QCOMPARE(entries(), QStringList{QStringLiteral("registro.ro")});
}

void WineFiles::nodeKinds()
{
    writeFileAtomically(path("arquivo"), "x");
    QVERIFY(QDir().mkdir(path("pasta")));
    QCOMPARE(nodeKind(path("arquivo"), true), NodeKind::Regular);
    QCOMPARE(nodeKind(path("pasta"), true), NodeKind::Folder);
    QCOMPARE(nodeKind(path("nada"), true), NodeKind::Missing);
    QCOMPARE(nodeKind(path("nada"), false), NodeKind::Missing);
}

void WineFiles::privateFolderAndOwnFiles()
{
    const QString folder = path("perfil/zunro-programmer");
    makePrivateFolder(folder);
    QVERIFY(QFileInfo(folder).isDir());
    const QString file = folder + QStringLiteral("/sites.txt");
    QCOMPARE(readOwnFile(file, 1024), std::nullopt);
    // Owner-only as the program writes its own files; on Windows the
    // private folder's access list gives that.
    writeFileAtomically(file, "serra COM1\n", 0600);
    QCOMPARE(readOwnFile(file, 1024), std::optional<QByteArray>("serra COM1\n"));
    // Longer than any file of ours: not ours.
    QVERIFY_THROWS_EXCEPTION(FileError, readOwnFile(file, 4));
    QVERIFY_THROWS_EXCEPTION(FileError, readOwnFile(folder, 1024));
    QVERIFY(!othersMayRead(file));
}

QTEST_GUILESS_MAIN(WineFiles)
#include "wine_files.moc"
