// SPDX-License-Identifier: GPL-3.0-or-later
// The port chooser's entries: the name, then what the system knows of it;
// and the stable names that links in a folder give the ports.
#include "link/portlisting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <unistd.h>

// Lets the struct be a test column, which Qt Test stores through the metatype system.
Q_DECLARE_METATYPE(PortDetails)

class TestPortListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entry_data();
    void entry();
    void unknownPortHasNoDetails();
    void stableNamesFromTheLinksOfAFolder();
};

void TestPortListing::entry_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<PortDetails>("details");
    QTest::addColumn<QString>("expected");

    const QString usb = QStringLiteral("/dev/ttyUSB0");
    // The full form: the device, a dash, the description, then maker and serial number in
    // parentheses. The rows below drop one part after another, and its separator must go with it.
    QTest::newRow("everything known")
        << usb << PortDetails{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")}
        << QStringLiteral("/dev/ttyUSB0 — FT232R USB UART (FTDI, A50285BI)");
    QTest::newRow("no serial number")
        << usb << PortDetails{QStringLiteral("USB Serial"), QStringLiteral("QinHeng Electronics"), QString()}
        << QStringLiteral("/dev/ttyUSB0 — USB Serial (QinHeng Electronics)");
    QTest::newRow("description only")
        << QStringLiteral("/dev/ttyACM0") << PortDetails{QStringLiteral("NORVEK"), QString(), QString()}
        << QStringLiteral("/dev/ttyACM0 — NORVEK");
    // The first known detail takes the place after the dash and is not repeated in the
    // parentheses, which here hold only the serial number.
    QTest::newRow("no description: the maker leads")
        << usb << PortDetails{QString(), QStringLiteral("Prolific"), QStringLiteral("123")}
        << QStringLiteral("/dev/ttyUSB0 — Prolific (123)");
    // With a single detail there is nothing left for the parentheses, so none are written.
    QTest::newRow("serial number only")
        << usb << PortDetails{QString(), QString(), QStringLiteral("A50285BI")}
        << QStringLiteral("/dev/ttyUSB0 — A50285BI");
    QTest::newRow("nothing known: the bare name") << QStringLiteral("/dev/ttyS0") << PortDetails{}
                                                   << QStringLiteral("/dev/ttyS0");
    QTest::newRow("Windows name") << QStringLiteral("COM3")
                                  << PortDetails{QStringLiteral("USB-SERIAL CH340"), QStringLiteral("wch.cn"), QString()}
                                  << QStringLiteral("COM3 — USB-SERIAL CH340 (wch.cn)");
    PortDetails byId{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")};
    // The system's own name goes between the device and the dash, in parentheses of its own; it
    // stays empty in the other rows, which show none.
    byId.kernelName = usb;
    QTest::newRow("a stable name, the system's own beside it")
        << QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0") << byId
        << QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 (/dev/ttyUSB0) — "
                          "FT232R USB UART (FTDI, A50285BI)");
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
    // A device the system does not list is no error: the details come back equal to default ones,
    // which portChooserEntry() shows as the bare name.
    QCOMPARE(systemPortDetails(QStringLiteral("/dev/zunro-no-such-port")), PortDetails{});
}

// As /dev/serial/by-id holds them: links named after the adapter, to the
// device. A pseudo-terminal stands for the adapter; a link to anything else
// names no port.
void TestPortListing::stableNamesFromTheLinksOfAFolder()
{
    int controller = -1, device = -1;
    // openpty() writes the device's path here without being told the size, so the buffer must be
    // large enough for any such path.
    char name[256] = {};
    QVERIFY(::openpty(&controller, &device, name, nullptr, nullptr) == 0);
    // Set only once both descriptors are open, it closes them on every way out, a failed check
    // included. Until then they keep the pseudo-terminal's path in existence for the link to lead
    // to.
    const auto closeBoth = qScopeGuard([&] {
        ::close(controller);
        ::close(device);
    });
    QTemporaryDir byId;
    QVERIFY(byId.isValid());
    const QString stable = byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    QVERIFY(QFile::link(QString::fromLocal8Bit(name), stable));
    // A link whose target exists but is not among the listed ports: it must neither name one of
    // them nor add an entry.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), byId.filePath(QStringLiteral("usb-Other-if00-port0"))));

    // The first port is the target of a link in the folder, the second of none.
    const QList<SystemPort> ports = withStableNames(
        {{QString::fromLocal8Bit(name), {}}, {QStringLiteral("/dev/zunro-no-such-port"), {}}}, byId.path());
    // The size is checked first because at() must not be called past the end of the list.
    QCOMPARE(ports.size(), 2);
    QCOMPARE(ports.at(0).stableName, stable);
    // The stable name is added beside the device name and does not replace it.
    QCOMPARE(ports.at(0).device, QString::fromLocal8Bit(name));
    QCOMPARE(ports.at(1).stableName, QString());
    // A folder that does not exist gives no names and no failure, as on a system where no adapter
    // has links.
    QCOMPARE(withStableNames(ports, QStringLiteral("/zunro-no-such-folder")).at(1).stableName, QString());
}

// Makes a core application without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPortListing)
#include "tst_portlisting.moc"
