// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a user on Windows meets it, run under Wine by
// scripts/windows.sh --check against a simulated board on COM1, and on Linux
// against the same simulator for the picture it is compared with:
//   - the designed window, each named control's place written to
//     geometry.txt and the window's picture to window.png;
//   - a connection on the board's port, a callsign changed and written;
//   - the settings saved to a .ro file and loaded back byte for byte.
// ZUNRO_CHECK_PORT names the board's port (on Linux, without it, the test
// starts its own simulated board); ZUNRO_CHECK_OUT is the folder for what
// it leaves behind.
#include "app/connectioncontroller.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/filebytes.h"

#ifdef ZUNRO_WITH_BOARD_SIMULATOR
#include "tests/support/boardsimulator.h"
#include "tests/support/ownhome.h"
#endif

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QString kSent = QStringLiteral("Configuração enviada com sucesso para a placa controladora!");
const QString kLoaded = QStringLiteral("Arquivo carregado com sucesso!");
const QString kCallsign = QStringLiteral("PY2WIN");

// What a control shows as text, where it shows one.
QString shownText(const QWidget *w)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<const QComboBox *>(w))
        return box->currentText();
    return {};
}

// Each named control inside the window's client area, with its place in
// that area and its text: the design fixes them, so Windows and Linux must
// agree.
QStringList placesOf(TfrmPrincipal &frm)
{
    QStringList lines;
    QWidget *area = frm.centralWidget();
    const QList<QWidget *> widgets = area->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisibleTo(&frm))
            continue;
        const QPoint at = w->mapTo(area, QPoint(0, 0));
        lines << QStringLiteral("%1 %2 %3 %4 %5 \"%6\"")
                     .arg(w->objectName())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(w->width())
                     .arg(w->height())
                     .arg(shownText(w));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Answers the window's questions with "Sim" and every other modal window
// with its default.
void answerYes(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == QStringLiteral("Sim")) {
                b->click();
                return;
            }
        }
    }
    ModalCatcher::answer(modal);
}

} // namespace

class WineWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void designedWindow();
    void connectAndWrite();
    void fileRoundTrip();

private:
    QString out(const char *name) const { return QDir(m_out).filePath(QString::fromLatin1(name)); }
    // The file dialog that the menu item opens gets this name.
    QStringList runFileItem(const char *item, const QString &path);

    QString m_port;
    QString m_out;
    QTemporaryDir m_ownOut;
    std::unique_ptr<WindowFixture> f = std::make_unique<WindowFixture>();
#ifdef ZUNRO_WITH_BOARD_SIMULATOR
    std::unique_ptr<BoardSimulator> m_board;
#endif
};

void WineWindow::initTestCase()
{
    m_port = qEnvironmentVariable("ZUNRO_CHECK_PORT");
    m_out = qEnvironmentVariable("ZUNRO_CHECK_OUT", m_ownOut.path());
    QVERIFY(QDir().mkpath(m_out));
#ifdef ZUNRO_WITH_BOARD_SIMULATOR
    useOwnTestHome();
    if (m_port.isEmpty()) {
        BoardSimulator::Options options;
        options.keepsWrites = true;
        m_board = std::make_unique<BoardSimulator>(options);
        QVERIFY2(m_board->isValid(), qPrintable(m_board->errorString()));
        m_port = m_board->portPath();
    }
#endif
    QVERIFY2(!m_port.isEmpty(), "ZUNRO_CHECK_PORT names no port");
    f->frm().setPortListing([this] { return m_port; });
    f->frm().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f->frm()));
}

void WineWindow::designedWindow()
{
    const QStringList places = placesOf(f->frm());
    QVERIFY(places.size() > 20);
    QFile file(out("geometry.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(places.join(u'\n').toUtf8() + '\n') > 0);
    QVERIFY(f->frm().grab().save(out("window.png")));
}

void WineWindow::connectAndWrite()
{
    ModalCatcher catcher(answerYes);
    press(f->frm(), "Button1");
    QTRY_COMPARE_WITH_TIMEOUT(f->frm().connection().state(), ConnectionController::State::Connected, 30000);
    QVERIFY2(catcher.texts().isEmpty(), qPrintable(catcher.texts().join(u'|')));

    auto *callsign = f->find<QLineEdit>("edtIndicativo");
    QVERIFY(!callsign->text().isEmpty());
    callsign->setFocus();
    callsign->selectAll();
    QTest::keyClicks(callsign, kCallsign);
    QCOMPARE(callsign->text(), kCallsign);
    QTest::mouseClick(f->find("Button3"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(catcher.texts().contains(kSent), 30000);
#ifdef ZUNRO_WITH_BOARD_SIMULATOR
    if (m_board)
        QTRY_VERIFY(m_board->dump().startsWith(kCallsign.toLatin1()));
#endif
}

QStringList WineWindow::runFileItem(const char *item, const QString &path)
{
    ModalCatcher catcher([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return ModalCatcher::answer(modal);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QDir::toNativeSeparators(path));
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible())
            dialog->reject();
    });
    press(f->frm(), item);
    // The file dialog, then the message that tells how it went.
    if (!QTest::qWaitFor([&] { return catcher.count() >= 2; }, 30000))
        return {QStringLiteral("<no message after the file dialog>")};
    return catcher.texts();
}

void WineWindow::fileRoundTrip()
{
    const QString first = out("janela.ro");
    const QString second = out("janela-de-novo.ro");
    QFile::remove(first);
    QFile::remove(second);
    runFileItem("MenuItem5", first);
    QVERIFY2(fileBytes(first).startsWith(kCallsign.toLatin1()), fileBytes(first).constData());
    f->find<QLineEdit>("edtIndicativo")->setText(QStringLiteral("OUTRO"));
    QVERIFY(runFileItem("MenuItem6", first).contains(kLoaded));
    QCOMPARE(f->find<QLineEdit>("edtIndicativo")->text(), kCallsign);
    runFileItem("MenuItem5", second);
    QCOMPARE(fileBytes(second), fileBytes(first));
}

QTEST_MAIN(WineWindow)
#include "wine_window.moc"
