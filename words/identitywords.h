// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/localidentity.h"
#include "link/selfsignedcertificate.h"

#include <QCoreApplication>
#include <QString>

// What both front ends say about this computer's identity toward serial
// servers: why it cannot be used or made, and how a site allows it.
class IdentityWords
{
    Q_DECLARE_TR_FUNCTIONS(IdentityWords)

public:
    // Why, and what to do.
    static QString error(const IdentityError &error);
    static QString certificateError(const CertificateError &error);
    // The three steps that allow this certificate at a site, for the person
    // who runs its ser2net.
    static QString allowingSteps(const AllowedCertificatePlace &place);

private:
    static QString step(CertificateError::Step step);
};
