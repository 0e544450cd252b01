// SPDX-License-Identifier: GPL-3.0-or-later
// Network addresses as TLazSerial takes them in place of a device name.
#include "link/networkaddress.h"
#include "words/linewords.h"

#include <QTest>

namespace {

// Why the text is no address, as the front ends say it; empty when it is one.
QString problemWords(const QString &text)
{
    // The two steps are kept apart: networkAddressProblem() only finds the problem, and LineWords
    // turns it into the text a user reads. Going through both lets the malformed rows check the
    // finding and its wording at once.
    const std::optional<AddressProblem> problem = networkAddressProblem(text);
    return problem ? LineWords::addressProblem(*problem) : QString();
}

} // namespace

using Mode = NetworkAddress::Mode;

// Qt Test pairs each test with the slot of the same name plus "_data" and runs it once for every
// row there, so a test and its table must be renamed together. A well-formed text goes through all
// three of the parser, the problem finder and portKind(), which must agree on it.
class TestNetworkAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wellFormed_data();
    void wellFormed();
    void malformed_data();
    void malformed();
    void kindOfName_data();
    void kindOfName();
};

void TestNetworkAddress::wellFormed_data()
{
    // QFETCH looks columns up by these names and needs the same types, and each row streams its
    // values in this order. A plain literal in a row becomes a QString.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("server");

    QTest::newRow("raw, name") << "socket://repetidora.exemplo:2000" << Mode::Raw << false << "repetidora.exemplo"
                               << 2000 << "repetidora.exemplo:2000";
    QTest::newRow("rfc2217, name") << "rfc2217://repetidora.exemplo:2217" << Mode::Rfc2217 << false
                                   << "repetidora.exemplo" << 2217 << "repetidora.exemplo:2217";
    QTest::newRow("IPv4") << "socket://192.168.0.10:4001" << Mode::Raw << false << "192.168.0.10" << 4001
                          << "192.168.0.10:4001";
    // The brackets only keep the address's colons apart from the port's. The host loses them,
    // "[::1]" giving "::1", and server() puts them back, giving "[::1]:2217".
    QTest::newRow("IPv6 in brackets") << "rfc2217://[::1]:2217" << Mode::Rfc2217 << false << "::1" << 2217
                                      << "[::1]:2217";
    QTest::newRow("IPv6, full") << "socket://[2001:db8::42]:7000" << Mode::Raw << false << "2001:db8::42" << 7000
                                << "[2001:db8::42]:7000";
    // Port 1 here and 65535 below are the two ends of the accepted range; 0 and 65536 are refused
    // in malformed_data().
    QTest::newRow("single label") << "socket://localhost:1" << Mode::Raw << false << "localhost" << 1
                                  << "localhost:1";
    QTest::newRow("highest port") << "socket://h:65535" << Mode::Raw << false << "h" << 65535 << "h:65535";
    // The scheme is matched in any case, but the host keeps the capitals it was typed with, in
    // server() too.
    QTest::newRow("scheme in capitals") << "RFC2217://Serra-Azul.local:2217" << Mode::Rfc2217 << false
                                        << "Serra-Azul.local" << 2217 << "Serra-Azul.local:2217";
    // Blanks and line ends around the text are dropped before it is split; a blank inside the host
    // is an error, as malformed_data() shows.
    QTest::newRow("blanks around") << "  socket://pico:2000 \n" << Mode::Raw << false << "pico" << 2000
                                   << "pico:2000";
    // One dot at the end is kept as part of the name, while an empty label in the middle, as in
    // "serra..azul", is refused.
    QTest::newRow("trailing dot in name") << "socket://pico.exemplo.:2000" << Mode::Raw << false
                                          << "pico.exemplo." << 2000 << "pico.exemplo.:2000";
    // "+tls" sets only the tls flag: the mode is still that of the scheme before it, and server()
    // shows no trace of either.
    QTest::newRow("rfc2217 in TLS") << "rfc2217+tls://serra.exemplo:2217" << Mode::Rfc2217 << true
                                    << "serra.exemplo" << 2217 << "serra.exemplo:2217";
    QTest::newRow("raw in TLS, IPv6") << "socket+tls://[::1]:3000" << Mode::Raw << true << "::1" << 3000
                                      << "[::1]:3000";
    QTest::newRow("TLS in capitals") << "Socket+TLS://pico:2000" << Mode::Raw << true << "pico" << 2000
                                     << "pico:2000";
}

void TestNetworkAddress::wellFormed()
{
    QFETCH(QString, text);
    QFETCH(Mode, mode);
    QFETCH(bool, tls);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, server);

    const std::optional<NetworkAddress> address = parseNetworkAddress(text);
    // This check must come before the comparisons: when it fails it leaves the function, so the
    // empty optional is never dereferenced below. The problem's own words then tell why the row
    // was refused.
    QVERIFY2(address, qPrintable(problemWords(text)));
    // The parser and the problem finder must agree: an address on one side means no problem on the
    // other.
    QVERIFY(!networkAddressProblem(text));
    QCOMPARE(address->mode, mode);
    QCOMPARE(address->tls, tls);
    QCOMPARE(address->host, host);
    QCOMPARE(int(address->port), port);
    QCOMPARE(address->server(), server);
    // The kind is asked of the raw text, so the rows with capitals and with blanks around them
    // must be recognised untrimmed here as well.
    QCOMPARE(portKind(text), PortKind::Network);
}

void TestNetworkAddress::malformed_data()
{
    QTest::addColumn<QString>("text");
    // Only the part that tells one problem from another; malformed() checks the fixed beginning
    // and end for all rows.
    QTest::addColumn<QString>("reason"); // a part of the message

    QTest::newRow("unknown scheme") << "tcp://pico:2000" << "esquema \"tcp\" desconhecido";
    QTest::newRow("telnet scheme") << "telnet://pico:23" << "esquema \"telnet\" desconhecido";
    QTest::newRow("no port") << "socket://pico" << "falta a porta";
    QTest::newRow("empty port") << "socket://pico:" << "falta a porta";
    QTest::newRow("no host") << "rfc2217://:2217" << "falta o host";
    QTest::newRow("nothing after scheme") << "socket://" << "falta a porta";
    QTest::newRow("port 0") << "socket://pico:0" << "não é um número de 1 a 65535";
    QTest::newRow("port 65536") << "socket://pico:65536" << "não é um número de 1 a 65535";
    // Only digits make a port: a conversion that takes signs would read "+80" as 80 and let it
    // through.
    QTest::newRow("port with sign") << "socket://pico:+80" << "não é um número de 1 a 65535";
    QTest::newRow("port not a number") << "socket://pico:http" << "não é um número de 1 a 65535";
    // Nothing is split off after the port, so "2000/x" is judged whole and is no number; the same
    // goes for options after a "?".
    QTest::newRow("path after port") << "socket://pico:2000/x" << "não é um número de 1 a 65535";
    QTest::newRow("options after port") << "rfc2217://pico:2217?logging=debug" << "não é um número de 1 a 65535";
    // "::1:2000" is itself a valid IPv6 address, so without brackets nobody can tell where the
    // port begins.
    QTest::newRow("IPv6 without brackets") << "socket://::1:2000" << "entre colchetes";
    QTest::newRow("IPv6 bracket not closed") << "socket://[::1:2000" << "falta o \"]\"";
    QTest::newRow("IPv6 without port") << "socket://[::1]" << "falta a porta";
    QTest::newRow("IPv4 in brackets") << "socket://[10.0.0.1]:2000" << "não é um endereço IPv6";
    QTest::newRow("empty brackets") << "socket://[]:2000" << "não é um endereço IPv6";
    QTest::newRow("IPv4 out of range") << "socket://300.1.1.1:2000" << "não é um endereço IPv4";
    QTest::newRow("IPv4 short") << "socket://10.1:2000" << "não é um endereço IPv4";
    QTest::newRow("blank in host") << "socket://serra azul:2000" << "não é um nome de host";
    QTest::newRow("underscore in host") << "socket://serra_azul:2000" << "não é um nome de host";
    QTest::newRow("label starts with hyphen") << "socket://-serra:2000" << "não é um nome de host";
    QTest::newRow("empty label") << "socket://serra..azul:2000" << "não é um nome de host";
    // There is no user part in these addresses: "sysop@serra" is taken whole as the host, and "@"
    // does not belong in one.
    QTest::newRow("user in address") << "socket://sysop@serra:2000" << "não é um nome de host";
    QTest::newRow("accented host") << "socket://serração:2000" << "não é um nome de host";
    QTest::newRow("one slash") << "socket:/pico:2000" << "falta o esquema";
    QTest::newRow("TLS alone") << "tls://pico:2000" << "esquema \"tls\" desconhecido";
    // "+tls" counts once and only after a known scheme. Otherwise everything before "://" is
    // quoted back as the unknown scheme, as in "tls+socket" here and "socket+tls+tls" below.
    QTest::newRow("TLS first") << "tls+socket://pico:2000" << "esquema \"tls+socket\" desconhecido";
    QTest::newRow("TLS twice") << "socket+tls+tls://pico:2000" << "esquema \"socket+tls+tls\" desconhecido";
    QTest::newRow("TLS without its plus") << "sockettls://pico:2000" << "esquema \"sockettls\" desconhecido";
}

void TestNetworkAddress::malformed()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    QVERIFY(!parseNetworkAddress(text));
    const QString why = problemWords(text);
    QVERIFY2(why.startsWith(QStringLiteral("endereço de rede malformado: ")), qPrintable(why));
    QVERIFY2(why.contains(reason), qPrintable(why));
    // The advice begins with the full stop that closes the reason, so the reasons themselves must
    // come without one.
    QVERIFY2(why.endsWith(QStringLiteral(". Use socket://HOST:PORTA ou rfc2217://HOST:PORTA "
                                         "(com TLS: socket+tls:// ou rfc2217+tls://).")),
             qPrintable(why));
}

void TestNetworkAddress::kindOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PortKind>("kind");

    QTest::newRow("USB adapter") << "/dev/ttyUSB0" << PortKind::Serial;
    QTest::newRow("pseudo-terminal") << "/dev/pts/7" << PortKind::Serial;
    QTest::newRow("Windows port") << "COM3" << PortKind::Serial;
    QTest::newRow("Windows port, lower case") << "com12" << PortKind::Serial;
    QTest::newRow("raw") << "socket://127.0.0.1:4001" << PortKind::Network;
    QTest::newRow("raw, capitals") << "SOCKET://127.0.0.1:4001" << PortKind::Network;
    QTest::newRow("RFC 2217, mixed case") << "Rfc2217://pico:2217" << PortKind::Network;
    QTest::newRow("raw in TLS") << "socket+tls://127.0.0.1:4001" << PortKind::Network;
    QTest::newRow("RFC 2217 in TLS") << "rfc2217+tls://pico:2217" << PortKind::Network;
    QTest::newRow("malformed address") << "socket://" << PortKind::Network;
    QTest::newRow("unknown scheme") << "ftp://x:1" << PortKind::Network;
    QTest::newRow("file") << "serra.ro" << PortKind::None;
    QTest::newRow("file in a folder named dev") << "devices/dev.ro" << PortKind::None;
    // The whole name must be COM and a number; a longer name that merely starts so is no port.
    QTest::newRow("COM-like file") << "COM3.ro" << PortKind::None;
    // Holding "://" is not enough: what stands before it must look like a scheme, and "./a" does
    // not, while "ftp" does.
    QTest::newRow("relative path holding ://") << "./a://b.ro" << PortKind::None;
}

void TestNetworkAddress::kindOfName()
{
    QFETCH(QString, name);
    // QTEST compares with the current row's "kind" column by itself, which is why that column has
    // no QFETCH.
    QTEST(portKind(name), "kind");
}

// No application object is made, so these tests can't come to depend on an event loop.
QTEST_APPLESS_MAIN(TestNetworkAddress)
#include "tst_networkaddress.moc"
