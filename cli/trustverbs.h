// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "cli/exitcode.h"

class CommandRun;

// TLS toward serial servers: this computer's certificate, and the servers
// it trusts.

// certificado: the certificate in PEM on standard output; its fingerprint
// and the steps that allow it at a site on standard error.
void runCertificado(CommandRun *run, const Invocation &inv);

// confiar ENDEREÇO --impressao SHA256: connects, and pins the server once it
// has presented a certificate with that fingerprint.
void runConfiar(CommandRun *run, const Invocation &inv);

// esquecer ENDEREÇO: drops the server's pin.
void runEsquecer(CommandRun *run, const Invocation &inv);
