// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

// What the benchmark programs share: medians, the process's peak resident
// size, and the rows of the table that scripts/bench.sh prints.
namespace Bench {

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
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
