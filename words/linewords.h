// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/lineadvice.h"

#include <QString>

// What both front ends, the window and zunro-cli, tell the user to do about
// a line that did not open (LineAdvice): they say it in the same words, so
// that a user who knows one knows the other, and the words are kept here
// once. link/ and config/ only report what happened.
QString lineAdviceWords(const LineAdvice &advice);

// Installs lineAdviceWords() for every line of this process.
void installLineWords();
