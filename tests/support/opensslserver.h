// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/ser2netserver.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The openssl command's TLS server (s_server) on a loopback port, as a
// router or an embedded server at a site speaks TLS: of the versions and
// suites that its options allow, asking for the client's certificate
// without requiring it. What send() is given goes to the client once it
// has connected, as a board's greeting. Stopped by the destructor.
class OpensslServer
{
public:
    // options: s_server's own, e.g. {"-tls1_2"}.
    OpensslServer(const Ser2netServer::Tls &files, const QStringList &options);
    ~OpensslServer();
    OpensslServer(const OpensslServer &) = delete;
    OpensslServer &operator=(const OpensslServer &) = delete;

    // Starts it and waits until it listens; false, with errorString(), when
    // it cannot.
    bool start();
    void send(const QByteArray &bytes);
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

private:
    Ser2netServer::Tls m_files;
    QStringList m_options;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
