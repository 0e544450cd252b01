// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ConnectionQuestions;
class QSslCertificate;
class QString;

// A server that this computer does not know yet presented this certificate
// when port (a network address) was opened: the user is asked, and a yes
// pins it for good. True when it is trusted now, so that opening the port
// again can succeed.
bool trustNewServer(const QString &port, const QSslCertificate &certificate, ConnectionQuestions &questions);
