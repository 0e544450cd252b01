// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// What the benchmark programs share: the short run, medians, the process's
// peak resident size, and the rows of the table that scripts/bench.sh prints.
namespace Bench {

// The short run that the test suite makes of every benchmark: small counts,
// the same paths and rows, and no target judged, as such counts and a
// machine busy with the rest of the suite say nothing about them.
inline bool &shortRun()
{
    static bool on = false;
    return on;
}

// Takes "--short" out of the arguments, so that each program reads the rest
// as before; call it before the application object sees them.
inline bool takeShortFlag(int &argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            shortRun() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return shortRun();
}

// The count given on the command line, else the full run's or the short
// run's.
inline int count(int argc, char **argv, int index, int full, int shortCount, int least = 1)
{
    if (argc > index)
        return std::max(least, std::atoi(argv[index]));
    return shortRun() ? shortCount : full;
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Whether every run gave a figure: the measuring functions give -1 for a
// run that failed, having said why on stderr.
inline bool allMeasured(const QList<double> &values)
{
    return std::none_of(values.cbegin(), values.cend(), [](double v) { return v < 0; });
}

inline double maximum(const QList<double> &values)
{
    return values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
}

// A field of /proc/self/status in kB (VmHWM: peak resident size, VmRSS: now).
inline long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

inline QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" ms");
}

inline QString us(double value)
{
    return QString::number(value, 'f', value < 100 ? 1 : 0) + QStringLiteral(" µs");
}

inline QString mb(double kb)
{
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

inline QString ratio(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("×");
}

inline QString verdict(bool met)
{
    if (shortRun())
        return QStringLiteral("not judged (short run)");
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

// One row of the table: | figure | measured | baseline | ratio | target | result |
inline void row(const QString &figure, const QString &measured, const QString &baseline = {},
                const QString &ratioText = {}, const QString &target = {}, const QString &result = {})
{
    // UTF-8 whatever the locale: the table has µ and × in it.
    const auto cell = [](const QString &s) { return (s.isEmpty() ? QStringLiteral("–") : s).toUtf8(); };
    std::printf("| %s | %s | %s | %s | %s | %s |\n", cell(figure).constData(), cell(measured).constData(),
                cell(baseline).constData(), cell(ratioText).constData(), cell(target).constData(),
                cell(result).constData());
    std::fflush(stdout);
}

} // namespace Bench
