// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/utf8console.h"

#include <windows.h>

// Both are 0 when there is no console (output to a file or a pipe): then
// nothing is set, and bytes pass through as they are.
Utf8Console::Utf8Console()
    : m_output(::GetConsoleOutputCP())
    , m_input(::GetConsoleCP())
{
    if (m_output != 0)
        ::SetConsoleOutputCP(CP_UTF8);
    if (m_input != 0)
        ::SetConsoleCP(CP_UTF8);
}

Utf8Console::~Utf8Console()
{
    if (m_output != 0)
        ::SetConsoleOutputCP(m_output);
    if (m_input != 0)
        ::SetConsoleCP(m_input);
}
