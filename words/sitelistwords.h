// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitelist.h"

#include <QString>

// Why a line of a site list (the site book, a backup list) was refused, as
// both front ends say it, without the line's number: the list's own reason,
// or what a site's bound may be.
QString siteListErrorWords(const SiteListError &error);
