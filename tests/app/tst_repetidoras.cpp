// SPDX-License-Identifier: GPL-3.0-or-later
// Which board, and what happened, through the real window: the title while
// the port is open, the log's own marks, the question after connecting over
// settings that are not the board's, and the site book with its table, its
// reads side by side, each site's history and what changed since the last
// write. Simulated boards keep what is written to them; one site is behind
// a real ser2net.
#undef QT_NO_CAST_FROM_ASCII
#include "app/logview.h"
#include "app/siteeditdialog.h"
#include "app/sitehistorydialog.h"
#include "app/sitesdialog.h"
#include "config/configstring.h"
#include "config/sitebook.h"
#include "config/sitehistory.h"
#include "link/boardsession.h"
#include "tests/app/connectionstate.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ownhome.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/smallfilesystem.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kSent = "Configuração enviada com sucesso para a placa controladora!";
const QString kRestoreKept = "Conferida: a placa ficou com a configuração do registro.";
const QString kLoaded = "Arquivo carregado com sucesso!";
const QString kReplaced = "As configurações da janela foram substituídas pelas da placa.";
const QString kRestoreQuestion = "A placa difere do registro em:";
const QString kAlreadyRestored = "A placa já tem a configuração deste registro. Nada foi gravado.";

QByteArray configWith(int beep, const char *callsign = "PY2ABC", bool beacon = true)
{
    ConfigPlaca c;
    c.indicativo = callsign;
    c.beep = beep;
    c.beacon = beacon;
    return buildConfigString(c);
}

BoardSimulator::Options keeping(const QByteArray &dump)
{
    BoardSimulator::Options o;
    o.dump = dump;
    o.keepsWrites = true;
    return o;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The program's own lines in the log, without their time.
QStringList marksOf(const LogView &log)
{
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] "));
    QStringList marks;
    for (qint64 line = 0; line < log.store().lineCount(); ++line) {
        if (!log.store().isMark(line))
            continue;
        QString text = log.store().lineText(line);
        if (!stamp.match(text).hasMatch())
            return {"no time in: " + text};
        marks << text.remove(stamp);
    }
    return marks;
}

QStringList kindsIn(const QString &site)
{
    QStringList kinds;
    for (const SiteRecord &r : siteRecords(siteHistoryFolder(site)))
        kinds << recordKindText(r.kind);
    return kinds;
}

QPushButton *button(QWidget *dialog, const char *name)
{
    auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

QString cell(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Writes a configuration to a board as another program would, behind the
// window's back: its own session, its own opening.
bool writeBehindTheBack(const QString &port, const QByteArray &config)
{
    BoardSession session;
    QSignalSpy dump(&session, &BoardSession::dumpReady);
    QSignalSpy written(&session, &BoardSession::written);
    session.open(port);
    if (!dump.wait(15000) || !session.write(config) || !written.wait(10000))
        return false;
    session.close();
    return true;
}

// The callsign's bytes as no control of the window writes them: they decode
// to the same setting, and only the record itself holds them.
QByteArray withLowerCaseCallsign(QByteArray config)
{
    const qsizetype at = config.indexOf("PY2SER");
    config.replace(at, 6, "py2ser");
    return config;
}

int writesIn(const QString &site)
{
    return int(kindsIn(site).count("gravação"));
}

} // namespace

class TestRepetidoras : public QObject
{
    Q_OBJECT

public:
    // Read-only folders for root too, in a mount namespace of its own.
    static void initMain() { PrivateMounts::enter(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void titleAndMarksTellTheConnection();
    void closingReasonsAreMarked_data();
    void closingReasonsAreMarked();
    void markWhileWaitingLeavesTheDumpAlone();
    void questionAfterConnecting_data();
    void questionAfterConnecting();
    void threeSitesThroughTheWindow();
    void bookKeptThroughTheDialog();
    void siteBoundThroughTheWindow();
    void longAddressLeavesTheStateInSight();
    void restoreFromHistory_data();
    void restoreFromHistory();
    void recordNotExactlyAConfigurationIsRefused_data();
    void recordNotExactlyAConfigurationIsRefused();
    void anotherRepeatersBoardIsAskedAbout_data();
    void anotherRepeatersBoardIsAskedAbout();
    void aWriteTheHistoryCannotKeepIsTold();

private:
    void connectByButton(BoardSimulator &board);
    void tick() { f->frm().connection().tick(); }
    QAction *action(const char *name) { return f->frm().findChild<QAction *>(QString::fromLatin1(name)); }
    LogView *log() { return f->find<LogView>("Memo1"); }
    // Runs the "Repetidoras..." menu item; the action works the dialog
    // while it is shown, and whatever it opens in turn.
    QStringList throughSitesDialog(const std::function<void(SitesDialog *)> &work,
                                   const std::function<void(QWidget *)> &others = {});
    void selectSite(SitesDialog *dialog, const QString &name);
    // "Restaurar na placa" on a row of the site's history (0: the newest);
    // the number of rows the history showed.
    int restoreRecordOfRow(const QString &site, int row);

    std::unique_ptr<WindowFixture> f;
    QString m_listing;
    QTemporaryDir m_dir;
};

// The book, the histories and the copies live in the test locations.
void TestRepetidoras::initTestCase()
{
    useOwnTestHome();
    QVERIFY(m_dir.isValid());
}

void TestRepetidoras::init()
{
    QFile::remove(siteBookPath());
    QVERIFY(QDir(siteHistoryRoot()).removeRecursively());
    f = std::make_unique<WindowFixture>();
    f->frm().setPortListing([this] { return m_listing; });
    // The wait's ticks are run by hand.
    f->frm().setTickIntervalForTests(24 * 3600 * 1000);
    f->frm().show();
}

void TestRepetidoras::cleanup()
{
    f.reset();
    QFile::remove(siteBookPath());
    QDir(siteHistoryRoot()).removeRecursively();
}

void TestRepetidoras::connectByButton(BoardSimulator &board)
{
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    const int greetings = board.greetingsSent();
    press(f->frm(), "Button1");
    QVERIFY(board.waitForGreetingsSent(greetings + 1));
    QTRY_VERIFY(f->frm().boardSession().dump().bytes.size() >= TamanhoStringConfig);
}

QStringList TestRepetidoras::throughSitesDialog(const std::function<void(SitesDialog *)> &work,
                                                const std::function<void(QWidget *)> &others)
{
    bool worked = false;
    ModalCatcher catcher([&](QWidget *modal) {
        if (auto *sites = qobject_cast<SitesDialog *>(modal); sites && !worked) {
            worked = true;
            work(sites);
            if (sites->isVisible())
                sites->reject();
        } else if (others) {
            others(modal);
        } else {
            ModalCatcher::answer(modal);
        }
    });
    action("actionSites")->trigger();
    if (!worked)
        qWarning("the sites dialog never came");
    return catcher.texts();
}

void TestRepetidoras::selectSite(SitesDialog *dialog, const QString &name)
{
    QTableWidget *table = dialog->tabela();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (cell(table, row, SitesDialog::Nome) == name) {
            table->selectRow(row);
            return;
        }
    }
    qWarning("no site %s in the table", qPrintable(name));
}

int TestRepetidoras::restoreRecordOfRow(const QString &site, int row)
{
    int rows = -1;
    throughSitesDialog(
        [&](SitesDialog *d) {
            selectSite(d, site);
            QTest::mouseClick(button(d, "historico"), Qt::LeftButton);
        },
        [&](QWidget *modal) {
            if (auto *h = qobject_cast<SiteHistoryDialog *>(modal)) {
                rows = h->registros()->rowCount();
                h->registros()->selectRow(row);
                QVERIFY(button(h, "restaurar")->isEnabled());
                QTest::mouseClick(button(h, "restaurar"), Qt::LeftButton);
                return;
            }
            ModalCatcher::answer(modal);
        });
    return rows;
}

// The title names the port while it is open; the log marks the opening,
// the beep and the write with the bytes sent, and the closing, and the
// saved log keeps them. The marks have a colour of their own.
void TestRepetidoras::titleAndMarksTellTheConnection()
{
    const QString base = f->frm().windowTitle();
    BoardSimulator board(keeping(configWith(1)));
    connectByButton(board);
    QCOMPARE(f->frm().windowTitle(), base + " — " + board.portPath());
    tick();
    QCOMPARE(estadoDa(f->frm()), kConnected);

    f->find<QComboBox>("beep")->setCurrentIndex(7);
    QTest::mouseClick(f->find("Button2"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(11));
    {
        ModalCatcher catcher;
        QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
        QVERIFY(board.waitForReceived(11 + 32));
        QTRY_COMPARE(catcher.texts(), QStringList{kSent});
    }
    const QByteArray written = board.received().mid(11);
    QCOMPARE(written, configWith(7));
    action("actionDisconnect")->trigger();
    QCOMPARE(f->frm().windowTitle(), base);

    const QString port = board.portPath();
    const QStringList marks{"Porta aberta: " + port, "Beep enviado: tocarbeep07",
                            "Gravação enviada: " + QString::fromLatin1(written), "Porta fechada: " + port + " (Desconectar)"};
    QCOMPARE(marksOf(*log()), marks);
    // The board's lines are untouched between them.
    QVERIFY(log()->toPlainText().contains("\nNORVEK\nControladora de Repetidora\n" + QString::fromLatin1(configWith(1))
                                          + "\n["));

    // "Salvar como..." keeps the whole story.
    ModalCatcher catcher([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return ModalCatcher::answer(modal);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(m_dir.filePath("log.txt"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Q_EMIT f->frm().findChild<LogView *>(QStringLiteral("Memo1"))->saveRequested();
    const QString saved = QString::fromUtf8(contents(m_dir.filePath("log.txt")));
    for (const QString &mark : marks)
        QVERIFY2(saved.contains("] " + mark + "\r\n"), qPrintable(saved));

    // Painted in the mark's colour, which the board's lines never take: no
    // row of pixels holds both, and the first line drawn is the mark.
    LogView *view = log();
    QVERIFY(view->markColor() != view->palette().color(QPalette::Text));
    const QImage image = view->viewport()->grab().toImage();
    QList<char> rows; // 'm': mark ink, 't': text ink, '-': none
    for (int y = 0; y < image.height(); ++y) {
        bool mark = false, text = false;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            mark = mark || (c.red() > 180 && c.green() > 130 && c.blue() < 80);
            text = text || (c.red() < 80 && c.green() > 180);
        }
        QVERIFY2(!(mark && text), qPrintable(QString("pixel row %1 has both inks").arg(y)));
        rows << (mark ? 'm' : text ? 't' : '-');
    }
    rows.removeAll('-');
    QVERIFY(rows.contains('m') && rows.contains('t'));
    QCOMPARE(rows.first(), 'm');
}

void TestRepetidoras::closingReasonsAreMarked_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("Desconectar") << "disconnect" << "Desconectar";
    QTest::newRow("loss") << "hang up" << "conexão perdida";
    QTest::newRow("time-out") << "silent" << "tempo esgotado, sem a configuração da placa";
    QTest::newRow("another connection") << "reconnect" << "nova conexão";
}

void TestRepetidoras::closingReasonsAreMarked()
{
    QFETCH(QString, how);
    BoardSimulator::Options o;
    if (how == "silent")
        o.placement = BoardSimulator::DumpPlacement::Silent;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    ModalCatcher catcher;
    press(f->frm(), "Button1");
    QTRY_VERIFY(f->frm().lazSerial1().isActive());
    if (how == "disconnect") {
        action("actionDisconnect")->trigger();
    } else if (how == "hang up") {
        board.hangUp();
        QTRY_COMPARE(catcher.count(), 1);
    } else if (how == "silent") {
        QTRY_COMPARE_WITH_TIMEOUT(f->frm().boardSession().state(), BoardSession::State::Closed,
                                  int(BoardSession::DumpTimeout.count()) + 10000);
        tick();
        QTRY_COMPARE(catcher.count(), 1);
    } else {
        f->frm().abrirPorta(board.portPath());
        QTRY_VERIFY(f->frm().lazSerial1().isActive());
    }
    QFETCH(QString, reason);
    const QString port = board.portPath();
    QStringList expected{"Porta aberta: " + port, "Porta fechada: " + port + " (" + reason + ")"};
    if (how == "reconnect")
        expected << "Porta aberta: " + port;
    QCOMPARE(marksOf(*log()), expected);
    QCOMPARE(f->frm().windowTitle().endsWith(" — " + port), how == "reconnect");
}

// The dump rule counts the board's lines only: a mark that comes before the
// board's greeting moves nothing.
void TestRepetidoras::markWhileWaitingLeavesTheDumpAlone()
{
    // A board that greets only when told to.
    BoardSimulator::Options o;
    o.placement = BoardSimulator::DumpPlacement::Silent;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    press(f->frm(), "Button1");
    QTRY_VERIFY(f->frm().lazSerial1().isActive());
    QCOMPARE(estadoDa(f->frm()), kWaiting);
    QTest::mouseClick(f->find("Button2"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(11));
    board.send("NORVEK\r\nControladora de Repetidora\r\n" + configWith(9, "PY2MRK") + "\r\n");
    QTRY_VERIFY(!f->frm().boardSession().dump().bytes.isEmpty());
    tick();
    QCOMPARE(estadoDa(f->frm()), kConnected);
    QCOMPARE(f->frm().MontarStringConfig(), configWith(9, "PY2MRK"));
    const QStringList marks = marksOf(*log());
    QCOMPARE(marks, (QStringList{"Porta aberta: " + board.portPath(), "Beep enviado: tocarbeep01"}));
    QCOMPARE(log()->store().lineText(2), QString("NORVEK")); // after both marks
}

void TestRepetidoras::questionAfterConnecting_data()
{
    QTest::addColumn<QString>("before"); // what the window holds: "file", "edit" or "nothing"
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<QByteArray>("after");
    const QByteArray board = configWith(1, "PY2BRD");
    const QByteArray restore = configWith(7, "PY2OLD", false);
    QTest::newRow("loaded file, keep the board's") << "file" << restore << "Manter as da placa" << board;
    QTest::newRow("loaded file, back to the window's") << "file" << restore << "Voltar às da janela" << restore;
    QTest::newRow("loaded file equal to the board") << "file" << board << "" << board;
    QTest::newRow("edits, back to them") << "edit" << QByteArray() << "Voltar às da janela" << QByteArray();
    QTest::newRow("an ordinary first connection") << "nothing" << QByteArray() << "" << board;
}

// Connecting over settings that are not the board's applies the board's
// dump and asks once; "Voltar às da janela" puts back exactly what the
// window held, and "6. Gravar..." then writes it.
void TestRepetidoras::questionAfterConnecting()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, file);
    QFETCH(QString, answer);
    QFETCH(QByteArray, after);
    BoardSimulator board(keeping(configWith(1, "PY2BRD")));
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));

    QStringList shown;
    ModalCatcher catcher([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(m_dir.filePath("restaurar.ro"));
            QMetaObject::invokeMethod(dialog, "accept");
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return ModalCatcher::answer(modal);
        shown << box->text();
        if (!box->text().startsWith(kReplaced))
            return ModalCatcher::answer(modal);
        QCOMPARE(box->defaultButton()->text(), QString("Manter as da placa"));
        QStringList buttons;
        for (QAbstractButton *b : box->buttons()) {
            buttons << b->text();
            if (b->text() == answer)
                QTimer::singleShot(0, b, &QAbstractButton::click);
        }
        QCOMPARE(buttons.size(), 2);
    });
    if (before == "file") {
        writeFile(m_dir.filePath("restaurar.ro"), file);
        action("MenuItem6")->trigger();
        QCOMPARE(f->frm().MontarStringConfig(), file);
    } else if (before == "edit") {
        f->find<QLineEdit>("edtIndicativo")->setText("PY2EDT");
        f->find<QComboBox>("cmbCOSRX")->setCurrentIndex(2);
        after = f->frm().MontarStringConfig();
    }
    const QByteArray held = f->frm().MontarStringConfig();

    connectByButton(board);
    tick();
    QCOMPARE(estadoDa(f->frm()), kConnected);
    QTRY_COMPARE(f->frm().MontarStringConfig(), after);
    if (answer.isEmpty()) {
        QVERIFY2(std::none_of(shown.begin(), shown.end(), [](const QString &t) { return t.startsWith(kReplaced); }),
                 qPrintable(shown.join('|')));
    } else {
        QTRY_VERIFY(!shown.isEmpty() && shown.last().startsWith(kReplaced));
        const QStringList lines = shown.last().split('\n');
        // One line per setting, as "Conferir a placa" shows them.
        if (before == "file")
            QCOMPARE(lines.mid(1), (QStringList{"Indicativo: placa \"PY2BRD\", janela \"PY2OLD\"",
                                                "Beep Cortesia: placa Beep 1, janela Beep 7",
                                                "Ativar Beacon: placa sim, janela não"}));
        else
            QCOMPARE(lines.mid(1), (QStringList{"Indicativo: placa \"PY2BRD\", janela \"PY2EDT\"",
                                                "COR do Rádio RX da Repetidora: placa LOW (0) quando ativo (padrão), "
                                                "janela VOX - Detecção de Áudio"}));
    }
    if (answer == "Voltar às da janela") {
        QCOMPARE(f->frm().MontarStringConfig(), held);
        // The restore that restores: what the window held goes to the board.
        QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
        QVERIFY(board.waitForReceived(32));
        QCOMPARE(board.dump(), held);
        QTRY_VERIFY(shown.contains(kSent));
    }
}

// Three sites, one behind ser2net and one changed behind the program's
// back: the table shows each state, "Ler todas" reads them row by row, a
// site connected through the book names the window and keeps its history,
// the change is told after connecting, and the history shows and loads it.
void TestRepetidoras::threeSitesThroughTheWindow()
{
    if (!Ser2netServer::isInstalled())
        QSKIP("ser2net is not installed (scripts/install-packages.sh installs it)");
    BoardSimulator serra(keeping(configWith(1, "PY2SER")));
    BoardSimulator torre(keeping(configWith(2, "PY2TOR")));
    BoardSimulator sede(keeping(configWith(3, "PY2SED")));
    for (const BoardSimulator *b : {&serra, &torre, &sede})
        QVERIFY2(b->isValid(), qPrintable(b->errorString()));
    Ser2netServer server(Ser2netServer::Mode::Rfc2217, torre.portPath());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    writeFile(siteBookPath(), QStringLiteral("# clube\nserra %1\ntorre %2  # no morro\nsede %3\n")
                                  .arg(serra.portPath(), server.address(), sede.portPath())
                                  .toUtf8());

    SitesDialog *dialog = f->frm().sitesDialog();
    dialog->prepare(true, QString(), {});
    dialog->reload();
    dialog->show();
    QTableWidget *table = dialog->tabela();
    QCOMPARE(table->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(cell(table, row, SitesDialog::Estado), QString("sem leitura"));
        QCOMPARE(cell(table, row, SitesDialog::UltimaLeitura), QString("-"));
    }
    QCOMPARE(cell(table, 1, SitesDialog::Endereco), server.address());

    // "Ler todas": every row shows its reading, then its result; the call
    // returns before any board has answered.
    QHash<int, QStringList> states;
    connect(table->model(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &from, const QModelIndex &to) {
        for (int row = from.row(); row <= to.row(); ++row) {
            if (from.column() <= SitesDialog::Estado && to.column() >= SitesDialog::Estado) {
                const QString text = cell(table, row, SitesDialog::Estado);
                if (states[row].value(states[row].size() - 1) != text)
                    states[row] << text;
            }
        }
    });
    QSignalSpy finished(dialog, &SitesDialog::readingFinished);
    QTest::mouseClick(button(dialog, "lerTodas"), Qt::LeftButton);
    QVERIFY(dialog->isReading());
    QVERIFY(!button(dialog, "lerTodas")->isEnabled());
    QVERIFY(finished.wait(30000));
    for (int row = 0; row < 3; ++row) {
        QVERIFY2(states[row].contains("lendo..."), qPrintable(states[row].join('|')));
        QCOMPARE(states[row].last(), QString("sem gravação registrada"));
        QVERIFY(cell(table, row, SitesDialog::UltimaLeitura) != "-");
    }
    QCOMPARE(cell(table, 1, SitesDialog::Indicativo), QString("PY2TOR"));
    for (const char *site : {"serra", "torre", "sede"})
        QCOMPARE(kindsIn(site), QStringList{"leitura"});
    dialog->hide();

    // Connected through the book: the title names the site and its address.
    const QString base = f->frm().windowTitle();
    throughSitesDialog([&](SitesDialog *d) {
        selectSite(d, "torre");
        QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
    });
    QCOMPARE(f->frm().siteName(), QString("torre"));
    QTRY_VERIFY(f->frm().boardSession().dump().bytes.size() >= TamanhoStringConfig);
    QCOMPARE(f->frm().windowTitle(), base + " — torre (" + server.address() + ")");
    tick();
    QCOMPARE(estadoDa(f->frm()), kConnected);
    QVERIFY(marksOf(*log()).contains("Porta aberta: torre (" + server.address() + ")"));
    // A write through the book is the site's write record.
    f->find<QComboBox>("beep")->setCurrentIndex(5);
    {
        ModalCatcher catcher;
        QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
        QTRY_COMPARE(catcher.texts(), QStringList{kSent});
    }
    // Sent means the bytes have left the program; ser2net hands them on to
    // the board's line after that.
    QTRY_COMPARE(torre.dump(), configWith(5, "PY2TOR"));
    QCOMPARE(kindsIn("torre"), (QStringList{"leitura", "gravação"}));
    QCOMPARE(recordBytes(siteRecords(siteHistoryFolder("torre")).last()), configWith(5, "PY2TOR"));

    // While a board is connected, the book connects nowhere else, as the
    // window's "Conectar" does not.
    throughSitesDialog([&](SitesDialog *d) { QVERIFY(!button(d, "conectar")->isEnabled()); });
    action("actionDisconnect")->trigger();
    QVERIFY(marksOf(*log()).contains("Porta fechada: torre (" + server.address() + ") (Desconectar)"));

    // serra: written through the book, then changed behind the back.
    const int greetings = serra.greetingsSent();
    throughSitesDialog([&](SitesDialog *d) {
        selectSite(d, "serra");
        QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
    });
    QVERIFY(serra.waitForGreetingsSent(greetings + 1));
    QTRY_COMPARE(f->frm().boardSession().dump().bytes, configWith(1, "PY2SER"));
    tick();
    f->find<QComboBox>("beep")->setCurrentIndex(7);
    {
        ModalCatcher catcher;
        QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
        QTRY_COMPARE(catcher.texts(), QStringList{kSent});
    }
    action("actionDisconnect")->trigger();
    QVERIFY(serra.waitForToolClosed());
    QVERIFY(writeBehindTheBack(serra.portPath(), configWith(3, "PY2SER", false)));
    QVERIFY(serra.waitForToolClosed());
    QCOMPARE(kindsIn("serra"), (QStringList{"leitura", "gravação"}));

    // Connecting to it again tells what changed since the write, once.
    QStringList shown;
    shown = throughSitesDialog(
        [&](SitesDialog *d) {
            selectSite(d, "serra");
            QCOMPARE(cell(d->tabela(), d->tabela()->currentRow(), SitesDialog::Estado),
                     QString("igual à última gravação"));
            QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
        });
    QTRY_VERIFY(f->frm().boardSession().dump().bytes.size() >= TamanhoStringConfig);
    {
        ModalCatcher catcher;
        tick();
        QTRY_COMPARE(catcher.count(), 1);
        const QStringList lines = catcher.texts().first().split('\n');
        static const QRegularExpression heading(
            QStringLiteral("^A placa mudou desde a última gravação \\(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\):$"));
        QVERIFY2(heading.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        QCOMPARE(lines.mid(1), (QStringList{"Beep Cortesia: gravado Beep 7, placa Beep 3",
                                            "Ativar Beacon: gravado sim, placa não"}));
        QCOMPARE(catcher.texts().first().count(recordTimeText(siteRecords(siteHistoryFolder("serra")).at(1).when)), 1);
    }
    QCOMPARE(kindsIn("serra"), (QStringList{"leitura", "gravação", "leitura"}));
    action("actionDisconnect")->trigger();

    // The table shows every state from the histories.
    dialog->prepare(true, QString(), {});
    dialog->reload();
    QCOMPARE(cell(table, 0, SitesDialog::Estado), QString("mudou desde a última gravação"));
    QCOMPARE(cell(table, 1, SitesDialog::Estado), QString("igual à última gravação"));
    QCOMPARE(cell(table, 2, SitesDialog::Estado), QString("sem gravação registrada"));

    // The history: newest first, what changed from the record before, and
    // the write loaded back into the window.
    SiteHistoryDialog *history = dialog->historyDialog();
    history->load("serra");
    QTableWidget *records = history->registros();
    QCOMPARE(records->rowCount(), 3);
    QCOMPARE((QStringList{cell(records, 0, 1), cell(records, 1, 1), cell(records, 2, 1)}),
             (QStringList{"leitura", "gravação", "leitura"}));
    QCOMPARE(cell(records, 0, 2), QString("PY2SER"));
    QCOMPARE(history->diferencas()->toPlainText().split('\n').mid(1),
             (QStringList{"Beep Cortesia: antes Beep 7, agora Beep 3", "Ativar Beacon: antes sim, agora não"}));
    records->selectRow(2);
    QCOMPARE(history->diferencas()->toPlainText(), QString("Primeiro registro desta repetidora."));

    f->find<QComboBox>("beep")->setCurrentIndex(0);
    shown = throughSitesDialog(
        [&](SitesDialog *d) {
            selectSite(d, "serra");
            QTest::mouseClick(button(d, "historico"), Qt::LeftButton);
        },
        [&](QWidget *modal) {
            if (auto *h = qobject_cast<SiteHistoryDialog *>(modal)) {
                h->registros()->selectRow(1);
                QTest::mouseClick(button(h, "carregar"), Qt::LeftButton);
                return;
            }
            ModalCatcher::answer(modal);
        });
    QCOMPARE(shown, QStringList{kLoaded});
    QCOMPARE(f->frm().MontarStringConfig(), configWith(7, "PY2SER"));
}

// Adding, editing and removing sites keeps the rest of a hand-written file;
// a refused name is told and the editor stays; a new name takes the history.
// A stable port name is long: it is shortened in the middle, whole in its
// tip and to a screen reader, and the state column stays in sight.
void TestRepetidoras::longAddressLeavesTheStateInSight()
{
    const QString address = "/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_"
                            "0e4f7c1a2b3d4e5f6a7b8c9d0e1f2a3b-if00-port0";
    writeFile(siteBookPath(), "serra " + address.toUtf8() + "\ntorre COM1\n");
    SitesDialog dialog(&f->frm());
    dialog.reload();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>("tabela");
    QVERIFY(table);
    QCOMPARE(table->item(0, SitesDialog::Endereco)->text(), address);
    QCOMPARE(table->item(0, SitesDialog::Endereco)->toolTip(), address);
    QCOMPARE(table->textElideMode(), Qt::ElideMiddle);
    const int stateWidth = table->fontMetrics().horizontalAdvance(cell(table, 0, SitesDialog::Estado));
    QVERIFY2(table->columnViewportPosition(SitesDialog::Estado) + stateWidth <= table->viewport()->width(),
             qPrintable(QStringLiteral("state at %1, viewport %2")
                            .arg(table->columnViewportPosition(SitesDialog::Estado))
                            .arg(table->viewport()->width())));
}

void TestRepetidoras::bookKeptThroughTheDialog()
{
    const QByteArray handWritten = "# minhas repetidoras\nserra  COM1   # no alto\n\n# fim\n";
    writeFile(siteBookPath(), handWritten);
    recordWrite(siteHistoryFolder("serra"), configWith(4), QDateTime::currentDateTime());

    QStringList editorTexts;
    const auto fillEditor = [&](const QString &name, const QString &address) {
        return [&, name, address](QWidget *modal) {
            auto *editor = qobject_cast<SiteEditDialog *>(modal);
            if (!editor)
                return ModalCatcher::answer(modal);
            if (!editor->isVisible())
                return; // seen again while it was being worked
            editorTexts << editor->windowTitle();
            // A name already in the book first: told, and the editor stays.
            if (editor->windowTitle() == "Adicionar repetidora") {
                editor->nome()->setText("serra");
                editor->endereco()->setEditText("COM9");
                QTest::mouseClick(button(editor, "salvar"), Qt::LeftButton);
                if (!editor->isVisible())
                    return;
            }
            editor->nome()->setText(name);
            editor->endereco()->setEditText(address);
            QTest::mouseClick(button(editor, "salvar"), Qt::LeftButton);
        };
    };

    QStringList shown = throughSitesDialog([](SitesDialog *d) { QTest::mouseClick(button(d, "adicionar"), Qt::LeftButton); },
                                           fillEditor("sede", "socket://127.0.0.1:2000"));
    QCOMPARE(editorTexts, QStringList{"Adicionar repetidora"});
    QCOMPARE(shown, QStringList{"O nome \"serra\" já foi usado."});
    QCOMPARE(contents(siteBookPath()), QByteArray("# minhas repetidoras\nserra  COM1   # no alto\n"
                                                  "sede   socket://127.0.0.1:2000\n\n# fim\n"));

    shown = throughSitesDialog(
        [&](SitesDialog *d) {
            selectSite(d, "serra");
            QTest::mouseClick(button(d, "editar"), Qt::LeftButton);
        },
        fillEditor("serra-nova", "/dev/ttyUSB3"));
    QCOMPARE(contents(siteBookPath()), QByteArray("# minhas repetidoras\nserra-nova  /dev/ttyUSB3   # no alto\n"
                                                  "sede   socket://127.0.0.1:2000\n\n# fim\n"));
    QCOMPARE(kindsIn("serra-nova"), QStringList{"gravação"});
    QVERIFY(!QFileInfo::exists(siteHistoryFolder("serra")));

    shown = throughSitesDialog(
        [&](SitesDialog *d) {
            selectSite(d, "sede");
            QTest::mouseClick(button(d, "remover"), Qt::LeftButton);
        },
        [](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box && box->text().startsWith("Remover a repetidora \"sede\""))
                return box->button(QMessageBox::Yes)->click();
            ModalCatcher::answer(modal);
        });
    QCOMPARE(contents(siteBookPath()), QByteArray("# minhas repetidoras\nserra-nova  /dev/ttyUSB3   # no alto\n\n# fim\n"));
}

// A site's own opening bound: shown and set in the site's editor (zero is
// the standard, and takes the word off the line), and given to the board
// session when the window connects to that site; a site without one gets
// the standard again.
void TestRepetidoras::siteBoundThroughTheWindow()
{
    BoardSimulator lento(keeping(configWith(1, "PY2LEN")));
    BoardSimulator perto(keeping(configWith(2, "PY2PER")));
    for (const BoardSimulator *b : {&lento, &perto})
        QVERIFY2(b->isValid(), qPrintable(b->errorString()));
    const QByteArray lentoPort = lento.portPath().toUtf8();
    const QByteArray pertoPort = perto.portPath().toUtf8();
    writeFile(siteBookPath(), "lento " + lentoPort + "  prazo=20  # rádio\nperto " + pertoPort + "\n");

    const auto editSite = [&](const QString &site, int newBound) {
        int shown = -1;
        throughSitesDialog(
            [&](SitesDialog *d) {
                selectSite(d, site);
                QTest::mouseClick(button(d, "editar"), Qt::LeftButton);
            },
            [&](QWidget *modal) {
                auto *editor = qobject_cast<SiteEditDialog *>(modal);
                if (!editor)
                    return ModalCatcher::answer(modal);
                if (!editor->isVisible())
                    return;
                shown = editor->prazo()->value();
                editor->prazo()->setValue(newBound);
                QTest::mouseClick(button(editor, "salvar"), Qt::LeftButton);
            });
        return shown;
    };
    QCOMPARE(editSite("lento", 45), 20);
    QCOMPARE(contents(siteBookPath()), "lento " + lentoPort + "  prazo=45  # rádio\nperto " + pertoPort + "\n");
    QCOMPARE(editSite("perto", 0), 0);
    QCOMPARE(contents(siteBookPath()), "lento " + lentoPort + "  prazo=45  # rádio\nperto " + pertoPort + "\n");
    QCOMPARE(editSite("lento", 0), 45);
    QCOMPARE(contents(siteBookPath()), "lento " + lentoPort + "  # rádio\nperto " + pertoPort + "\n");
    QCOMPARE(editSite("lento", 30), 0);
    QCOMPARE(contents(siteBookPath()), "lento " + lentoPort + " prazo=30  # rádio\nperto " + pertoPort + "\n");

    const auto connectTo = [&](const QString &site) {
        throughSitesDialog([&](SitesDialog *d) {
            selectSite(d, site);
            QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
        });
        QCOMPARE(f->frm().siteName(), site);
        QTRY_VERIFY(f->frm().boardSession().dump().bytes.size() >= TamanhoStringConfig);
        tick();
    };
    connectTo("lento");
    QCOMPARE(f->frm().boardSession().openingBound(), std::chrono::seconds(30));
    action("actionDisconnect")->trigger();
    connectTo("perto");
    QCOMPARE(f->frm().boardSession().openingBound(), BoardSession::OpenTimeout);
}

QTEST_MAIN(TestRepetidoras)
#include "tst_repetidoras.moc"

// "Restaurar na placa" from a site's history: the board's difference from
// the record is asked about, and "Sim" puts the record's exact bytes back
// through the window's write, kept in the history as a write. The board
// is reached by connecting to the site, or by reading it again when the
// window holds it already.
void TestRepetidoras::restoreFromHistory_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<bool>("connectedFirst");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("refusedDump"); // the board's dump does not decode when restoring
    QTest::addColumn<bool>("keeps");       // the board keeps what it is sent

    const QByteArray before = configWith(1, "PY2SER");
    const QByteArray after = configWith(7, "PY2SER", false);
    QTest::newRow("earlier read put back") << before << after << false << true << true << false << true;
    QTest::newRow("bytes the window cannot hold") << withLowerCaseCallsign(before) << after << false << true << true
                                                  << false << true;
    QTest::newRow("connected to the site already") << before << after << true << true << true << false << true;
    QTest::newRow("answered Não") << before << after << false << false << false << false << true;
    QTest::newRow("board holds it already") << before << before << false << true << false << false << true;
    QTest::newRow("the board does not keep it") << before << after << false << true << true << false << false;
    QTest::newRow("dump refused on connecting") << before << after << false << true << false << true << true;
    QTest::newRow("dump refused on reading again") << before << after << true << true << false << true << true;
}

void TestRepetidoras::restoreFromHistory()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, board);
    QFETCH(bool, connectedFirst);
    QFETCH(bool, yes);
    QFETCH(bool, written);
    QFETCH(bool, refusedDump);
    QFETCH(bool, keeps);

    BoardSimulator::Options options = keeping(board);
    options.keepsWrites = keeps;
    BoardSimulator serra(options);
    QVERIFY2(serra.isValid(), qPrintable(serra.errorString()));
    writeFile(siteBookPath(), QStringLiteral("serra %1\n").arg(serra.portPath()).toUtf8());
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(recordRead(siteHistoryFolder("serra"), record, now.addSecs(-7200)));
    recordWrite(siteHistoryFolder("serra"), configWith(7, "PY2SER", false), now.addSecs(-3600));

    if (connectedFirst) {
        throughSitesDialog([&](SitesDialog *d) {
            selectSite(d, "serra");
            QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
        });
        QTRY_COMPARE(f->frm().boardSession().dump().bytes, board);
        tick();
        QCOMPARE(estadoDa(f->frm()), kConnected);
    }
    QByteArray undecodable = board;
    undecodable.replace(21, 3, "x30"); // the cooler field
    if (refusedDump)
        serra.setDump(undecodable);
    const int greetings = serra.greetingsSent();
    const int writesBefore = writesIn("serra");
    serra.clearReceived();

    // The oldest record, the read, is the one put back.
    QCOMPARE(restoreRecordOfRow("serra", 1), 2);
    QCOMPARE(f->frm().siteName(), QString("serra"));
    QVERIFY(serra.waitForGreetingsSent(greetings + 1));

    ModalCatcher catcher([yes](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->button(QMessageBox::Yes) && yes)
            box->button(QMessageBox::Yes)->click();
        else
            ModalCatcher::answer(modal);
    });
    // The wait's ticks, by hand, until the board's dump has been taken.
    QTRY_VERIFY((tick(), catcher.count() >= 1));
    if (refusedDump) {
        QTRY_COMPARE(estadoDa(f->frm()), kIdle);
        QCOMPARE(catcher.count(), 1);
        QVERIFY2(!catcher.texts().first().startsWith(kRestoreQuestion), qPrintable(catcher.texts().first()));
        QVERIFY(serra.waitForToolClosed());
        QCOMPARE(serra.received(), QByteArray());
        QCOMPARE(serra.dump(), undecodable);
        QCOMPARE(writesIn("serra"), writesBefore);
        return;
    }
    if (!written) {
        QTRY_COMPARE(estadoDa(f->frm()), kConnected);
        if (board == record) {
            // The board changed since its last write: that is told first.
            QCOMPARE(catcher.count(), 2);
            QVERIFY(catcher.texts().first().startsWith("A placa mudou desde a última gravação"));
            QCOMPARE(catcher.texts().last(), kAlreadyRestored);
        } else {
            QCOMPARE(catcher.count(), 1);
            QVERIFY2(catcher.texts().first().startsWith(kRestoreQuestion), qPrintable(catcher.texts().first()));
        }
        QCOMPARE(serra.received(), QByteArray());
        QCOMPARE(serra.dump(), board);
        QCOMPARE(writesIn("serra"), writesBefore);
        return;
    }
    // The write reads the board back itself, once, and the comparison with
    // the record follows the write's own news.
    QTRY_VERIFY((tick(), catcher.texts().contains(kSent) && catcher.texts().last() != kSent));
    QCOMPARE(catcher.texts().at(catcher.texts().size() - 2), kSent);
    QCOMPARE(estadoDa(f->frm()), kConnected);
    QCOMPARE(serra.greetingsSent(), greetings + 2);
    const QString question = catcher.texts().first();
    if (!keeps) {
        QVERIFY2(catcher.texts().last().startsWith("A placa não ficou com a configuração do registro; difere em:\n"),
                 qPrintable(catcher.texts().last()));
        QVERIFY2(catcher.texts().last().contains("Beep Cortesia: placa Beep 7, registro Beep 1"),
                 qPrintable(catcher.texts().last()));
        QCOMPARE(serra.received(), record);
        QCOMPARE(serra.dump(), board);
        // Sent, never a write: the board's state is not judged by it.
        QCOMPARE(writesIn("serra"), writesBefore);
        QCOMPARE(kindsIn("serra").mid(2), (QStringList{"enviada, não confirmada", "leitura"}));
        QCOMPARE(recordBytes(siteRecords(siteHistoryFolder("serra")).at(2)), record);
        return;
    }
    QCOMPARE(catcher.texts().last(), kRestoreKept);
    QVERIFY2(question.startsWith(kRestoreQuestion), qPrintable(question));
    QVERIFY2(question.contains("Beep Cortesia: placa Beep 7, registro Beep 1"), qPrintable(question));
    QVERIFY2(question.contains("Ativar Beacon: placa não, registro sim"), qPrintable(question));
    QCOMPARE(serra.received(), record);
    QCOMPARE(serra.dump(), record);
    QCOMPARE(writesIn("serra"), writesBefore + 1);
    QCOMPARE(kindsIn("serra").last(), QString("gravação"));
    QCOMPARE(recordBytes(siteRecords(siteHistoryFolder("serra")).last()), record);
    // The window shows what the board holds now.
    QCOMPARE(f->frm().MontarStringConfig(), configWith(1, "PY2SER"));
}

void TestRepetidoras::recordNotExactlyAConfigurationIsRefused_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("told");
    QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'x') << "tem 10485792 bytes";
    QTest::newRow("an escape and text after") << QByteArray("\x1b[2J texto") << "tem 42 bytes";
}

// As zunro-cli restaurar and gravar: a record goes back whole or not at all,
// never as the first 32 bytes of a longer file. Nothing is opened.
void TestRepetidoras::recordNotExactlyAConfigurationIsRefused()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, told);
    BoardSimulator serra(keeping(configWith(7, "PY2SER", false)));
    QVERIFY2(serra.isValid(), qPrintable(serra.errorString()));
    writeFile(siteBookPath(), QStringLiteral("serra %1\n").arg(serra.portPath()).toUtf8());
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<SiteRecord> read = recordRead(siteHistoryFolder("serra"), configWith(1, "PY2SER"), now.addSecs(-7200));
    QVERIFY(read);
    recordWrite(siteHistoryFolder("serra"), configWith(7, "PY2SER", false), now.addSecs(-3600));
    writeFile(read->path, configWith(1, "PY2SER") + tail);

    const QStringList texts = throughSitesDialog(
        [&](SitesDialog *d) {
            selectSite(d, "serra");
            QTest::mouseClick(button(d, "historico"), Qt::LeftButton);
        },
        [&](QWidget *modal) {
            if (auto *h = qobject_cast<SiteHistoryDialog *>(modal)) {
                h->registros()->selectRow(1);
                QTest::mouseClick(button(h, "restaurar"), Qt::LeftButton);
                if (h->isVisible())
                    h->reject();
                return;
            }
            ModalCatcher::answer(modal);
        });
    const QStringList refusals = texts.filter("não é uma configuração");
    QCOMPARE(refusals.size(), 1);
    QVERIFY2(refusals.first().contains(told + "; são precisos 32. Nada foi gravado."), qPrintable(refusals.first()));
    QCOMPARE(serra.openCount(), 0);
    QCOMPARE(serra.received(), QByteArray());
    QCOMPARE(writesIn("serra"), 1);
}

void TestRepetidoras::anotherRepeatersBoardIsAskedAbout_data()
{
    QTest::addColumn<bool>("restore"); // "Restaurar na placa", else "6. Gravar..."
    QTest::addColumn<bool>("yes");
    QTest::newRow("6. Gravar, Não") << false << false;
    QTest::newRow("6. Gravar, Sim") << false << true;
    QTest::newRow("Restaurar na placa, Não") << true << false;
    QTest::newRow("Restaurar na placa, Sim") << true << true;
}

// serra's address leads to another repeater's board (PY2TOR): connected
// through the book, its read stays out of serra's history, and a write asks
// first, "Não" by default; "Sim" writes, and the history takes the read and
// the write.
void TestRepetidoras::anotherRepeatersBoardIsAskedAbout()
{
    QFETCH(bool, restore);
    QFETCH(bool, yes);
    BoardSimulator torre(keeping(configWith(2, "PY2TOR")));
    QVERIFY2(torre.isValid(), qPrintable(torre.errorString()));
    writeFile(siteBookPath(), QStringLiteral("serra %1\n").arg(torre.portPath()).toUtf8());
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(recordRead(siteHistoryFolder("serra"), configWith(1, "PY2SER"), now.addSecs(-7200)));
    recordWrite(siteHistoryFolder("serra"), configWith(4, "PY2SER"), now.addSecs(-3600));

    throughSitesDialog([&](SitesDialog *d) {
        selectSite(d, "serra");
        QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
    });
    QTRY_COMPARE(f->frm().boardSession().dump().bytes, configWith(2, "PY2TOR"));
    {
        ModalCatcher catcher;
        tick();
        QTRY_COMPARE(estadoDa(f->frm()), kConnected);
    }
    QCOMPARE(kindsIn("serra"), (QStringList{"leitura", "gravação"}));
    torre.clearReceived();

    QString question;
    ModalCatcher catcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->text().startsWith("A placa conectada tem o indicativo")) {
            question = box->text();
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            return (yes ? box->button(QMessageBox::Yes) : box->button(QMessageBox::No))->click();
        }
        if (box && box->button(QMessageBox::Yes))
            return box->button(QMessageBox::Yes)->click();
        ModalCatcher::answer(modal);
    });
    if (restore) {
        QCOMPARE(restoreRecordOfRow("serra", 1), 2); // the read
        QTRY_VERIFY((tick(), !question.isEmpty()));
    } else {
        f->find<QComboBox>("beep")->setCurrentIndex(9);
        QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
        QTRY_VERIFY(!question.isEmpty());
    }
    QCOMPARE(question, QString("A placa conectada tem o indicativo \"PY2TOR\", mas o histórico de serra espera "
                               "\"PY2SER\": o endereço pode levar à placa de outra repetidora.\n\n"
                               "Gravar nesta placa assim mesmo?"));
    if (!yes) {
        QTRY_COMPARE(estadoDa(f->frm()), kConnected);
        QCOMPARE(torre.received(), QByteArray());
        QCOMPARE(torre.dump(), configWith(2, "PY2TOR"));
        QCOMPARE(kindsIn("serra"), (QStringList{"leitura", "gravação"}));
        return;
    }
    const QByteArray expected = restore ? configWith(1, "PY2SER") : configWith(9, "PY2TOR");
    QTRY_COMPARE(torre.dump(), expected);
    QTRY_VERIFY(catcher.texts().contains(kSent));
    QCOMPARE(kindsIn("serra").mid(0, 4), (QStringList{"leitura", "gravação", "leitura", "gravação"}));
    const QList<SiteRecord> records = siteRecords(siteHistoryFolder("serra"));
    QCOMPARE(recordBytes(records.at(2)), configWith(2, "PY2TOR"));
    QCOMPARE(recordBytes(records.at(3)), expected);
}

// A write whose record the history cannot keep (its folder read-only, for
// root too) stands on the board, and the window says the record is missing
// right after its success.
void TestRepetidoras::aWriteTheHistoryCannotKeepIsTold()
{
    if (const QString why = PrivateMounts::unavailableReason(); !why.isEmpty())
        QSKIP(qPrintable("a folder cannot be made read-only for root here: " + why));
    BoardSimulator serra(keeping(configWith(1, "PY2SER")));
    QVERIFY2(serra.isValid(), qPrintable(serra.errorString()));
    writeFile(siteBookPath(), QStringLiteral("serra %1\n").arg(serra.portPath()).toUtf8());
    throughSitesDialog([&](SitesDialog *d) {
        selectSite(d, "serra");
        QTest::mouseClick(button(d, "conectar"), Qt::LeftButton);
    });
    QTRY_COMPARE(f->frm().boardSession().dump().bytes, configWith(1, "PY2SER"));
    tick();
    QCOMPARE(estadoDa(f->frm()), kConnected);
    QCOMPARE(kindsIn("serra"), QStringList{"leitura"});

    const QString folder = siteHistoryFolder("serra");
    const QString why = PrivateMounts::makeReadOnly(folder);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const auto undo = qScopeGuard([&] { PrivateMounts::unmount(folder); });
    ModalCatcher catcher;
    f->find<QComboBox>("beep")->setCurrentIndex(7);
    QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 2);
    QCOMPARE(catcher.texts().first(), kSent);
    QVERIFY2(catcher.texts().last().startsWith("A gravação não pôde ser registrada no histórico de serra:\n"),
             qPrintable(catcher.texts().last()));
    QVERIFY2(catcher.texts().last().contains("Read-only file system"), qPrintable(catcher.texts().last()));
    QVERIFY2(catcher.texts().last().contains("\"Restaurar na placa\" não a desfaz"), qPrintable(catcher.texts().last()));
    // The board takes the bytes from its line in its own time.
    QTRY_COMPARE(serra.dump(), configWith(7, "PY2SER"));
    QCOMPARE(kindsIn("serra"), QStringList{"leitura"});
}
