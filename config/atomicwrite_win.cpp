// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file in one step on Windows: the new bytes go to a file of
// their own beside the target, reach the disk (FlushFileBuffers), and then
// take the target's name in one rename. ReplaceFileW keeps the replaced
// file's permissions and attributes. A new file takes its folder's, unless
// its mode keeps it from the group and others (a key): then its own access
// list lets in the user, the system and the administrators alone, whatever
// the folder gives.
#include "config/atomicwrite.h"

#include "config/atomicwrite_p.h"
#include "config/filenode.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <qt_windows.h>
#include <sddl.h>

namespace {

[[noreturn]] void failWithSystemError(const QString &path, DWORD error)
{
    failToWrite(path, qt_error_string(int(error)));
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString notAFileReason(NodeKind kind)
{
    return nodeKindText(kind) + QStringLiteral(", não um arquivo comum; nada foi alterado");
}

// The user who runs the program, as a SID string ("S-1-5-21-..."), or an
// empty one when the system does not tell.
std::wstring currentUserSidText()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QByteArray buffer(256, Qt::Uninitialized);
    DWORD size = 0;
    const bool known = ::GetTokenInformation(token, TokenUser, buffer.data(), DWORD(buffer.size()), &size);
    ::CloseHandle(token);
    LPWSTR text = nullptr;
    if (!known || !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    ::LocalFree(text);
    return sid;
}

// A security descriptor for a file of the user's alone: a protected list
// (nothing inherited from the folder) with full access for the user, the
// system and the administrators. Freed with LocalFree.
PSECURITY_DESCRIPTOR ownerOnlyDescriptor()
{
    const std::wstring user = currentUserSidText();
    if (user.empty())
        return nullptr;
    const std::wstring sddl = L"D:P(A;;FA;;;" + user + L")(A;;FA;;;SY)(A;;FA;;;BA)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

bool keptFromOthers(std::optional<int> mode)
{
    return mode && (*mode & 077) == 0;
}

// Creates the file, where nothing stands yet, with every byte on the disk;
// for a mode kept from others, with an access list of the user's alone.
// The system's error, or 0.
DWORD writeNew(const std::wstring &name, QByteArrayView bytes, std::optional<int> mode = std::nullopt)
{
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    if (keptFromOthers(mode)) {
        attributes.lpSecurityDescriptor = ownerOnlyDescriptor();
        // A key must never be left open to others for want of a list.
        if (!attributes.lpSecurityDescriptor)
            return ERROR_INVALID_SECURITY_DESCR;
    }
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    ::LocalFree(attributes.lpSecurityDescriptor);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    DWORD error = 0;
    while (left > 0 && error == 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 1 << 20));
        if (!::WriteFile(file, next, chunk, &written, nullptr))
            error = ::GetLastError();
        else if (written == 0)
            error = ERROR_WRITE_FAULT;
        next += written;
        left -= written;
    }
    if (error == 0 && !::FlushFileBuffers(file))
        error = ::GetLastError();
    if (!::CloseHandle(file) && error == 0)
        error = ::GetLastError();
    if (error != 0)
        ::DeleteFileW(name.c_str());
    return error;
}

// A new file beside the path, under a name of its own, with the bytes on
// disk. The caller gives it its name or removes it.
std::wstring writeTemporaryBeside(const QString &path, QByteArrayView bytes, std::optional<int> mode = std::nullopt)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(QLatin1Char('.') + info.fileName()) + QLatin1Char('.');
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        const std::wstring name = nativeName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
        const DWORD error = writeNew(name, bytes, mode);
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            continue;
        if (error != 0)
            failWithSystemError(path, error);
        return name;
    }
    failToWrite(path, QStringLiteral("não foi possível criar um arquivo temporário na pasta"));
}

// Refused as writeFileAtomically() says; whether a file stands there.
bool checkTarget(const QString &path)
{
    const NodeKind kind = nodeKind(path, true);
    if (kind == NodeKind::Missing)
        return false;
    if (kind != NodeKind::Regular)
        failToWrite(path, notAFileReason(kind));
    const DWORD attributes = ::GetFileAttributesW(nativeName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        failToWrite(path, QStringLiteral("o arquivo é somente leitura"));
    return true;
}

} // namespace

void checkFileCanBeWritten(const QString &path)
{
    if (checkTarget(path))
        return;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        failToWrite(path, QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(folder.filePath())));
}

void writeFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> newFileMode)
{
    const bool exists = checkTarget(path);
    const std::wstring temporary = writeTemporaryBeside(path, bytes, exists ? std::nullopt : newFileMode);
    const std::wstring target = nativeName(path);
    // ReplaceFileW gives the new file the old one's permissions, owner and
    // attributes; a file that is gone meanwhile is simply created.
    const bool replaced = exists
        ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
        : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        failWithSystemError(path, error);
    }
}

bool createFileIfNameFree(const QString &path, QByteArrayView bytes, std::optional<int> mode)
{
    const std::wstring temporary = writeTemporaryBeside(path, bytes, mode);
    // Without MOVEFILE_REPLACE_EXISTING the name is taken only where nothing
    // stands, a link included; what stands there is left as it was.
    if (::MoveFileExW(temporary.c_str(), nativeName(path).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    failWithSystemError(path, error);
}

void replaceFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> mode)
{
    const NodeKind kind = nodeKind(path, false);
    if (kind != NodeKind::Missing && kind != NodeKind::Regular && kind != NodeKind::Link)
        failToWrite(path, notAFileReason(kind));
    const std::wstring temporary = writeTemporaryBeside(path, bytes, mode);
    // A rename puts the file in the link's place: the link goes, and what it
    // led to stays as it was.
    if (!::MoveFileExW(temporary.c_str(), nativeName(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        failWithSystemError(path, error);
    }
}

QString writeNewFile(const QString &folder, const QString &name, QByteArrayView bytes)
{
    const QDir dir(folder);
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString path = dir.filePath(numberedName(name, n));
        // CREATE_NEW refuses any name that exists, a link included.
        const DWORD error = writeNew(nativeName(path), bytes);
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            continue;
        if (error != 0)
            failWithSystemError(path, error);
        return path;
    }
    failToWrite(dir.filePath(name), QStringLiteral("há arquivos demais com esse nome na pasta"));
}
