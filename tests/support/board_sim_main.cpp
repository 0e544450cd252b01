// SPDX-License-Identifier: GPL-3.0-or-later
// A NORVEK board on a pseudo-terminal, for trying the program by hand: start it,
// give the printed port to the program, stop it with Ctrl-C.
#include "tests/support/boardsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

// Runs one simulated board from the command line until SIGINT or SIGTERM arrives. main() turns the
// arguments into BoardSimulator::Options, with parsePlacement() translating the --dump-line word
// and leaving its target untouched when it knows no such word. The board then serves the port on
// its own thread, while the main thread wakes at intervals to report new openings and bytes. The
// port path goes to stdout and those reports to stderr, so the two can be redirected apart.
bool parsePlacement(const QString &text, BoardSimulator::DumpPlacement *placement)
{
    using P = BoardSimulator::DumpPlacement;
    static const std::pair<const char *, P> names[] = {
        {"silent", P::Silent}, {"0", P::None}, {"2", P::SecondLine}, {"3", P::ThirdLine}, {"4", P::FourthLine}};
    for (const auto &[name, value] : names) {
        // An exact, case-sensitive match: "Silent" or "03" is turned down.
        if (text == QLatin1String(name)) {
            *placement = value;
            return true;
        }
    }
    return false;
}


} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zunro-board-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates a NORVEK repeater controller board on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
        QStringLiteral("The configuration dump to send (default: %1).")
            .arg(QString::fromLatin1(BoardSimulator::defaultDump())),
        QStringLiteral("text"));
    const QCommandLineOption lineOption(QStringLiteral("dump-line"),
        QStringLiteral("Send the dump as line 2, 3 or 4; 0 sends none, silent sends nothing at all (default: 3)."),
        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption delayOption(QStringLiteral("delay"),
        QStringLiteral("Wait this long after the port opens before greeting."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption pieceOption(QStringLiteral("piece"),
        QStringLiteral("Send the greeting in pieces of this many bytes."),
        QStringLiteral("bytes"), QStringLiteral("0"));
    const QCommandLineOption pieceDelayOption(QStringLiteral("piece-delay"),
        QStringLiteral("Wait this long between two pieces."), QStringLiteral("ms"),
        QStringLiteral("0"));
    const QCommandLineOption keepOption(QStringLiteral("keep-writes"),
        QStringLiteral("A configuration string written to the board becomes its dump."));
    parser.addOptions({dumpOption, lineOption, delayOption, pieceOption, pieceDelayOption, keepOption});
    // Prints the help or an unknown-option error and exits by itself, so what follows runs only
    // with options that parsed.
    parser.process(app);

    BoardSimulator::Options options;
    // Without --dump the default already in Options stays.
    if (parser.isSet(dumpOption))
        options.dump = parser.value(dumpOption).toUtf8();
    if (!parsePlacement(parser.value(lineOption), &options.placement)) {
        std::fprintf(stderr, "--dump-line takes silent, 0, 2, 3 or 4\n");
        return 2;
    }
    // toInt() gives 0 for text that is no number, which here means no delay and, for the piece
    // size, a greeting sent line by line.
    options.greetingDelayMs = parser.value(delayOption).toInt();
    options.pieceSize = parser.value(pieceOption).toInt();
    options.pieceDelayMs = parser.value(pieceDelayOption).toInt();
    options.keepsWrites = parser.isSet(keepOption);

    // Blocked before the board's thread starts, so that it inherits the mask
    // and only sigtimedwait() below ever sees Ctrl-C.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    BoardSimulator board(options);
    // Valid means that the board's thread is running; a failure here exits with 1, a bad
    // --dump-line with 2.
    if (!board.isValid()) {
        std::fprintf(stderr, "zunro-board-sim: %s\n", qPrintable(board.errorString()));
        return 1;
    }
    std::printf("%s\n", qPrintable(board.portPath()));
    // Into a pipe stdout is buffered in full, so without the flush a script would not see the path
    // while the board runs.
    std::fflush(stdout);

    int opens = 0;
    qsizetype shown = 0;
    const timespec tick{0, 200'000'000};
    // Both the pause and the exit test: a timeout after 200 ms returns -1 and makes one pass, a
    // stop signal returns its positive number and ends the loop.
    while (sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
        // Several openings within one tick give a single line with the latest count.
        if (board.openCount() != opens) {
            opens = board.openCount();
            std::fprintf(stderr, "port opened (%d)\n", opens);
        }
        const QByteArray received = board.received();
        // Prints only the new tail: with 5 bytes shown and 12 received, mid(5) yields the last 7.
        if (received.size() > shown) {
            std::fprintf(stderr, "received: %s\n", printableBytes(received.mid(shown)).constData());
            shown = received.size();
        }
    }
    return 0;
}
