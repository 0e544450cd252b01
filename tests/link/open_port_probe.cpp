// SPDX-License-Identifier: GPL-3.0-or-later
// Opens one serial port as TLazSerial does and prints why it would not open.
// The tests run it as another user, since file modes do not stop root.
#include "link/lazserial.h"
#include "words/linewords.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zunro-open-port-probe DEVICE\n");
        return 2;
    }
    TLazSerial serial;
    serial.setDevice(QString::fromLocal8Bit(argv[1]));
    try {
        serial.open();
    } catch (const SerialPortError &error) {
        std::printf("%s\n", qPrintable(LineWords::portReason(error.fault())));
        return 1;
    }
    return 0;
}
