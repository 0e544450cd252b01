// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"

#include <QStringView>

#include <initializer_list>
#include <span>

class CommandRun;

// Errors in zunro-cli: a command that cannot go on throws CliError, which
// carries the exit status, the message and whether the usage hint follows
// (missingInUsage()). CommandRun::step() turns it, and config/'s and link/'s
// exceptions, into the message on standard error and the status, so that no
// exception crosses the event loop; a failure that comes by a signal ends
// the run with CommandRun::fail(). A check returns std::optional<QString>.

// What the shell offers for a command's arguments. The bash completion
// (packaging/zunro-cli.bash-completion) is written by hand from this
// table; a test holds the two together.
enum class Completion {
    Boards,       // ports and the site book's names
    Sites,        // the site book's names only
    Files,        // files
    Fields,       // campo= for each setting of the configuration
    Beeps,        // 0 to 20
    TlsAddresses, // socket+tls:// and rfc2217+tls://
};

struct OptionEntry
{
    const char *name; // long, without "--"
    char shortName;   // 0: none
    bool takesValue;
};

// One command of zunro-cli, all that the program knows of it in one row:
// how its command line is taken, what the help says of it, what runs it
// and what the shell completes for it. The manual page and the completion
// are checked against these rows by a test.
struct CommandEntry
{
    const char *name;
    int minArguments;
    int maxArguments; // -1: no limit
    std::initializer_list<OptionEntry> options;
    std::initializer_list<const char *> required; // value options that must be given
    // Marked for translation, and shown through the functions below.
    const char *synopsis; // its line in the program's help
    const char *summary;  // what it does, on the same line
    const char *help;     // "zunro-cli COMANDO --help"
    void (*run)(CommandRun *run, const Invocation &invocation);
    std::initializer_list<Completion> completion;
};

// A command's texts, in the program's language.
QString synopsisText(const CommandEntry &command);
QString summaryText(const CommandEntry &command);
QString helpText(const CommandEntry &command);

// Every command, in the order in which the help lists them.
std::span<const CommandEntry> commandTable();

// The command of that name, or nullptr.
const CommandEntry *findCommand(QStringView name);
// The same, or UsoInvalido for a name that no command has.
const CommandEntry &commandNamed(QStringView name);
