// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/fingerprint.h"

#include "config/visibletext.h"

#include <QCryptographicHash>
#include <QSslCertificate>

namespace {

// Turns a certificate into its SHA-256 fingerprint and shows or reads that fingerprint as text,
// with small helpers for the certificate's name and expiry. fingerprintText() and
// parseFingerprint() are inverses for 32-byte values. A null certificate gives an empty
// fingerprint and never counts as expired.
constexpr qsizetype kSha256Bytes = 32;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QByteArray sha256Fingerprint(const QSslCertificate &certificate)
{
    return certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256);
}

QString fingerprintText(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex(':').toUpper());
}

std::optional<QByteArray> parseFingerprint(QStringView text)
{
    text = text.trimmed();
    // At most one prefix is removed, in any letter case. It must go first, since its letters would
    // fail the digit check below.
    for (const QStringView prefix : {QStringView(u"sha256 Fingerprint="), QStringView(u"SHA256:")}) {
        if (text.startsWith(prefix, Qt::CaseInsensitive)) {
            text = text.sliced(prefix.size()).trimmed();
            break;
        }
    }
    QByteArray hex;
    for (const QChar c : text) {
        if (c == u':' || c == u' ')
            continue;
        if (!isHexDigit(c))
            return std::nullopt;
        hex.append(char(c.unicode()));
    }
    // 32 bytes need 64 digits: "AB:CD:..." of 95 characters loses its 31 colons and passes, while
    // 62 digits are refused.
    if (hex.size() != 2 * kSha256Bytes)
        return std::nullopt;
    return QByteArray::fromHex(hex);
}

QString certificateNameLine(const QSslCertificate &certificate)
{
    return visibleLine(certificate.subjectDisplayName(), MaxShownNameLength);
}

bool hasExpired(const QSslCertificate &certificate, const QDateTime &now)
{
    return !certificate.isNull() && certificate.expiryDate() < now;
}
