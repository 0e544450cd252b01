// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"
#include "app/frmprincipal.h"
#include "app/frmsobre.h"

// The program's three windows, created in this order at start-up and kept
// until the end: the main window, then the port chooser and the About
// window, both hidden.
struct ProgramWindows
{
    ProgramWindows()
    {
        frmPrincipal.setOtherWindows(&Form1, &frmSobre);
    }

    TfrmPrincipal frmPrincipal;
    TForm1 Form1{&frmPrincipal};
    TfrmSobre frmSobre{&frmPrincipal};
};
