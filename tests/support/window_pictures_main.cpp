// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the program's real windows, for the user's guide and for
// checking the designs at several desktop font sizes: the main window idle,
// the port chooser, the message for a port that is gone, the dialog that asks
// for a network address, the main window connected to a simulated board, the
// question before writing a callsign that CW cannot send, this computer's
// certificate, the question after connecting over settings of the window's
// own, the site book with each state and a site's history, and the About
// window. Run it on a real display (xvfb-run);
// scripts/guide-pictures.sh and scripts/font-pictures.sh do.
#include "tests/support/boardsimulator.h"
#include "app/startup.h"
#include "app/programwindows.h"
#include "app/logview.h"
#include "app/recentaddresses.h"
#include "app/sitehistorydialog.h"
#include "config/configstring.h"
#include "config/sitebook.h"
#include "config/sitehistory.h"
#include "tests/support/ownhome.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

QString g_outDir;
bool g_ok = true;

// What the X server shows of the window, and of the window over it (an open
// list), as a user would see it.
void save(QWidget *widget, const QString &name, const QWidget *over = nullptr)
{
    QWidget *window = widget->window();
    QRect frame = window->frameGeometry();
    if (over && over->isVisible())
        frame |= over->window()->frameGeometry();
    QPixmap picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (picture.isNull())
        picture = window->grab();
    const QString path = QDir(g_outDir).filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "zunro-window-pictures: cannot write %s\n", qPrintable(path));
        g_ok = false;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Runs a handler that shows a modal window, pictures that window once it has
// been painted, then closes it.
void withModal(const QString &name, const std::function<void()> &handler, bool openList = false, int delayMs = 700)
{
    QTimer::singleShot(delayMs, qApp, [name, openList] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "zunro-window-pictures: no window for %s\n", qPrintable(name));
            g_ok = false;
            return;
        }
        auto *list = modal->findChild<QComboBox *>();
        if (!openList || !list) {
            save(modal, name);
            modal->close();
            return;
        }
        list->showPopup();
        QTimer::singleShot(500, modal, [modal, list, name] {
            save(modal, name, list->view());
            list->hidePopup();
            modal->close();
        });
    });
    handler();
}

// A port name that this machine does not have, as an unplugged adapter leaves.
QString missingPort()
{
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("/dev/ttyUSB%1").arg(i);
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No recent network addresses of the user's in the pictures, no
    // certificate of theirs, and not their choice of language: the
    // environment's.
    useOwnTestHome();
    setUpApplication();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Pictures of the program's windows."));
    options.addHelpOption();
    options.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir"),
                       QStringLiteral(".")});
    options.addOption({QStringLiteral("font-pt"),
                       QStringLiteral("The desktop's default font size, in points, as a desktop would set it."),
                       QStringLiteral("points")});
    options.process(app);
    g_outDir = options.value(QStringLiteral("out"));
    QDir().mkpath(g_outDir);
    if (options.isSet(QStringLiteral("font-pt"))) {
        QFont desktop = QApplication::font();
        desktop.setPointSizeF(options.value(QStringLiteral("font-pt")).toDouble());
        QApplication::setFont(desktop);
    }

    BoardSimulator board;
    if (!board.isValid()) {
        std::fprintf(stderr, "zunro-window-pictures: %s\n", qPrintable(board.errorString()));
        return 1;
    }

    ProgramWindows windows;
    TfrmPrincipal &frm = windows.frmPrincipal;
    QString listing;
    frm.setPortListing([&listing] { return listing; });
    const QString usb = missingPort();
    // How a USB adapter's entry reads; the pseudo-terminal has no details.
    frm.setPortDescriber([usb](const QString &device) {
        if (device == usb)
            return PortDetails{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")};
        return PortDetails{};
    });
    frm.show();
    if (!QTest::qWaitForWindowExposed(&frm))
        return 1;
    QTest::qWait(500);
    save(&frm, QStringLiteral("principal.png"));

    // The chooser is closed without choosing: the names need not open.
    listing = usb + QStringLiteral(",/dev/ttyS0");
    withModal(QStringLiteral("escolha-porta.png"), [&] { frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click(); }, true);

    listing = usb;
    withModal(QStringLiteral("erro-porta.png"), [&] { frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click(); });

    QFile::remove(RecentAddresses::defaultFile());
    withModal(QStringLiteral("rede.png"), [&] { frm.findChild<QAction *>(QStringLiteral("actionConnectNetwork"))->trigger(); });

    // The connected window's log shows this one connection, as after
    // "Limpar".
    frm.findChild<LogView *>(QStringLiteral("Memo1"))->clear();
    listing = board.portPath();
    frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    auto *gravar = frm.findChild<QPushButton *>(QStringLiteral("Button3"));
    if (!QTest::qWaitFor([gravar] { return gravar->isEnabled(); }, 15000)) {
        std::fprintf(stderr, "zunro-window-pictures: the simulated board's settings did not arrive\n");
        return 1;
    }
    QTest::qWait(300);
    save(&frm, QStringLiteral("conectado.png"));

    // "Não", the default, closes the question: nothing is written.
    auto *indicativo = frm.findChild<QLineEdit *>(QStringLiteral("edtIndicativo"));
    const QString callsign = indicativo->text();
    indicativo->setText(QStringLiteral("PY2ÇÃO"));
    withModal(QStringLiteral("indicativo-cw.png"), [&] { frm.findChild<QPushButton *>(QStringLiteral("Button3"))->click(); });
    indicativo->setText(callsign);

    // Made under the test mode's folders, never in the user's configuration.
    withModal(QStringLiteral("certificado.png"), [&] { frm.findChild<QAction *>(QStringLiteral("actionThisComputerCertificate"))->trigger(); });

    // The callsign edited, then the board read again: the question after
    // connecting, over the window's own settings.
    frm.findChild<QAction *>(QStringLiteral("actionDisconnect"))->trigger();
    indicativo->setText(QStringLiteral("PY2NOVO"));
    withModal(QStringLiteral("pergunta-conectar.png"), [&] { frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click(); }, false, 3000);
    QTest::qWait(4000);
    frm.findChild<QAction *>(QStringLiteral("actionDisconnect"))->trigger();

    // The site book, with each state a site can be in, from histories made
    // here: nothing is read for the picture.
    SiteBook book;
    const auto anyAddress = [](const QString &) -> std::optional<QString> { return std::nullopt; };
    const QDateTime now = QDateTime::currentDateTime();
    ConfigPlaca config;
    const auto record = [&](const char *site, const char *callsign, int beep, bool write, int daysAgo) {
        config.indicativo = callsign;
        config.beep = beep;
        const QString folder = siteHistoryFolder(QString::fromLatin1(site));
        if (write)
            recordWrite(folder, buildConfigString(config), now.addDays(-daysAgo));
        else
            recordRead(folder, buildConfigString(config), now.addDays(-daysAgo));
    };
    QDir(siteHistoryRoot()).removeRecursively();
    book.add(QStringLiteral("serra-145"), QStringLiteral("/dev/ttyUSB0"), anyAddress);
    book.add(QStringLiteral("serra-439"), QStringLiteral("/dev/ttyUSB1"), anyAddress);
    book.add(QStringLiteral("pico-145"), QStringLiteral("rfc2217://10.0.0.5:2217"), anyAddress);
    book.add(QStringLiteral("clube"), QStringLiteral("socket://192.168.0.20:4001"), anyAddress);
    writeSiteBook(siteBookPath(), book);
    record("serra-145", "PY2ABC", 1, false, 30);
    record("serra-145", "PY2ABC", 4, true, 20);
    record("serra-145", "PY2ABC", 4, false, 1);
    record("serra-439", "PY2ABC", 2, true, 9);
    record("serra-439", "PY2ABC", 7, false, 2);
    record("pico-145", "PY2PIC", 3, false, 3);
    withModal(QStringLiteral("repetidoras.png"), [&] { frm.findChild<QAction *>(QStringLiteral("actionSites"))->trigger(); });

    SiteHistoryDialog history(&frm);
    withModal(QStringLiteral("historico.png"), [&] { history.browse(QStringLiteral("serra-439")); });
    QFile::remove(siteBookPath());
    QDir(siteHistoryRoot()).removeRecursively();

    withModal(QStringLiteral("sobre.png"), [&] { frm.findChild<QAction *>(QStringLiteral("MenuItem1"))->trigger(); });

    return g_ok ? 0 : 1;
}
