// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

class QSslCertificate;

// A certificate's SHA-256 fingerprint, the 32 bytes of the hash of its DER
// form: what a person compares to tell one certificate from another.
QByteArray sha256Fingerprint(const QSslCertificate &certificate);

// "AB:CD:...": 32 pairs of upper-case hexadecimal digits joined by colons, as
// `openssl x509 -fingerprint -sha256` prints them.
QString fingerprintText(const QByteArray &sha256);

// Reads a fingerprint as people copy it: pairs of hexadecimal digits, in
// either case, with or without colons (or blanks) between them, optionally
// after "SHA256:" or "sha256 Fingerprint=". nullopt unless it holds exactly
// 32 bytes.
std::optional<QByteArray> parseFingerprint(QStringView text);

// The name that a certificate gives itself (its subject), as the server
// chose it: within one line of ours, escaped as visibleLine() does and cut
// at MaxShownNameLength characters, so that no line break, bidirectional
// mark or length of it can pass for a line of ours, such as the one that
// gives the fingerprint.
inline constexpr qsizetype MaxShownNameLength = 60;
QString certificateNameLine(const QSslCertificate &certificate);

// Past its last day of validity.
bool hasExpired(const QSslCertificate &certificate,
                const QDateTime &now = QDateTime::currentDateTimeUtc());
