// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While it lives, the console shows what the program prints as UTF-8 and
// hands typed answers over as UTF-8, as everything here writes and reads
// them. A Windows console starts in the system's old code page (850 on a
// Brazilian Windows), which shows "ação" as "a├º├úo"; its code pages are set
// back at the end, for the commands that run after this one. Terminals of
// other systems take UTF-8 already.
class Utf8Console
{
public:
#ifdef _WIN32
    Utf8Console();
    ~Utf8Console();

private:
    unsigned m_output = 0;
    unsigned m_input = 0;
#endif
};
