// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli backup of boards on the network, as a process, against the same
// backup of one board in the same run:
//  - 50 simulated boards behind one real ser2net (Debian package ser2net) in
//    RFC 2217 mode, each greeting a byte a millisecond as a 9600-baud line
//    does; the target is at most 1.5 times the time of one board;
//  - 20 servers that take the connection and never set the line up, each
//    costing the opening's time limit; the target is at most 1.5 times the
//    time of one such server.
//   bench_network [--short] ZUNRO_CLI [RUNS]
#include "bench/benchtable.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/hostileserver.h"
#include "tests/support/ser2netserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

double backupMs(const QString &cli, const QStringList &addresses, int expectedCode, const QTemporaryDir &dir)
{
    static int lists = 0;
    QByteArray list;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        list += "placa" + QByteArray::number(i) + ' ' + addresses.at(i).toUtf8() + '\n';
    const QString listPath = dir.filePath(QStringLiteral("lista-%1.txt").arg(++lists));
    QFile f(listPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size())
        return -1;
    f.close();
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(cli, {QStringLiteral("backup"), listPath, QStringLiteral("--pasta"),
                  dir.filePath(QStringLiteral("copias-%1").arg(lists))});
    if (!p.waitForFinished(120000) || p.exitCode() != expectedCode) {
        std::fprintf(stderr, "backup of %lld: exit %d\n%s\n", qlonglong(addresses.size()), p.exitCode(),
                     p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

void ratioRow(const QString &figure, double many, double one)
{
    Bench::row(figure, Bench::ms(many), Bench::ms(one) + QStringLiteral(" (one)"), Bench::ratio(many / one),
               QStringLiteral("≤ 1.50×"), Bench::verdict(many <= 1.5 * one));
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::takeShortFlag(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_network [--short] ZUNRO_CLI [RUNS]\n");
        return 2;
    }
    const QString cli = QString::fromLocal8Bit(argv[1]);
    const int runs = Bench::count(argc, argv, 2, 3, 1);
    QTemporaryDir dir;

    BoardSimulator::Options paced;
    paced.pieceSize = 1;
    paced.pieceDelayMs = 1;
    std::vector<std::unique_ptr<BoardSimulator>> boards;
    QStringList devices;
    for (int i = 0; i < 50; ++i) {
        boards.push_back(std::make_unique<BoardSimulator>(paced));
        devices.append(boards.back()->portPath());
    }
    Ser2netServer server(Ser2netServer::Mode::Rfc2217, devices);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    QStringList all;
    for (qsizetype i = 0; i < devices.size(); ++i)
        all.append(server.address(i));
    const auto settle = [&] {
        for (const auto &b : boards)
            b->waitForToolClosed();
    };
    QList<double> one, fifty;
    for (int r = 0; r < runs; ++r) {
        one.append(backupMs(cli, all.mid(0, 1), 0, dir));
        settle();
        fifty.append(backupMs(cli, all, 0, dir));
        settle();
    }
    if (!Bench::allMeasured(one) || !Bench::allMeasured(fifty))
        return 1;
    ratioRow(QStringLiteral("network: backup of 50 boards behind one ser2net, RFC 2217 (median of %1)").arg(runs),
             Bench::median(fifty), Bench::median(one));

    HostileServer silent(HostileServer::Behaviour::Silent);
    QList<double> oneSilent, twentySilent;
    for (int r = 0; r < runs; ++r) {
        oneSilent.append(backupMs(cli, {silent.address()}, 3, dir));
        twentySilent.append(backupMs(cli, QStringList(20, silent.address()), 3, dir));
    }
    if (!Bench::allMeasured(oneSilent) || !Bench::allMeasured(twentySilent))
        return 1;
    ratioRow(QStringLiteral("network: backup of 20 servers that never set the line up (median of %1)").arg(runs),
             Bench::median(twentySilent), Bench::median(oneSilent));
    return 0;
}
