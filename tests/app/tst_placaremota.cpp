// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with a board behind a real ser2net, raw and RFC 2217: the
// window does not know it is not a local port. And the dialog that asks for
// the address, with the addresses kept for next time.
#include "config/configstring.h"
#include "app/networkaddressdialog.h"
#include "app/recentaddresses.h"
#include "app/logview.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/connectionstate.h"
#include "tests/app/windowfixture.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/hostileserver.h"
#include "tests/support/ownhome.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/socatbridge.h"
#include "tests/support/testdata.h"

#include <QComboBox>
#include <QFile>
#include <QStandardPaths>
#include <QLineEdit>
#include <QMenu>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using Mode = Ser2netServer::Mode;
Q_DECLARE_METATYPE(Ser2netServer::Mode)

namespace {

const QString kPortError = QStringLiteral("Erro: Porta Serial não acessível!");
const QString kSent = QStringLiteral("Configuração enviada com sucesso para a placa controladora!");
// A dump whose every field differs from the defaults, so that taking it shows.
const QByteArray kBoardDump = buildConfigString(boardExample());

// A board that dumps kBoardDump, behind a real ser2net that may send a
// banner ahead of it.
struct RemoteBoard
{
    explicit RemoteBoard(Mode mode, const QByteArray &banner = {})
        : board(withDump(kBoardDump))
        , server(mode, board.portPath())
    {
        server.setBanner(banner);
    }

    bool start()
    {
        if (!board.isValid())
            failure = board.errorString();
        else if (!server.start())
            failure = server.errorString();
        return failure.isEmpty();
    }

    static BoardSimulator::Options withDump(const QByteArray &dump)
    {
        BoardSimulator::Options options;
        options.dump = dump;
        return options;
    }

    BoardSimulator board;
    Ser2netServer server;
    QString failure;
};

} // namespace


class TestPlacaRemota : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowWorksThroughSer2net_data();
    void windowWorksThroughSer2net();
    void bannerAheadOfTheDumpIsSkipped_data();
    void bannerAheadOfTheDumpIsSkipped();
    void verifyThroughSocat();
    void unreachableAddressLeavesTheWindowIdle_data();
    void unreachableAddressLeavesTheWindowIdle();
    void dialogConnectsAndKeepsTheAddress();
    void disconnectGivesUpAnOpening();
    void dialogRefusesAMalformedAddressAndStays();
    void recentAddressesKeepTheNewestTen();

private:
    Estado estado();
    template <typename T = QWidget>
    T *find(const char *name) { return f->find<T>(name); }
    QAction *action(const char *name) { return f->frm().findChild<QAction *>(QString::fromLatin1(name)); }

    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_listing;
};

void TestPlacaRemota::initTestCase()
{
    useOwnTestHome();
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/setup.sh installs it (Debian package ser2net)");
}

void TestPlacaRemota::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    f = std::make_unique<WindowFixture>();
    f->frm().setPortListing([this] { return m_listing; });
    // The window keeps its addresses in the test's own folder (test mode),
    // emptied for each test.
    QFile::remove(RecentAddresses::defaultFile());
    // Ticks are run by hand.
    f->frm().setTickIntervalForTests(24 * 3600 * 1000);
    f->frm().show();
}

void TestPlacaRemota::cleanup()
{
    f.reset();
    m_dir.reset();
}

Estado TestPlacaRemota::estado()
{
    return estadoDa(f->frm());
}

void TestPlacaRemota::windowWorksThroughSer2net_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("raw") << Mode::Raw;
    QTest::newRow("rfc2217") << Mode::Rfc2217;
}

// "1. Conectar" with an address as the only port: the dump is taken, "6.
// Gravar..." puts exactly the 32 bytes at the board, "tocar" the beep, and
// the server going away returns the window to Idle.
void TestPlacaRemota::windowWorksThroughSer2net()
{
    QFETCH(Mode, mode);
    RemoteBoard remote(mode);
    QVERIFY2(remote.start(), qPrintable(remote.failure));
    m_listing = remote.server.address();
    BoardSimulator &board = remote.board;
    Ser2netServer &server = remote.server;

    ModalCatcher catcher;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    // The wait shows while the line is being set up, and the port opens
    // from the event loop.
    QCOMPARE(estado(), kOpening);
    QTRY_COMPARE(estado(), kWaiting);
    QCOMPARE(catcher.texts(), QStringList());
    QCOMPARE(f->frm().lazSerial1().device(), server.address());
    auto *log = find<LogView>("Memo1");
    QTRY_VERIFY(log->toPlainText().contains(QString::fromLatin1(kBoardDump)));
    f->frm().connection().tick();
    QCOMPARE(estado(), kConnected);
    QCOMPARE(find<QLineEdit>("edtIndicativo")->text(), QStringLiteral("PY2ABC"));
    QCOMPARE(f->frm().MontarStringConfig(), kBoardDump);

    ConfigPlaca edited = boardExample();
    edited.beep = 12;
    QVERIFY(edited != boardExample());
    find<QComboBox>("beep")->setCurrentIndex(edited.beep);
    const QByteArray expected = buildConfigString(edited);
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(32));
    QCOMPARE(board.received(), expected);
    // Told once the server has acknowledged the bytes and the board's line
    // has had their time, a moment after they arrive.
    QTRY_COMPARE(catcher.texts(), QStringList{kSent});

    board.clearReceived();
    QTest::mouseClick(find("Button2"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(11));
    QTest::qWait(50);
    QCOMPARE(board.received(), QByteArray("tocarbeep12"));

    // The server stops: a lost board.
    server.stop();
    QTRY_COMPARE(estado(), kIdle);
    QVERIFY(log->toPlainText().contains(QString::fromLatin1(kBoardDump))); // the log stays
    QTRY_COMPARE(catcher.texts(), (QStringList{kSent, QStringLiteral("A conexão com a placa foi perdida (porta ")
                                                          + server.address()
                                                          + QStringLiteral(").\no servidor encerrou a conexão.")}));
}

void TestPlacaRemota::bannerAheadOfTheDumpIsSkipped_data()
{
    windowWorksThroughSer2net_data();
}

// Debian's banner and a line naming the site come ahead of the board's
// greeting, the site's line longer than a configuration string: the window
// takes the board's dump after them, never the banner, and writes back what
// it took.
void TestPlacaRemota::bannerAheadOfTheDumpIsSkipped()
{
    QFETCH(Mode, mode);
    RemoteBoard remote(mode, Ser2netServer::debianBanner().chopped(4)
                                 + "Repetidora PY2ABC - Serra do Mar - 145.310 MHz\\r\\n");
    QVERIFY2(remote.start(), qPrintable(remote.failure));
    m_listing = remote.server.address();

    ModalCatcher catcher;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(estado(), kWaiting);
    auto *log = find<LogView>("Memo1");
    QTRY_VERIFY(log->toPlainText().contains(QString::fromLatin1(kBoardDump)));
    QVERIFY2(log->toPlainText().contains(QStringLiteral("Serra do Mar")), qPrintable(log->toPlainText()));
    QTRY_VERIFY(f->frm().boardSession().state() == BoardSession::State::Connected);
    f->frm().connection().tick();
    QCOMPARE(estado(), kConnected);
    QCOMPARE(catcher.texts(), QStringList());
    QCOMPARE(f->frm().MontarStringConfig(), kBoardDump);

    remote.board.clearReceived();
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QVERIFY(remote.board.waitForReceived(32));
    QCOMPARE(remote.board.received(), kBoardDump);
    QTRY_COMPARE(catcher.texts(), QStringList{kSent});
}

// socat keeps the device for half a second after its client leaves, so the
// board does not greet "Conferir a placa"'s quick reopening: the window opens
// once more and reads the board all the same.
void TestPlacaRemota::verifyThroughSocat()
{
    BoardSimulator::Options options;
    options.dump = kBoardDump;
    options.keepsWrites = true;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    SocatBridge socat(board.portPath());
    QVERIFY2(socat.start(), qPrintable(socat.errorString()));
    m_listing = socat.address();

    ModalCatcher catcher;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTRY_VERIFY(f->frm().boardSession().state() == BoardSession::State::Connected);
    f->frm().connection().tick();
    QCOMPARE(estado(), kConnected);
    find<QComboBox>("beep")->setCurrentIndex(12);
    const QByteArray written = f->frm().MontarStringConfig();
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QTRY_COMPARE(catcher.texts(), QStringList{kSent});

    action("actionVerifyBoard")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(f->frm().boardSession().state() == BoardSession::State::Connected,
                             int((BoardSession::SilenceBeforeRetry + BoardSession::RetryPause).count()) + 10000);
    // The board saw the connection's opening and the one more; the quick
    // reopening came while socat still held the device.
    QCOMPARE(board.openCount(), 2);
    f->frm().connection().tick();
    QCOMPARE(catcher.texts(), (QStringList{kSent, QStringLiteral("A placa tem a mesma configuração da janela.")}));
    QCOMPARE(board.dump(), written);
    QVERIFY(find<LogView>("Memo1")->toPlainText().contains(QStringLiteral("abrindo de novo")));
}

void TestPlacaRemota::unreachableAddressLeavesTheWindowIdle_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");
    const QString refused = QStringLiteral("rfc2217://127.0.0.1:%1").arg(freeLoopbackPort());
    QTest::newRow("refused") << refused << QStringLiteral("conexão recusada");
    QTest::newRow("malformed") << QStringLiteral("socket://127.0.0.1") << QStringLiteral("endereço de rede malformado");
}

void TestPlacaRemota::unreachableAddressLeavesTheWindowIdle()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    m_listing = address;
    ModalCatcher catcher;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.texts().size(), 1);
    const QStringList lines = catcher.texts().first().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), kPortError);
    if (lines.size() > 1) // the reason, where the window shows it
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Porta ") + address + QStringLiteral(": ") + reason),
                 qPrintable(lines.at(1)));
    QCOMPARE(estado(), kIdle);
}

void TestPlacaRemota::dialogConnectsAndKeepsTheAddress()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    Ser2netServer server(Mode::Rfc2217, board.portPath());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    RecentAddresses recent;
    recent.add(QStringLiteral("socket://antiga.exemplo:2000"));

    QStringList offered;
    QString placeholder;
    bool cancel = false;
    ModalCatcher catcher([&](QWidget *modal) {
        auto *dialog = qobject_cast<NetworkAddressDialog *>(modal);
        if (!dialog) {
            ModalCatcher::answer(modal);
            return;
        }
        offered.clear();
        for (int i = 0; i < dialog->enderecos()->count(); ++i)
            offered << dialog->enderecos()->itemText(i);
        placeholder = dialog->enderecos()->lineEdit()->placeholderText();
        if (cancel) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
            return;
        }
        QVERIFY(dialog->enderecos()->currentText().isEmpty());
        QTest::keyClicks(dialog->enderecos(), QStringLiteral(" ") + server.address());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    });

    press(f->frm(), "actionConnectNetwork");
    QCOMPARE(catcher.windows(), QStringList{QStringLiteral("NetworkAddressDialog")});
    QCOMPARE(offered, QStringList{QStringLiteral("socket://antiga.exemplo:2000")});
    QVERIFY(placeholder.contains(QStringLiteral("rfc2217://repetidora.exemplo:2217")));
    QTRY_COMPARE(estado(), kWaiting);
    QCOMPARE(f->frm().lazSerial1().device(), server.address());
    QVERIFY(board.waitForOpenCount(1));
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().contains(QString::fromLatin1(board.greeting().left(6))));
    QCOMPARE(recent.list(), (QStringList{server.address(), QStringLiteral("socket://antiga.exemplo:2000")}));

    // Not while a board is connected or awaited, as "1. Conectar".
    press(f->frm(), "actionConnectNetwork");
    QCOMPARE(catcher.windows().size(), 1);

    // Offered first next time; cancelling opens nothing.
    server.stop();
    QTRY_COMPARE(estado(), kIdle);
    cancel = true;
    press(f->frm(), "actionConnectNetwork");
    QCOMPARE(offered, (QStringList{server.address(), QStringLiteral("socket://antiga.exemplo:2000")}));
    QVERIFY(!f->frm().lazSerial1().isActive());
    QCOMPARE(board.openCount(), 1);
}

// A server that takes the connection and never sets the line up: the window
// takes input meanwhile, and "Desconectar" gives the opening up at once,
// with nothing told then or later.
void TestPlacaRemota::disconnectGivesUpAnOpening()
{
    HostileServer silent(HostileServer::Behaviour::Silent);
    QVERIFY2(silent.isValid(), qPrintable(silent.errorString()));
    m_listing = silent.address();
    ModalCatcher catcher;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(silent.connections(), 1);
    QCOMPARE(estado(), kOpening);
    QCOMPARE(f->frm().boardSession().state(), BoardSession::State::Opening);

    // The menu answers while the line is being set up.
    QVERIFY(action("actionDisconnect")->isEnabled());
    action("actionDisconnect")->trigger();
    QCOMPARE(estado(), kIdle);
    QCOMPARE(f->frm().boardSession().state(), BoardSession::State::Closed);
    QTest::qWait(int(BoardSession::OpenTimeout.count()) + 500);
    QCOMPARE(catcher.count(), 0);
    QCOMPARE(estado(), kIdle);
}

void TestPlacaRemota::dialogRefusesAMalformedAddressAndStays()
{
    int shown = 0;
    bool stillOpenAfterRefusal = false;
    ModalCatcher catcher([&](QWidget *modal) {
        auto *dialog = qobject_cast<NetworkAddressDialog *>(modal);
        if (!dialog) {
            ModalCatcher::answer(modal);
            return;
        }
        auto *connectButton = dialog->findChild<QPushButton *>(QStringLiteral("Button1"));
        if (++shown == 1) {
            QVERIFY(!connectButton->isEnabled()); // nothing typed yet
            QTest::keyClicks(dialog->enderecos(), QStringLiteral("rfc2217://repetidora.exemplo"));
            QVERIFY(connectButton->isEnabled());
            QTest::mouseClick(connectButton, Qt::LeftButton);
            stillOpenAfterRefusal = dialog->isVisible();
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        }
    });
    // Through the menu, as the user goes.
    auto *menu = find<QMenu>("menuBoard");
    QCOMPARE(menu->title(), QStringLiteral("&Placa"));
    QAction *item = f->frm().findChild<QAction *>(QStringLiteral("actionConnectNetwork"));
    QVERIFY(item && menu->actions().contains(item));
    QCOMPARE(item->text(), QStringLiteral("&Conectar pela rede..."));
    item->trigger();
    QCOMPARE(shown, 2);
    QVERIFY(stillOpenAfterRefusal);
    QCOMPARE(catcher.texts(),
             QStringList{QStringLiteral("Endereço de rede malformado: falta a porta. "
                                        "Use socket://HOST:PORTA ou rfc2217://HOST:PORTA "
                                        "(com TLS: socket+tls:// ou rfc2217+tls://).")});
    QCOMPARE(estado(), kIdle);
    QVERIFY(RecentAddresses().list().isEmpty());
}

void TestPlacaRemota::recentAddressesKeepTheNewestTen()
{
    const QString file = m_dir->filePath(QStringLiteral("sub/recentes.conf"));
    {
        RecentAddresses recent(file);
        QVERIFY(recent.list().isEmpty());
        // The folder is the one of the trusted servers and of this
        // computer's key: its owner's only, whatever the umask.
        const mode_t umaskBefore = ::umask(0);
        for (int i = 1; i <= 12; ++i)
            recent.add(QStringLiteral("socket://h%1:2000").arg(i));
        ::umask(umaskBefore);
        recent.add(QStringLiteral("socket://h5:2000")); // used again: first, once
    }
    for (const auto &[path, mode] : {std::pair(m_dir->filePath(QStringLiteral("sub")), 0700), std::pair(file, 0600)}) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), mode);
    }
    const QStringList kept = RecentAddresses(file).list();
    QCOMPARE(kept.size(), RecentAddresses::Max);
    QCOMPARE(kept.first(), QStringLiteral("socket://h5:2000"));
    QCOMPARE(kept.count(QStringLiteral("socket://h5:2000")), 1);
    QCOMPARE(kept.at(1), QStringLiteral("socket://h12:2000"));
    QVERIFY(!kept.contains(QStringLiteral("socket://h2:2000")));
    QCOMPARE(kept.last(), QStringLiteral("socket://h3:2000"));
}

QTEST_MAIN(TestPlacaRemota)
#include "tst_placaremota.moc"
