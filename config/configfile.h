#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A configuration file holds one configuration string and nothing else: no
// header, no byte-order mark, no line break. These functions move its bytes
// unchanged; decoding and building are the string's business.

// A file that cannot be opened, read or written. what() is UTF-8 and names the
// path and the system's reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file's first bytes, as many as decoding uses (TamanhoStringConfig) or
// fewer when the file is shorter. Nothing is removed or converted, so a
// byte-order mark stays and shifts the fields. Throws FileError.
QByteArray lerArquivoConfig(const QString &path);

// Replaces the file's content with exactly these bytes, or creates it. The
// write is atomic: on any failure the old file stays as it was. A file whose
// permissions forbid writing is refused, also for root. Throws FileError.
void gravarArquivoConfig(const QString &path, const QByteArray &bytes);
