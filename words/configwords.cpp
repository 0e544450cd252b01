// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/configwords.h"

#include "config/visibletext.h"

// Words a conversion error by its kind, quoting the offending text through visibleText(); an
// unhandled kind yields an empty string.
QString ConfigWords::conversion(const ConversionError &error)
{
    switch (error.kind()) {
    case ConversionError::Kind::InvalidInteger:
        return tr("\"%1\" is an invalid integer").arg(visibleText(error.text()));
    }
    return {};
}
