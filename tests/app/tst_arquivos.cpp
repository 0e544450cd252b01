// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/boardsimulator.h"
#include "tests/support/smallfilesystem.h"
#include "config/configstring.h"
#include "config/textrules.h"
#include "config/visibletext.h"
#include "app/errorreport.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/testdata.h"
#include "app/logview.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>

namespace {

// Drives the window's save and load commands and its log export from the menus, with file dialogs
// and message boxes answered automatically, and checks the texts shown, the bytes on disk and the
// state of the controls. Each test starts from a fresh window built by init() and dropped by
// cleanup(), while the temporary folder lasts as long as the test object. Tests mostly go through
// run(), which starts an action, types a path into the dialog that opens and returns the messages.
// Many tests first move the window away from the expected result, so that a command that did
// nothing would not pass.
const QByteArray kOther = buildConfigString(boardExample());
const QString kLoaded = QStringLiteral("Arquivo carregado com sucesso!");
// The saved path follows the line break, so tests append the full path, including an extension the
// dialog added.
const QString kSavedPrefix = QStringLiteral("Configuraçoes Salvas em Arquivo!\n");

// A file that cannot be opened yields a marker rather than an empty array, so a comparison can
// tell it apart from a file that exists with no bytes in it.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncates a file left by an earlier test or row. It returns void because QVERIFY and QCOMPARE
// leave the function with a bare return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// The data-driven slots pair with the _data slot of the same name. Qt Test calls init() and
// cleanup() around each data row, so no dialog memory or control value carries over from one row
// to the next.
class TestArquivos : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls initMain() before it constructs the application object, so the mounts are
    // entered ahead of any Qt application setup.
    static void initMain() { PrivateMounts::enter(); }

private Q_SLOTS:
    void init();
    void cleanup() { f.reset(); }

    void saveDefaultsWritesTheWorkedExample();
    void loadRestoresEverySetting();
    void roundTripThroughAFile();
    void callsignBytesThroughTheWindow_data();
    void callsignBytesThroughTheWindow();
    void typedCallsignReplacesTheKeptBytes();
    void load_data();
    void load();
    void outOfRangeStaysShownUntilRead();
    void loadMissingTypedName();
    void loadFromTheFolderPicture();
    void saveRefusals_data();
    void saveRefusals();
    void saveOntoReadOnlyFileKeepsIt();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();
    void cancelChangesNothing();
    void nameWithoutExtensionGetsRo();
    void dialogsRememberTheLastName();
    void filesNeverTouchTheBoard();
    void logSavedAsText();
    void logSaveFailureIsReported();

private:
    // Runs the handler; the file dialog that comes is answered with typed
    // (empty: cancelled), message boxes with OK. Returns the texts shown.
    // Chooses the menu item, whose file dialog gets the typed name.
    QStringList run(const char *item, const QString &typed)
    {
        return run([&] { press(f->frm(), item); }, typed);
    }
    QStringList run(const std::function<void()> &action, const QString &typed);
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<WindowFixture> f;
    // Shared by the tests of one run: names such as placa.ro and salvo.ro are reused, so a test
    // must write or save a file itself before relying on its content.
    QTemporaryDir m_dir;
    // One entry per file dialog met by run(), in order, as "objectName|title|filters|proposed
    // name". Emptied by init().
    QStringList m_dialogs;
};

void TestArquivos::init()
{
    QVERIFY(m_dir.isValid());
    f = std::make_unique<WindowFixture>();
    f->frm().show();
    m_dialogs.clear();
}

// The catcher has to exist before the action starts, because the action blocks inside the modal
// windows that the catcher answers. The action runs under ErrorReport::run(), so a failure appears
// as a window named errorReport.
QStringList TestArquivos::run(const std::function<void()> &action, const QString &typed)
{
    ModalCatcher catcher([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            ModalCatcher::answer(modal);
            return;
        }
        // Recorded before the name is typed, so the last field is what the dialog itself proposed.
        // Several filters are joined with semicolons.
        m_dialogs << dialog->objectName() + QLatin1Char('|') + dialog->windowTitle() + QLatin1Char('|')
                + dialog->nameFilters().join(QLatin1Char(';')) + QLatin1Char('|')
                + dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        // An empty name stands for the user cancelling, so a test cannot use it to try accepting
        // an empty file name.
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        // A dialog that refused the name would stay open.
        if (dialog->isVisible())
            dialog->reject();
    });
    ErrorReport::run(action);
    QStringList shown;
    // The markers come after all the texts, not between them: a failed command returns its message
    // first and "error" last, which is why failure tests expect a list of two.
    for (int i = 0; i < catcher.windows().size(); ++i) {
        if (catcher.windows().at(i) == QLatin1String("errorReport"))
            shown << QStringLiteral("error");
    }
    return catcher.texts() + shown;
}

void TestArquivos::saveDefaultsWritesTheWorkedExample()
{
    // Nothing is set beforehand, so this also checks that a new window holds the values of a
    // default ConfigPlaca.
    const QStringList shown = run("MenuItem5", path("padrao.ro"));
    QCOMPARE(contentOf(path("padrao.ro")), buildConfigString(ConfigPlaca{}));
    QCOMPARE(shown, QStringList{kSavedPrefix + path("padrao.ro")});
    QCOMPARE(m_dialogs, QStringList{QStringLiteral("SaveDialog1|Salvar arquivo de configuração|Arquivo de Config (*.ro)|")});
}

void TestArquivos::loadRestoresEverySetting()
{
    writeFile(path("padrao.ro"), buildConfigString(ConfigPlaca{}));
    // The window must differ from the defaults before loading, or the final comparison would hold
    // even if the file were ignored.
    f->frm().AplicarStringConfig(kOther);
    const QStringList shown = run("MenuItem6", path("padrao.ro"));
    QCOMPARE(shown, QStringList{kLoaded});
    QCOMPARE(f->frm().lerControles(), ConfigPlaca{});
    QCOMPARE(m_dialogs, QStringList{QStringLiteral("OpenDialog1|Selecione um arquivo de configuração existente|"
                                                   "Arquivos de Configs (*.ro)|Controladora de Repetidora")});
}

void TestArquivos::roundTripThroughAFile()
{
    f->frm().AplicarStringConfig(kOther);
    run("MenuItem5", path("outra.ro"));
    QCOMPARE(contentOf(path("outra.ro")), kOther);
    // Overwrites the controls between saving and loading, so the last comparison can be met by the
    // file's content alone.
    f->frm().AplicarStringConfig(buildConfigString(ConfigPlaca{}));
    QCOMPARE(run("MenuItem6", path("outra.ro")), QStringList{kLoaded});
    QCOMPARE(f->frm().MontarStringConfig(), kOther);
}

void TestArquivos::callsignBytesThroughTheWindow_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("back");

    for (const CallsignBytes &c : callsignByteCases())
        QTest::newRow(c.name.constData()) << c.field + kOther.mid(10) << c.back + kOther.mid(10);
}

// Loaded and saved again untouched, a file gives back its callsign's bytes,
// and the edit shows each of them, none as a control character.
void TestArquivos::callsignBytesThroughTheWindow()
{
    // The first ten bytes are the callsign field and the rest comes from kOther. What is expected
    // back is a separate column because it need not equal the field that was loaded.
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, back);
    writeFile(path("placa.ro"), content);
    QCOMPARE(run("MenuItem6", path("placa.ro")), QStringList{kLoaded});

    const QString shown = f->find<QLineEdit>("edtIndicativo")->text();
    // The expected text is derived from the raw ten bytes: blanks and controls are trimmed first,
    // and what remains is made visible.
    QCOMPARE(shown, visibleText(TextRules::trimmedBlanksAndControls(QByteArrayView(content).first(10))));
    // Refuses code points below 0x20 and those from 0x7f to 0x9f, so DEL and the C1 controls count
    // as control characters too.
    for (const QChar c : shown)
        QVERIFY2(c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f), qPrintable(shown));

    QCOMPARE(run("MenuItem5", path("salvo.ro")), QStringList{kSavedPrefix + path("salvo.ro")});
    QCOMPARE(contentOf(path("salvo.ro")), back);
}

// Once the user types a callsign, the typed text is the callsign.
void TestArquivos::typedCallsignReplacesTheKeptBytes()
{
    // The literal is split after \x01 because the C of CALL is a hexadecimal digit and would be
    // read as part of the escape. The field is exactly ten bytes: eight and two blanks.
    writeFile(path("placa.ro"), QByteArray("N0\xff\x01" "CALL  ") + kOther.mid(10));
    QCOMPARE(run("MenuItem6", path("placa.ro")), QStringList{kLoaded});
    auto *edit = f->find<QLineEdit>("edtIndicativo");
    QCOMPARE(edit->text(), QStringLiteral("N0\\xFF\\x01CALL"));

    edit->setFocus();
    // Selecting the whole text makes the first key replace it. Key clicks emit textEdited as real
    // typing does, which setText() would not.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("py2xyz"));
    QCOMPARE(edit->text(), QStringLiteral("py2xyz"));
    QCOMPARE(run("MenuItem5", path("salvo.ro")), QStringList{kSavedPrefix + path("salvo.ro")});
    // The edit keeps the lower case that was typed; the file gets upper case, padded with four
    // blanks to the ten bytes of the field.
    QCOMPARE(contentOf(path("salvo.ro")), QByteArray("PY2XYZ    ") + kOther.mid(10));
}

void TestArquivos::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("after"); // the window's string after loading
    QTest::addColumn<QStringList>("shown");

    // The configuration string is 32 bytes long, so whatever follows it is ignored: two bytes of
    // line break in the first row, eight digits in the second.
    const QStringList loaded{kLoaded};
    QTest::newRow("32 bytes and CR LF") << kOther + "\r\n" << kOther << loaded;
    QTest::newRow("40 bytes") << kOther + "12345678" << kOther << loaded;
    QTest::newRow("31 bytes from a 3-digit password")
        << buildConfigString(ConfigPlaca{.senha = QByteArrayLiteral("835"), .beepNoLink = true, .beepRotativo = true})
        // The flags slide left by one: the password takes the first of them.
        << buildConfigString(ConfigPlaca{.beepNoLink = true, .desabilitado = true, .beacon = false}) << loaded;
    // What the window cannot hold is applied by the write rules, then told.
    const auto file = [](const std::function<void(ConfigPlaca &)> &change) {
        // Starts from the same settings as kOther, which load() applies beforehand, so a row
        // differs from the window's previous state just by its own change.
        ConfigPlaca c = boardExample();
        change(c);
        return buildConfigString(c);
    };
    const QString notHeld = QStringLiteral("Valores fora dos limites da janela:\n");
    QTest::newRow("interval 45 and beep 99")
        << file([](ConfigPlaca &c) {
               // 45 is clamped to the upper limit of 30, but 99 has no list entry and leaves the
               // selection alone. The expected string therefore changes the interval and keeps the
               // beep of boardExample().
               c.beaconIntervalo = 45;
               c.beep = 99;
           })
        << file([](ConfigPlaca &c) { c.beaconIntervalo = 30; })
        << QStringList{kLoaded, notHeld + QStringLiteral("Intervalo mins: 45 está fora de 3 a 30; será gravado 30\n"
                                                         "Beep Cortesia: 99 não existe; continua Beep 7")};
    QTest::newRow("spins below their ranges, lists past theirs")
        << file([](ConfigPlaca &c) {
               // The spins are raised to their lower limits, 2 to 3 and 0 to 1, while the two
               // lists keep their selection. The expected string sets just the interval because
               // boardExample() already has a tempoMaxTx of 1.
               c.beaconIntervalo = 2;
               c.cosRx = 3;
               c.cosLink = 9;
               c.tempoMaxTx = 0;
           })
        << file([](ConfigPlaca &c) { c.beaconIntervalo = 3; })
        << QStringList{kLoaded, notHeld + QStringLiteral("Intervalo mins: 2 está fora de 3 a 30; será gravado 3\n"
                                                         "COR do Rádio RX da Repetidora: 3 não existe; continua "
                                                         "VOX - Detecção de Áudio\n"
                                                         "COR do Rádio LINK: 9 não existe; continua HIGH (1) quando ativo\n"
                                                         "Tempo MAX de TX: 0 está fora de 1 a 9; será gravado 1")};
    QTest::newRow("negative values are kept and written")
        << file([](ConfigPlaca &c) {
               // Unlike the values above, these are neither clamped nor dropped: the same three go
               // back into the string, and the message still lists them as not held by the window.
               c.beep = -1;
               c.tolerancia = QByteArrayLiteral("-50");
               c.cooler = -5;
           })
        << file([](ConfigPlaca &c) {
               c.beep = -1;
               c.tolerancia = QByteArrayLiteral("-50");
               c.cooler = -5;
           })
        << QStringList{kLoaded, notHeld + QStringLiteral("Beep Cortesia: -1 não existe; a lista fica sem seleção e "
                                                         "será gravado -1\n"
                                                         "Tolerância p/ Beep (ms): \"-50\" não é um número de até 4 "
                                                         "algarismos; será gravado \"-50\"\n"
                                                         "Cooler: -5 está fora de 0 a 999; será gravado -5")};
    QTest::newRow("password of letters")
        << file([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("ab12"); })
        << file([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("ab12"); })
        << QStringList{kLoaded, notHeld + QStringLiteral("Senha Controle Remoto: \"ab12\" não é um número de até 4 "
                                                         "algarismos; será gravado \"ab12\"")};
    // In this row and the two after it the parse fails, so the window must still give kOther: a
    // failed load may not leave some settings applied.
    QTest::newRow("empty file") << QByteArray() << kOther
        << QStringList{QStringLiteral("\"\" is an invalid integer"), QStringLiteral("error")};
    // The three extra bytes push the callsign's trailing blanks into the two-character number that
    // starts at offset 10, hence the two blanks quoted in the message.
    QTest::newRow("byte-order mark shifts the fields") << "\xEF\xBB\xBF" + buildConfigString(ConfigPlaca{}) << kOther
        << QStringList{QStringLiteral("\"  \" is an invalid integer"), QStringLiteral("error")};
    // The callsign takes the ten bytes "hello, wor", so the number after it is read from the
    // remaining "ld".
    QTest::newRow("other text") << QByteArray("hello, world") << kOther
        << QStringList{QStringLiteral("\"ld\" is an invalid integer"), QStringLiteral("error")};
}

void TestArquivos::load()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, shown);
    writeFile(path("caso.ro"), content);
    // Gives lists a known selection to keep when the file's value has no entry, and failed loads a
    // known state to preserve.
    f->frm().AplicarStringConfig(kOther);
    QCOMPARE(run("MenuItem6", path("caso.ro")), shown);
    QCOMPARE(f->frm().MontarStringConfig(), after);
}

// The message reads the controls without the reading's effect: until the
// settings are saved or written, the edit shows what the file said.
void TestArquivos::outOfRangeStaysShownUntilRead()
{
    ConfigPlaca c = boardExample();
    c.beaconIntervalo = 45;
    writeFile(path("fora.ro"), buildConfigString(c));
    // Two texts: the success message and the list of values out of range.
    QCOMPARE(run("MenuItem6", path("fora.ro")).size(), 2);
    auto *edit = f->find<QLineEdit>("edtBeaconIntervalo");
    // Must be checked before MontarStringConfig(), since that call reads the controls with effect
    // and turns the 45 into 30.
    QCOMPARE(edit->text(), QStringLiteral("45"));
    c.beaconIntervalo = 30;
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(c));
    QCOMPARE(edit->text(), QStringLiteral("30"));
}

void TestArquivos::loadMissingTypedName()
{
    f->frm().AplicarStringConfig(kOther);
    // An empty list means no message box at all, neither success nor error; run() rejects the
    // dialog if it is still open.
    QCOMPARE(run("MenuItem6", path("nao-existe.ro")), QStringList());
    // A folder is not a configuration file either.
    QCOMPARE(run("MenuItem6", m_dir.path() + QStringLiteral("/..")), QStringList());
    QCOMPARE(f->frm().MontarStringConfig(), kOther);

    // An existing file that cannot be read goes to the error report.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("no /proc/self/mem here for an unreadable file");
    // The file exists and can be chosen, but reading it from the start fails because address 0 of
    // a process is normally not mapped.
    const QStringList shown = run("MenuItem6", QStringLiteral("/proc/self/mem"));
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(0).contains(QLatin1String("/proc/self/mem")), qPrintable(shown.at(0)));
    QCOMPARE(shown.at(1), QStringLiteral("error"));
    QCOMPARE(f->frm().MontarStringConfig(), kOther);
}

void TestArquivos::loadFromTheFolderPicture()
{
    writeFile(path("padrao.ro"), buildConfigString(ConfigPlaca{}));
    f->frm().AplicarStringConfig(kOther);
    // The picture is clicked directly instead of through run(), so this catcher does the typing
    // itself. It stays in place for both clicks and gathers the texts and windows of both.
    ModalCatcher catcher([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path("padrao.ro"));
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            ModalCatcher::answer(modal);
        }
    });
    QTest::mouseClick(f->find("Image1"), Qt::LeftButton);
    QCOMPARE(catcher.texts(), QStringList{kLoaded});
    QCOMPARE(f->frm().lerControles(), ConfigPlaca{});

    QTest::mouseClick(f->find("Image2"), Qt::LeftButton);
    QCOMPARE(catcher.texts().last(), kSavedPrefix + path("padrao.ro"));
    // The filter drops the message boxes and leaves the file dialogs, in the order they opened.
    QCOMPARE(catcher.windows().filter(QStringLiteral("Dialog1")),
             QStringList({QStringLiteral("OpenDialog1"), QStringLiteral("SaveDialog1")}));
}

void TestArquivos::saveRefusals_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("indicativo");
    QTest::addColumn<QString>("message");

    // An empty message list from the dialogs in saveRefusals() shows that refusal comes before a
    // file name is asked for.
    QTest::newRow("3-digit password") << "835" << "N0CALL" << "A senha DTMF deve ser de 4 números!";
    QTest::newRow("empty password") << "" << "N0CALL" << "A senha DTMF deve ser de 4 números!";
    // Ten characters but twelve bytes in UTF-8, as Ç and Ã take two each, so the callsign overruns
    // its ten-byte field. The message quotes the string that was built.
    QTest::newRow("accented callsign")
        << "8351" << "PY2ÇÃOABCD"
        << QStringLiteral("Erro na formulação da String de Configuração:\n")
               + QString::fromUtf8(buildConfigString(ConfigPlaca{.indicativo = QByteArrayLiteral("PY2ÇÃOABCD")}));
}

void TestArquivos::saveRefusals()
{
    QFETCH(QString, senha);
    QFETCH(QString, indicativo);
    QFETCH(QString, message);
    writeFile(path("existente.ro"), kOther);
    f->find<QLineEdit>("senha")->setText(senha);
    f->find<QLineEdit>("edtIndicativo")->setText(indicativo);
    QCOMPARE(run("MenuItem5", path("existente.ro")), QStringList{message});
    QCOMPARE(m_dialogs, QStringList());
    QCOMPARE(contentOf(path("existente.ro")), kOther);
}

void TestArquivos::saveOntoReadOnlyFileKeepsIt()
{
    writeFile(path("protegido.ro"), kOther);
    // The file must be written before its permissions are taken away, or the helper could not open
    // it.
    QVERIFY(QFile::setPermissions(path("protegido.ro"), QFile::ReadOwner | QFile::ReadUser));
    const QStringList shown = run("MenuItem5", path("protegido.ro"));
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(0).contains(path("protegido.ro")), qPrintable(shown.at(0)));
    QCOMPARE(shown.at(1), QStringLiteral("error"));
    QCOMPARE(contentOf(path("protegido.ro")), kOther);

    // Replacing a writable file asks nothing.
    writeFile(path("livre.ro"), kOther);
    QCOMPARE(run("MenuItem5", path("livre.ro")), QStringList{kSavedPrefix + path("livre.ro")});
    QCOMPARE(contentOf(path("livre.ro")), buildConfigString(ConfigPlaca{}));
}

void TestArquivos::saveOnAFullDisk_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("new file") << false;
}

// The bytes that did not fit are reported with the system's reason; what was
// on the disk stays, and no success is claimed.
void TestArquivos::saveOnAFullDisk()
{
    QFETCH(bool, oldFile);
    SmallFilesystem fs(64 * 1024);
    if (!fs.isValid())
        QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here: ") + fs.errorString()));
    const QString target = fs.filePath(QStringLiteral("bom.ro"));
    if (oldFile)
        writeFile(target, kOther);
    // Filling comes after the old file is written, which still needs room, and before the listing,
    // so that anything fill() leaves in the folder is counted on both sides.
    QVERIFY2(fs.fill(), qPrintable(fs.errorString()));
    const QStringList entriesBefore = QDir(fs.path()).entryList(QDir::Files | QDir::Hidden);

    const QStringList shown = run("MenuItem5", target);

    QCOMPARE(shown, QStringList({QStringLiteral("Não foi possível gravar o arquivo \"") + target
                                     + QStringLiteral("\": ") + qt_error_string(ENOSPC),
                                 QStringLiteral("error")}));
    // Hidden files are listed as well, so a temporary file left behind by the failed save would
    // show up.
    QCOMPARE(QDir(fs.path()).entryList(QDir::Files | QDir::Hidden), entriesBefore);
    if (oldFile)
        QCOMPARE(contentOf(target), kOther);
    else
        QVERIFY(!QFile::exists(target));
}

void TestArquivos::cancelChangesNothing()
{
    writeFile(path("a.ro"), kOther);
    QCOMPARE(run("MenuItem6", path("a.ro")), QStringList{kLoaded});
    QCOMPARE(run("MenuItem5", path("b.ro")).size(), 1);
    // Makes the window differ from b.ro, so a cancelled save that wrote anyway would change the
    // file, and a cancelled load that read a.ro would change the window.
    f->frm().AplicarStringConfig(buildConfigString(ConfigPlaca{}));
    QCOMPARE(run("MenuItem6", QString()), QStringList());
    QCOMPARE(run("MenuItem5", QString()), QStringList());
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(ConfigPlaca{}));
    QCOMPARE(contentOf(path("b.ro")), kOther);
    // Two accepted and two cancelled, which shows that the cancelled commands did open their
    // dialogs.
    QCOMPARE(m_dialogs.size(), 4);
}

void TestArquivos::nameWithoutExtensionGetsRo()
{
    QCOMPARE(run("MenuItem5", path("sem-extensao")), QStringList{kSavedPrefix + path("sem-extensao.ro")});
    QCOMPARE(contentOf(path("sem-extensao.ro")), buildConfigString(ConfigPlaca{}));
    // The extension is added before writing, so no file may appear under the bare name.
    QVERIFY(!QFile::exists(path("sem-extensao")));
}

void TestArquivos::dialogsRememberTheLastName()
{
    writeFile(path("primeiro.ro"), buildConfigString(ConfigPlaca{}));
    run("MenuItem6", path("primeiro.ro"));
    // Cancelled calls serve to read the proposed name: entries 1 and 3 of m_dialogs are the second
    // opening of the load and save dialogs.
    run("MenuItem6", QString());
    run("MenuItem5", path("salvo.ro"));
    run("MenuItem5", QString());
    QCOMPARE(m_dialogs.size(), 4);
    QVERIFY2(m_dialogs.at(1).endsWith(QLatin1String("|primeiro.ro")), qPrintable(m_dialogs.at(1)));
    QVERIFY2(m_dialogs.at(3).endsWith(QLatin1String("|salvo.ro")), qPrintable(m_dialogs.at(3)));
    QCOMPARE(f->frm().openDialog1()->directory().absolutePath(), QDir(m_dir.path()).absolutePath());
}

void TestArquivos::filesNeverTouchTheBoard()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    f->frm().setPortListing([&] { return board.portPath(); });
    // One day in milliseconds, 86,400,000, so the periodic tick does not fire during the test and
    // cannot be the source of a byte.
    f->frm().setTickIntervalForTests(24 * 3600 * 1000);
    press(f->frm(), "Button1");
    // The connection must be up before the files are used, or the silence checked below would
    // prove nothing.
    QVERIFY(board.waitForGreetingsSent(1));
    run("MenuItem5", path("placa.ro"));
    run("MenuItem6", path("placa.ro"));
    // The wait gives a stray byte time to arrive; running out without one is the expected result.
    QVERIFY(!board.waitForReceived(1, 200));
    QVERIFY(f->frm().lazSerial1().isActive());
}

// "Salvar como..." on the log writes every byte since the last "Limpar", as
// text with the log's CR LF line breaks.
void TestArquivos::logSavedAsText()
{
    auto *log = f->find<LogView>("Memo1");
    log->append("antes\r\n");
    std::unique_ptr<QMenu> menu(log->createContextMenu(nullptr));
    // Clears "antes", which must then be absent from the saved file.
    menu->findChild<QAction *>(QStringLiteral("limpar"))->trigger();
    // The length of 14 is given because the text contains a NUL, which would end a plain C string.
    // The last byte, 0xc3, is the first half of a two-byte UTF-8 character.
    log->append(QByteArray("NORVEK\rv1\n\x01\0a\xc3", 14));
    // 0xa7 completes the ç begun in the previous append, and 0xff is not valid UTF-8, so it
    // becomes U+FFFD, stored as ef bf bd. The final CR pairs with the LF of the next append to
    // make one line break, not two.
    log->append("\xa7\xff\r");
    log->append("\nfim");
    const QStringList shown = run([&] { menu->findChild<QAction *>(QStringLiteral("salvarComo"))->trigger(); },
                                  path("log"));
    QCOMPARE(shown, QStringList());
    QCOMPARE(m_dialogs, QStringList{QStringLiteral("SaveLogDialog|Salvar como...|Arquivos de texto (*.txt);Todos os arquivos (*)|")});
    // A lone CR, a lone LF and the split pair each become CR LF. The bytes 0x01 and 0 are saved
    // raw, while the view shows them as the symbols U+2401 and U+2400.
    QCOMPARE(contentOf(path("log.txt")), QByteArray("NORVEK\r\nv1\r\n\x01\0a\xc3\xa7\xef\xbf\xbd\r\nfim", 25));
    QCOMPARE(log->toPlainText(), QStringLiteral("NORVEK\nv1\n\u2401\u2400a\u00e7\uFFFD\nfim")); // unchanged by saving
}

void TestArquivos::logSaveFailureIsReported()
{
    f->find<LogView>("Memo1")->append("x");
    // Emits the signal directly, without the context menu. The path's folder does not exist, so
    // the file cannot be created.
    const QStringList shown = run([&] { Q_EMIT f->find<LogView>("Memo1")->saveRequested(); }, path("nao/existe/log.txt"));
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"")), qPrintable(shown.first()));
    QCOMPARE(shown.last(), QStringLiteral("error"));
    QVERIFY(!QFile::exists(path("nao/existe/log.txt")));
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after the
// definition for the meta-object code to compile.
QTEST_MAIN(TestArquivos)
#include "tst_arquivos.moc"
