// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QGuiApplication>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

// Hands every accessibility event to handler, as the platform's bridge to a
// screen reader gets them: Qt sends none until a screen reader listens,
// which the platform, not the program, tells it. False where the platform
// has no accessibility at all.
inline bool listenAsAScreenReader(QAccessible::UpdateHandler handler)
{
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform)
        return false;
    QAccessible::installUpdateHandler(handler);
    platform->setActive(true);
    return QAccessible::isActive();
}

inline void stopListening()
{
    QAccessible::installUpdateHandler(nullptr);
    if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(false);
}
