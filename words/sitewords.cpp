// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/sitewords.h"

namespace {

// Keeps one source text per site state, which state() translates for display and stateKey()
// returns as it is; rewording a source therefore changes the key too.
const char *stateSource(SiteState state)
{
    switch (state) {
    case SiteState::Equal:
        return QT_TRANSLATE_NOOP("SiteWords", "igual à última gravação");
    case SiteState::Changed:
        return QT_TRANSLATE_NOOP("SiteWords", "mudou desde a última gravação");
    case SiteState::NoWrite:
        return QT_TRANSLATE_NOOP("SiteWords", "sem gravação registrada");
    case SiteState::NoRead:
        // Shares the return below with values outside the enum.
        break;
    }
    return QT_TRANSLATE_NOOP("SiteWords", "sem leitura");
}

} // namespace

QString SiteWords::state(SiteState state)
{
    return tr(stateSource(state));
}

QString SiteWords::stateKey(SiteState state)
{
    return QString::fromUtf8(stateSource(state));
}
