// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/lineadvice.h"
#include "link/linefault.h"

#include <QCoreApplication>
#include <QString>

// What both front ends, the window and zunro-cli, say about a line: why it
// did not open or went away (LineFault), and what the user can do about it
// (LineAdvice). They say it in the same words, so that a user who knows one
// knows the other, and the words are kept here once. link/ and config/ only
// report what happened.
class LineWords
{
    Q_DECLARE_TR_FUNCTIONS(LineWords)

public:
    // What to do, as one or more sentences.
    static QString advice(const LineAdvice &advice);
    // Why, after "Porta PORT: " where a message names the port; with the
    // advice that goes with it, where there is one.
    static QString reason(const LineFault &fault);
    // "Porta PORT: " and the reason.
    static QString portReason(const LineFault &fault);
    // Why a text is no network address, and what one looks like.
    static QString addressProblem(const AddressProblem &problem);
    // The stage of a network opening, as "A etapa que ficou sem resposta
    // foi ..." ends.
    static QString stage(OpeningStage stage);

private:
    static QString socketReason(const LineFault &fault);
    static QString pinnedServerPlain(const QString &server);
};
