// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorreport.h"
#include "tests/app/modalcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <stdexcept>

namespace {

// Run in a child process: a handler fails, the report comes, and the user
// ends the program. Nothing after the report may run.
int endFromTheReport(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The catcher exists before the loop starts, so the report raised by the zero timer is
    // answered. The button is found by its object name, not by its caption.
    ModalCatcher catcher([](QWidget *modal) {
        std::fputs("report shown\n", stdout);
        // The click may end the process without a normal closing of the streams, so the line is
        // flushed to the parent's pipe first.
        std::fflush(stdout);
        modal->findChild<QAbstractButton *>(QStringLiteral("encerrar"))->click();
    });
    QTimer::singleShot(0, &app, [] {
        ErrorReport::run([] { throw std::runtime_error("falha de teste"); });
        std::fputs("went on after the report\n", stdout);
    });
    // Should the report not end the program, the loop stops here with 3, a code the parent tells
    // from EXIT_FAILURE.
    QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goOnKeepsRunning();
    void endStopsTheProgramAtOnce();
};

void TestErrorReport::goOnKeepsRunning()
{
    QString text;
    QStringList buttons;
    ModalCatcher catcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        ModalCatcher::answer(modal);
    });
    ErrorReport::run([] { throw std::runtime_error("\"x\" is an invalid integer"); });
    QCOMPARE(text, QStringLiteral("\"x\" is an invalid integer"));
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(catcher.windows(), QStringList{QStringLiteral("errorReport")});
}

void TestErrorReport::endStopsTheProgramAtOnce()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-from-the-report")});
    // The wait is twice the child's own 5 seconds, so a child that goes on ends by itself and
    // fails on its exit code rather than here.
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), EXIT_FAILURE);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("report shown\n"));
}

int main(int argc, char *argv[])
{
    // The child mode branches off before a QApplication is built: a process may hold just one, and
    // endFromTheReport makes its own.
    if (argc > 1 && qstrcmp(argv[1], "--end-from-the-report") == 0)
        return endFromTheReport(argc, argv);
    QApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
