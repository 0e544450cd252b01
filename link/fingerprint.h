// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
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
