// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Why a local serial port would not open, as far as the system tells.
enum class PortFailure {
    PermissionDenied, // the user may not open the device
    InUse,            // another program holds it
    Gone,             // the device is no longer there: the adapter was unplugged
    NoDescriptors,    // the program itself has run out of file descriptors
    Other,            // anything else: the system's own words
};

// The line that follows "Erro: Porta Serial não acessível!": the port, the
// reason in Portuguese and what to do about it (for Gone, in the front
// end's words: LineAdvice; for NoDescriptors, all of it is the front end's,
// or the system's words without them). holders name the programs that hold the port,
// where known; systemText is shown for Other.
QString portFailureText(const QString &device, PortFailure reason, const QStringList &holders = {},
                        const QString &systemText = {});

// Why a local line that was open went away by itself: the words that go
// with BoardLine::lost().
QString lostPortText();

// The processes that have the device open, as "name (processo PID)", in the
// order of their ids. Only processes whose open files the system lets this
// user see are found (on Linux, from /proc); empty elsewhere.
QStringList processesHoldingDevice(const QString &device);
