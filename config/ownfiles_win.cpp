// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files on Windows. They live under the user's profile
// (%APPDATA%), whose folders Windows gives to the user, the system and the
// administrators alone: a folder made there inherits that, so nothing here
// sets permissions of its own. What is checked is that nobody else was let
// in since.
#include "config/ownfiles.h"

#include "config/filekind.h"
#include "config/filenode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <io.h>

#include <qt_windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace {

[[noreturn]] void cannotRead(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), reason)
                        .toStdString());
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

mode_t modeOf(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Regular:
        return _S_IFREG;
    case NodeKind::Folder:
        return _S_IFDIR;
    case NodeKind::Device:
        return _S_IFCHR;
    case NodeKind::Fifo:
        return _S_IFIFO;
    default:
        return 0;
    }
}

bool isMissingError(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

OpenedFile openRegularFile(const QString &path, bool followLinks)
{
    OpenedFile opened;
    const NodeKind kind = nodeKind(path, followLinks);
    if (kind == NodeKind::Link) {
        opened.isLink = true;
        return opened;
    }
    if (kind != NodeKind::Regular && kind != NodeKind::Missing) {
        opened.mode = modeOf(kind);
        opened.error = ERROR_INVALID_FUNCTION;
        return opened;
    }
    // Looked at again once open: the name may have been given to something
    // else in between. Without following, a link is opened as itself.
    const HANDLE handle = ::CreateFileW(nativeName(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.error = int(::GetLastError());
        return opened;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool known = ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag);
    const bool link = known && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && IsReparseTagNameSurrogate(tag.ReparseTag);
    if (!known || ::GetFileType(handle) != FILE_TYPE_DISK || (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || link) {
        opened.isLink = link;
        opened.mode = link ? 0 : (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? _S_IFDIR : _S_IFCHR;
        opened.error = known ? ERROR_INVALID_FUNCTION : int(::GetLastError());
        ::CloseHandle(handle);
        return opened;
    }
    const int fd = ::_open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        opened.error = int(::GetLastError());
        ::CloseHandle(handle);
        return opened;
    }
    opened.fd = fd;
    opened.mode = _S_IFREG;
    return opened;
}

QString refusalReason(const QString &path, const OpenedFile &opened)
{
    if (opened.isLink)
        return QStringLiteral("é um link, e um link não é seguido aqui");
    if (opened.mode != 0 && !S_ISREG(opened.mode))
        return nodeKindText(nodeKindOfMode(opened.mode)) + QStringLiteral(", não um arquivo comum");
    if (isMissingError(opened.error) && nodeKind(path, false) == NodeKind::Link)
        return QStringLiteral("é um link para \"%1\", que não existe")
            .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    return qt_error_string(opened.error);
}

std::optional<QByteArray> readOwnFile(const QString &path, qint64 maxBytes)
{
    const OpenedFile opened = openRegularFile(path);
    if (!opened.isRegular()) {
        // Nothing at all at the name: a link that leads nowhere is something.
        if (isMissingError(opened.error) && nodeKind(path, false) == NodeKind::Missing)
            return std::nullopt;
        cannotRead(path, refusalReason(path, opened));
    }
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(opened.fd);
        cannotRead(path, file.errorString());
    }
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        cannotRead(path, file.errorString());
    if (bytes.size() > maxBytes)
        cannotRead(path, QStringLiteral("tem mais de %1 bytes, grande demais para ser um arquivo deste programa")
                             .arg(maxBytes));
    return bytes;
}

void makePrivateFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    for (QString at = absolute; !QFileInfo::exists(at) && !QDir(at).isRoot(); at = QFileInfo(at).path())
        missing.prepend(at);
    for (const QString &path : std::as_const(missing)) {
        // No security descriptor of its own: the profile folder's is
        // inherited, the user's alone.
        if (!::CreateDirectoryW(nativeName(path).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            throw FileError(QStringLiteral("Não foi possível criar a pasta \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), qt_error_string(int(::GetLastError())))
                                .toStdString());
    }
    if (!QFileInfo(absolute).isDir())
        throw FileError(QStringLiteral("Não foi possível criar a pasta \"%1\": já existe algo com esse nome")
                            .arg(QDir::toNativeSeparators(absolute))
                            .toStdString());
}

namespace {

// The user that runs this program.
QByteArray currentUserSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    QByteArray buffer(256, Qt::Uninitialized);
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), DWORD(buffer.size()), &size)) {
        ::CloseHandle(token);
        return {};
    }
    ::CloseHandle(token);
    const PSID sid = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
    return QByteArray(static_cast<const char *>(sid), qsizetype(::GetLengthSid(sid)));
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    return ::IsWellKnownSid(sid, type);
}

// The user, the system and the administrators may change anything of the
// user's; nobody else should be able to.
bool isTrusted(PSID sid, const QByteArray &user)
{
    return (!user.isEmpty() && ::EqualSid(sid, const_cast<char *>(user.constData())))
        || isWellKnown(sid, WinLocalSystemSid) || isWellKnown(sid, WinBuiltinAdministratorsSid)
        || isWellKnown(sid, WinCreatorOwnerSid);
}

// Drives without permissions of their own (a USB stick in FAT32) belong to
// whoever holds them: there is nobody else to refuse.
bool keepsPermissions(const QString &path)
{
    const QString root = QFileInfo(path).absoluteDir().absolutePath().left(3);
    DWORD flags = 0;
    if (!::GetVolumeInformationW(nativeName(root).c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return true;
    return flags & FILE_PERSISTENT_ACLS;
}

// What changes a file or a folder.
constexpr ACCESS_MASK kChanges = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | DELETE
    | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
constexpr ACCESS_MASK kReads = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;

// Whom the file's list lets in for any of the access, besides the trusted.
std::optional<OpenToOthers> lookAt(const QString &path, bool folder, const QByteArray &user,
                                   ACCESS_MASK access = kChanges)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring name = nativeName(path);
    if (::GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &owner, nullptr, &dacl, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<OpenToOthers> found;
    if (owner && !isTrusted(owner, user)) {
        found = OpenToOthers{path, folder, true};
    } else if (!dacl) {
        found = OpenToOthers{path, folder, false}; // no list at all lets everyone in
    } else {
        for (DWORD i = 0; i < dacl->AceCount && !found; ++i) {
            ACE_HEADER *ace = nullptr;
            if (!::GetAce(dacl, i, reinterpret_cast<void **>(&ace)) || ace->AceType != ACCESS_ALLOWED_ACE_TYPE
                || (ace->AceFlags & INHERIT_ONLY_ACE))
                continue;
            auto *allowed = reinterpret_cast<ACCESS_ALLOWED_ACE *>(ace);
            if ((allowed->Mask & access) && !isTrusted(&allowed->SidStart, user))
                found = OpenToOthers{path, folder, false};
        }
    }
    ::LocalFree(descriptor);
    return found;
}

} // namespace

std::optional<OpenToOthers> openToOthers(const QString &file, const QString &top)
{
    const QString topPath = QDir::cleanPath(QDir(top).absolutePath());
    const QString filePath = QDir::cleanPath(QDir(file).absolutePath());
    if (!keepsPermissions(filePath))
        return std::nullopt;
    const QByteArray user = currentUserSid();
    if (QFileInfo::exists(filePath)) {
        if (std::optional<OpenToOthers> found = lookAt(filePath, false, user))
            return found;
    }
    // The folders from the file's own up to the top, or the file's own alone
    // when the file is not under the top.
    const bool under = filePath.startsWith(topPath + QLatin1Char('/'), Qt::CaseInsensitive);
    for (QString folder = QFileInfo(filePath).path();; folder = QFileInfo(folder).path()) {
        if (QFileInfo::exists(folder)) {
            if (std::optional<OpenToOthers> found = lookAt(folder, true, user))
                return found;
        }
        if (!under || folder.compare(topPath, Qt::CaseInsensitive) == 0 || QDir(folder).isRoot())
            break;
    }
    return std::nullopt;
}

// As the Command Prompt and PowerShell take a path: in double quotes when
// it has a blank or a character they would read.
QString shellQuoted(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    for (const QChar c : native) {
        if (!c.isLetterOrNumber() && !QStringView(u"\\:._-+").contains(c))
            return QLatin1Char('"') + native + QLatin1Char('"');
    }
    return native;
}

bool othersMayRead(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    return keepsPermissions(absolute) && QFileInfo::exists(absolute)
        && lookAt(absolute, false, currentUserSid(), kReads).has_value();
}

// Under the profile, what the folder above gives is the user's alone: one
// command serves both.
QString ownerOnlyCommand(const QString &path)
{
    return closeToOthersCommand(path);
}

QString takeOverCommand(const QString &path)
{
    return QStringLiteral("takeown /f ") + shellQuoted(path);
}

QString closeToOthersCommand(const QString &path)
{
    // Back to what the folder above gives, under the profile the user's alone.
    return QStringLiteral("icacls ") + shellQuoted(path) + QStringLiteral(" /reset");
}
