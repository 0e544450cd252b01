// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configstring.h"
#include "link/linefault.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

// What ended a board session, with its facts (BoardSession::failed()), as
// QModbusDevice::error() reports a device's. The front ends word it
// (words/).
struct BoardFault
{
    enum class Kind {
        None,
        NotOpened,        // the line did not open (line)
        OpeningTimedOut,  // a stage of a network opening stayed silent (seconds, stage, line: where it stalled)
        NoDump,           // no dump before the deadline (note)
        Lost,             // the line went away (line: why, when known; note)
        LostWhileWriting, // the line went away while written bytes were leaving (line)
        WriteStuck,       // written bytes did not leave in time (stuck, total, seconds)
        DumpRefused,      // the dump's line is no configuration (conversion)
        PortNotOpen,      // a write found the port closed
    };

    // What the board or its server did, as far as it helps to understand
    // a dump that never came.
    enum class Note {
        None,
        MisplacedDump, // the configuration came, but as another line (dumpLine)
        Heard,         // what came, and it held no configuration (heard)
        ServerSilent,  // nothing at all came from a raw TCP server
        BoardSilent,   // the server answered, but nothing came from the board
    };

    Kind kind = Kind::None;
    QString port{}; // as the user wrote it
    LineFault line{};
    int seconds = 0;
    OpeningStage stage = OpeningStage::Tcp;
    Note note = Note::None;
    int dumpLine = 0;
    QByteArray heard{};
    qint64 stuck = 0; // bytes still waiting to leave
    qint64 total = 0; // bytes written
    std::optional<ConversionError> conversion{};
};

Q_DECLARE_METATYPE(BoardFault)
