// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"

#include <QByteArrayView>
#include <QString>

// Replaces the file's content with exactly these bytes, or creates it. Either
// every byte reaches the disk and the new content takes the old one's place in
// one rename, or nothing changes: the old file stays byte for byte as it was
// and no new file is left behind. A file whose permissions forbid writing is
// refused, also for root. Throws FileError, whose message is
// Não foi possível gravar o arquivo "<path>": <reason>.
void writeFileAtomically(const QString &path, QByteArrayView bytes);
