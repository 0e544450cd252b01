// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli as a sysop runs it, against simulated boards on pseudo-terminals
// that send their greeting a byte at a time, about as fast as a 9600-baud
// line does (one byte a millisecond):
//  - ler, from starting the process to the file written, against the time
//    the board takes to send its greeting up to the end of the dump, read by
//    a bare QSerialPort in this process;
//  - backup of 1, 10 and 50 boards, side by side; the target is 50 boards in
//    at most 1.5 times the time of one;
//  - alterar --todas -y on 1 and 50 sites of the book, each board read,
//    written and read back; the target is 50 sites in at most 2 times one;
//  - gravar (written and read back) through ser2net with kickolduser, raw,
//    over a link of 400 ± 100 ms each way that now and then holds a segment
//    for a retransmission (tests/support/slowlink), against the same on
//    plain loopback. No target: the figure shows what a site's link costs.
//   bench_cli [--short] ZUNRO_CLI [RUNS]
#include "bench/benchtable.h"
#include "config/configstring.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/slowlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSerialPort>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <memory>
#include <vector>

namespace {

BoardSimulator::Options pacedBoard()
{
    BoardSimulator::Options o;
    o.pieceSize = 1;
    o.pieceDelayMs = 1;
    return o;
}

// From opening the port to the greeting's last byte read.
double greetingMs(const BoardSimulator &board)
{
    QSerialPort port(board.portPath());
    QElapsedTimer t;
    t.start();
    if (!port.open(QIODevice::ReadWrite))
        return -1;
    QByteArray got;
    while (got.size() < board.greeting().size() && t.elapsed() < 5000) {
        port.waitForReadyRead(100);
        got += port.readAll();
    }
    if (got.size() < board.greeting().size()) {
        std::fprintf(stderr, "the board's greeting did not come: \"%s\"\n", printableBytes(got).constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

double runMs(const QString &program, const QStringList &args, int expectedCode,
             const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != expectedCode) {
        std::fprintf(stderr, "%s %s: exit %d\n%s\n", qPrintable(program), qPrintable(args.join(u' ')),
                     p.exitCode(), p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

// The boards alone: every greeting read at once by bare serial ports in this
// process, from opening the first port to the last greeting's last byte.
double greetingsAllMs(const std::vector<std::unique_ptr<BoardSimulator>> &sims)
{
    QElapsedTimer t;
    t.start();
    std::vector<std::unique_ptr<QSerialPort>> ports;
    QEventLoop loop;
    int pending = int(sims.size());
    for (const auto &sim : sims) {
        auto port = std::make_unique<QSerialPort>(sim->portPath());
        if (!port->open(QIODevice::ReadWrite)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sim->portPath()), qPrintable(port->errorString()));
            return -1;
        }
        QSerialPort *p = port.get();
        const qsizetype expected = sim->greeting().size();
        QObject::connect(p, &QSerialPort::readyRead, &loop, [p, expected, &pending, &loop] {
            if (p->bytesAvailable() >= expected && p->property("done").isNull()) {
                p->setProperty("done", true);
                if (--pending == 0)
                    loop.quit();
            }
        });
        ports.push_back(std::move(port));
    }
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = pending == 0 ? t.nsecsElapsed() / 1e6 : -1;
    if (pending > 0)
        std::fprintf(stderr, "%d of %zu boards did not greet in time\n", pending, sims.size());
    // A board greets again only once it has seen the port closed.
    ports.clear();
    for (const auto &sim : sims)
        sim->waitForToolClosed();
    return elapsed;
}

double backupMs(const QString &cli, int boards, int runs, const QTemporaryDir &dir, double *boardsAlone)
{
    std::vector<std::unique_ptr<BoardSimulator>> sims;
    QByteArray list;
    for (int i = 0; i < boards; ++i) {
        sims.push_back(std::make_unique<BoardSimulator>(pacedBoard()));
        list += "placa" + QByteArray::number(i) + ' ' + sims.back()->portPath().toUtf8() + '\n';
    }
    const QString listPath = dir.filePath(QStringLiteral("lista-%1.txt").arg(boards));
    QFile f(listPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size())
        return -1;
    f.close();
    QList<double> alone;
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        alone.append(greetingsAllMs(sims));
        const QString folder = dir.filePath(QStringLiteral("copias-%1-%2").arg(boards).arg(r));
        times.append(runMs(cli, {QStringLiteral("backup"), listPath, QStringLiteral("--pasta"), folder}, 0));
        for (const auto &sim : sims)
            sim->waitForToolClosed();
    }
    *boardsAlone = Bench::median(alone);
    if (!Bench::allMeasured(alone) || !Bench::allMeasured(times)) {
        std::fprintf(stderr, "backup of %d boards: a run failed\n", boards);
        return -1;
    }
    return Bench::median(times);
}

// alterar --todas -y over a book of `boards` sites, each run a new password
// so that every board is written.
double alterarMs(const QString &cli, int boards, int runs, const QTemporaryDir &dir)
{
    const QString home = dir.filePath(QStringLiteral("alterar-%1").arg(boards));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    // Whole lines, about as far apart as a 9600-baud line sends them: a
    // pseudo-terminal gives the program's writes no line time, so a line end
    // sent a byte at a time would still be on its way when the program closes
    // after writing, and would open the reading back as an empty line. On a
    // serial port the 32 bytes written take longer than the line end.
    BoardSimulator::Options options;
    options.pieceDelayMs = 25;
    options.keepsWrites = true;
    std::vector<std::unique_ptr<BoardSimulator>> sims;
    QByteArray book;
    for (int i = 0; i < boards; ++i) {
        sims.push_back(std::make_unique<BoardSimulator>(options));
        book += "placa" + QByteArray::number(i) + ' ' + sims.back()->portPath().toUtf8() + '\n';
    }
    if (!QDir().mkpath(home + QStringLiteral("/config/zunro-programmer")))
        return -1;
    QFile f(home + QStringLiteral("/config/zunro-programmer/repetidoras.txt"));
    if (!f.open(QIODevice::WriteOnly) || f.write(book) != book.size())
        return -1;
    f.close();
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        const QString senha = QStringLiteral("senha=%1").arg(2000 + r);
        times.append(runMs(cli, {QStringLiteral("alterar"), QStringLiteral("--todas"), senha, QStringLiteral("-y")}, 0, env));
        for (const auto &sim : sims)
            sim->waitForToolClosed();
    }
    if (!Bench::allMeasured(times)) {
        std::fprintf(stderr, "alterar on %d boards: a run failed\n", boards);
        return -1;
    }
    return Bench::median(times);
}

// gravar through ser2net (kickolduser, as sites run it), each run a new
// beep so that the board is written; through the slow link when given.
double gravarMs(const QString &cli, int runs, const QTemporaryDir &dir, std::optional<SlowLink::Profile> slow)
{
    BoardSimulator::Options options;
    options.keepsWrites = true;
    BoardSimulator board(options);
    Ser2netServer ser2net(Ser2netServer::Mode::Raw, board.portPath());
    ser2net.setKickOldUser(true);
    if (!board.isValid() || !ser2net.start()) {
        std::fprintf(stderr, "gravar: no board or no ser2net: %s\n", qPrintable(ser2net.errorString()));
        return -1;
    }
    std::unique_ptr<SlowLink> link;
    if (slow)
        link = std::make_unique<SlowLink>(ser2net.port(), *slow);
    const quint16 port = link ? link->port() : ser2net.port();
    const QString home = dir.filePath(slow ? QStringLiteral("gravar-slow") : QStringLiteral("gravar-loopback"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    if (!QDir().mkpath(home))
        return -1;
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        ConfigPlaca config = parseConfigString(board.dump());
        config.beep = 1 + (config.beep + 1) % 20;
        const QString file = home + QStringLiteral("/nova-%1.ro").arg(r);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(buildConfigString(config)) != TamanhoStringConfig)
            return -1;
        f.close();
        times.append(runMs(cli, {QStringLiteral("gravar"), QStringLiteral("socket://127.0.0.1:%1").arg(port), file}, 0, env));
        board.waitForToolClosed();
    }
    if (!Bench::allMeasured(times)) {
        std::fprintf(stderr, "gravar through ser2net: a run failed\n");
        return -1;
    }
    return Bench::median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::takeShortFlag(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_cli [--short] ZUNRO_CLI [RUNS]\n");
        return 2;
    }
    const QString cli = QString::fromLocal8Bit(argv[1]);
    const int runs = Bench::count(argc, argv, 2, 11, 1);
    QTemporaryDir dir;

    BoardSimulator board(pacedBoard());
    QList<double> greeting;
    QList<double> ler;
    QList<double> help;
    for (int r = 0; r < runs; ++r) {
        greeting.append(greetingMs(board));
        board.waitForToolClosed();
        const QString out = dir.filePath(QStringLiteral("lido-%1.ro").arg(r));
        ler.append(runMs(cli, {QStringLiteral("ler"), board.portPath(), QStringLiteral("-o"), out}, 0));
        board.waitForToolClosed();
        help.append(runMs(cli, {QStringLiteral("--help")}, 0));
    }
    if (!Bench::allMeasured(greeting) || !Bench::allMeasured(ler) || !Bench::allMeasured(help))
        return 1;
    const double lerMs = Bench::median(ler);
    const double greetingMedian = Bench::median(greeting);
    Bench::row(QStringLiteral("cli: ler, process start → file written (median of %1)").arg(runs),
               Bench::ms(lerMs), Bench::ms(greetingMedian) + QStringLiteral(" (board's greeting)"),
               Bench::ratio(lerMs / greetingMedian));
    Bench::row(QStringLiteral("cli: context: zunro-cli --help, process start → end"), Bench::ms(Bench::median(help)));

    const int backupRuns = Bench::shortRun() ? 1 : std::max(3, runs / 2);
    double oneAlone = 0;
    const double one = backupMs(cli, 1, backupRuns, dir, &oneAlone);
    if (one < 0)
        return 1;
    for (const int n : {1, 10, 50}) {
        double alone = oneAlone;
        const double t = n == 1 ? one : backupMs(cli, n, backupRuns, dir, &alone);
        if (t < 0)
            return 1;
        const bool last = n == 50;
        Bench::row(QStringLiteral("cli: backup of %1 board%2 on pseudo-terminals (median of %3)")
                       .arg(n)
                       .arg(n == 1 ? QString() : QStringLiteral("s"))
                       .arg(backupRuns),
                   Bench::ms(t), n == 1 ? QString() : Bench::ms(one), n == 1 ? QString() : Bench::ratio(t / one),
                   last ? QStringLiteral("≤ 1.50×") : QString(), last ? Bench::verdict(t <= 1.5 * one) : QString());
        Bench::row(QStringLiteral("cli: context: the %1 simulated board%2 alone, read at once by bare serial ports")
                       .arg(n)
                       .arg(n == 1 ? QString() : QStringLiteral("s")),
                   Bench::ms(alone), n == 1 ? QString() : Bench::ms(oneAlone),
                   n == 1 ? QString() : Bench::ratio(alone / oneAlone));
    }

    const double alterarOne = alterarMs(cli, 1, backupRuns, dir);
    const double alterarMany = alterarMs(cli, 50, backupRuns, dir);
    if (alterarOne < 0 || alterarMany < 0)
        return 1;
    Bench::row(QStringLiteral("cli: alterar --todas -y, 1 site (read, write, read back; median of %1)").arg(backupRuns),
               Bench::ms(alterarOne));
    Bench::row(QStringLiteral("cli: alterar --todas -y, 50 sites (median of %1)").arg(backupRuns),
               Bench::ms(alterarMany), Bench::ms(alterarOne), Bench::ratio(alterarMany / alterarOne),
               QStringLiteral("≤ 2.00×"), Bench::verdict(alterarMany <= 2 * alterarOne));

    const double gravarLoopback = gravarMs(cli, backupRuns, dir, std::nullopt);
    const double gravarSlow = gravarMs(cli, backupRuns, dir, SlowLink::Profile{});
    if (gravarLoopback < 0 || gravarSlow < 0)
        return 1;
    Bench::row(QStringLiteral("cli: gravar through ser2net (kickolduser) on plain loopback (median of %1)").arg(backupRuns),
               Bench::ms(gravarLoopback));
    Bench::row(QStringLiteral("cli: gravar through ser2net (kickolduser) over a 400 ± 100 ms lossy link (median of %1)")
                   .arg(backupRuns),
               Bench::ms(gravarSlow), Bench::ms(gravarLoopback), Bench::ratio(gravarSlow / gravarLoopback));
    return 0;
}
