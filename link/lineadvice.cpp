// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/lineadvice.h"

namespace {

// Holds one program-wide function that words advice. Until one is installed, lineAdviceText()
// gives an empty string and withLineAdvice() returns the text alone, without a dangling separator.
LineAdviceWords &installedWords()
{
    static LineAdviceWords words;
    return words;
}

} // namespace

void installLineAdviceWords(LineAdviceWords words)
{
    installedWords() = std::move(words);
}

QString lineAdviceText(const LineAdvice &advice)
{
    const LineAdviceWords &words = installedWords();
    return words ? words(advice) : QString();
}

QString withLineAdvice(const QString &text, const QString &separator, const LineAdvice &advice)
{
    const QString words = lineAdviceText(advice);
    return words.isEmpty() ? text : text + separator + words;
}
