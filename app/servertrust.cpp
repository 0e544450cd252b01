// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/servertrust.h"

#include "app/connectioncontroller.h"
#include "link/fingerprint.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"

#include <QSslCertificate>

#include <optional>

// Asks the user about an unknown server's certificate and, only after a yes, pins its SHA-256
// fingerprint under the same server name that the question showed.
bool trustNewServer(const QString &port, const QSslCertificate &certificate, ConnectionQuestions &questions)
{
    const std::optional<NetworkAddress> address = parseNetworkAddress(port);
    // Without a network address or a certificate, nothing is asked or pinned.
    if (!address || certificate.isNull())
        return false;
    if (!questions.trustServer(address->server(), certificate))
        return false;
    ServerPins().trust(address->server(), sha256Fingerprint(certificate));
    return true;
}
