// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Root opens and writes whatever the file modes say, through two
// capabilities. Taking them out of the process's effective set makes it meet
// the modes as any user does, so that the cases of unreadable files and
// unwritable folders run for root too. Call it from the test class's static
// initMain(): each thread holds its own set, and a new thread takes its
// creator's. Nothing happens where the process lacks them anyway.
inline void obeyFileModes()
{
#ifdef __linux__
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    ::syscall(SYS_capset, &header, data);
#endif
}
