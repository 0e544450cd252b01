// SPDX-License-Identifier: GPL-3.0-or-later
// The port chooser's entries: the name, then what the system knows of it.
#include "link/portlisting.h"

#include <QTest>

Q_DECLARE_METATYPE(PortDetails)

class TestPortListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entry_data();
    void entry();
    void unknownPortHasNoDetails();
};

void TestPortListing::entry_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<PortDetails>("details");
    QTest::addColumn<QString>("expected");

    const QString usb = QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("everything known")
        << usb << PortDetails{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")}
        << QStringLiteral("/dev/ttyUSB0 — FT232R USB UART (FTDI, A50285BI)");
    QTest::newRow("no serial number")
        << usb << PortDetails{QStringLiteral("USB Serial"), QStringLiteral("QinHeng Electronics"), QString()}
        << QStringLiteral("/dev/ttyUSB0 — USB Serial (QinHeng Electronics)");
    QTest::newRow("description only")
        << QStringLiteral("/dev/ttyACM0") << PortDetails{QStringLiteral("NORVEK"), QString(), QString()}
        << QStringLiteral("/dev/ttyACM0 — NORVEK");
    QTest::newRow("no description: the maker leads")
        << usb << PortDetails{QString(), QStringLiteral("Prolific"), QStringLiteral("123")}
        << QStringLiteral("/dev/ttyUSB0 — Prolific (123)");
    QTest::newRow("serial number only")
        << usb << PortDetails{QString(), QString(), QStringLiteral("A50285BI")}
        << QStringLiteral("/dev/ttyUSB0 — A50285BI");
    QTest::newRow("nothing known: the bare name") << QStringLiteral("/dev/ttyS0") << PortDetails{}
                                                   << QStringLiteral("/dev/ttyS0");
    QTest::newRow("Windows name") << QStringLiteral("COM3")
                                  << PortDetails{QStringLiteral("USB-SERIAL CH340"), QStringLiteral("wch.cn"), QString()}
                                  << QStringLiteral("COM3 — USB-SERIAL CH340 (wch.cn)");
}

void TestPortListing::entry()
{
    QFETCH(QString, device);
    QFETCH(PortDetails, details);
    QFETCH(QString, expected);
    QCOMPARE(portChooserEntry(device, details), expected);
}

void TestPortListing::unknownPortHasNoDetails()
{
    QCOMPARE(systemPortDetails(QStringLiteral("/dev/zunro-no-such-port")), PortDetails{});
}

QTEST_GUILESS_MAIN(TestPortListing)
#include "tst_portlisting.moc"
