// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the user can do about a line that did not open or did not bring the
// dump, where only a front end knows how it is done: a button to press, a
// menu, a command to type, a chapter of its guide to read. link/ names the
// case and its facts; words/ says it (LineWords::advice()).

// The stages of a network line's opening, in order; each may stay silent
// only so long.
enum class OpeningStage {
    Tcp,         // the connection
    Tls,         // the TLS handshake, and the quiet moment before it
    Acceptance,  // TLS: the server's word that it took this computer's certificate
    Negotiation, // RFC 2217: the serial port's settings
};

struct LineAdvice
{
    enum class Kind {
        ReconnectAdapter,    // the adapter was unplugged: plug it in and open again
        TrustServer,         // the server is not known yet: trust its fingerprint
        ForgetServer,        // the server's certificate changed: forget the old one
        AllowOurCertificate, // the server refused this computer's certificate
        BannerBeforeDump,    // the dump came late: a server may send a banner first
        RaiseDescriptorLimit, // the program ran out of its own file descriptors: not another program's doing
        UpgradeServerTls,    // the server offers less than the TLS that the program requires
        StageTimedOut,       // a stage of the opening stayed silent too long (stage)
    };

    Kind kind;
    QString address{};     // the port as the user wrote it
    QString server{};      // HOST:PORT
    QString fingerprint{}; // the server's, as fingerprintText() writes it
    QString pinsFile{};    // where the trusted fingerprints are kept
    QString user{};        // the common name of this computer's certificate
    OpeningStage stage{};  // the stage that ran out of time
};
