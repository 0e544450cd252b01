// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linefault.h"

#include <QList>
#include <QString>

// Why a local serial port would not open, as far as the system tells: a
// LineFault of a local port (PermissionDenied, InUse, Gone, NoDescriptors,
// SystemError). holders name the programs that hold the port, where known;
// systemText is kept for SystemError.
LineFault portFailure(const QString &device, LineFault::Kind kind, const QList<PortHolder> &holders = {},
                      const QString &systemText = {});

// Why a local line that was open went away by itself: the fault that goes
// with BoardLine::lost().
LineFault lostPort(const QString &device);

// The processes that have the device open, in the order of their ids. Only
// processes whose open files the system lets this user see are found (on
// Linux, from /proc); empty elsewhere.
QList<PortHolder> processesHoldingDevice(const QString &device);
