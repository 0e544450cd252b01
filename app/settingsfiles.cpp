// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsfiles.h"

#include "app/accessibility.h"
#include "app/firstuse.h"
#include "app/logview.h"
#include "app/messagebox.h"
#include "app/settingsaccess.h"
#include "app/settingsorigin.h"
#include "config/atomicwrite.h"
#include "config/configfile.h"
#include "config/configstring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// A sentence of the file dialogs and messages, marked where it is written.
QString text(const char *source)
{
    return QCoreApplication::translate("SettingsFiles", source);
}

QFileDialog *fileDialog(QWidget *parent, const QString &title, const QString &filter, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(parent, title, QString(), filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    labelFileDialogLists(dialog);
    return dialog;
}

// The file accepted in the dialog, offered again the next time; empty when
// the dialog was cancelled.
QString chosenFile(QFileDialog *dialog)
{
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QString path = dialog->selectedFiles().value(0);
    dialog->selectFile(path);
    return path;
}

const char *const kLoadTitle = QT_TRANSLATE_NOOP("SettingsFiles", "Selecione um arquivo de configuração existente");
const char *const kLoadFilter = QT_TRANSLATE_NOOP("SettingsFiles", "Arquivos de Configs (*.ro)");

} // namespace

SettingsFiles::SettingsFiles(QWidget *window, SettingsOrigin &origin, const QString &copiesFolder)
    : m_window(window)
    , m_origin(origin)
    , m_copiesFolder(copiesFolder)
{
}

QFileDialog *SettingsFiles::openDialog()
{
    return madeOnFirstUse(OpenDialog1, QStringLiteral("OpenDialog1"), [this] {
        QFileDialog *dialog = fileDialog(m_window, text(kLoadTitle), text(kLoadFilter), QFileDialog::AcceptOpen);
        // A typed name of a missing file is accepted; loading then does nothing.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(text(QT_TRANSLATE_NOOP("SettingsFiles", "Controladora de Repetidora")));
        return dialog;
    });
}

QFileDialog *SettingsFiles::saveDialog()
{
    return madeOnFirstUse(SaveDialog1, QStringLiteral("SaveDialog1"), [this] {
        QFileDialog *dialog = fileDialog(m_window, text(QT_TRANSLATE_NOOP("SettingsFiles", "Salvar arquivo de configuração")),
                                         text(QT_TRANSLATE_NOOP("SettingsFiles", "Arquivo de Config (*.ro)")),
                                         QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("ro"));
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        return dialog;
    });
}

// The copies have a load dialog of their own, so that the ordinary one keeps
// the folder the user last chose in it.
QFileDialog *SettingsFiles::copiesDialog()
{
    return madeOnFirstUse(m_copiesDialog, QStringLiteral("copiesDialog"), [this] {
        QFileDialog *dialog = fileDialog(m_window, text(kLoadTitle), text(kLoadFilter), QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::AnyFile);
        return dialog;
    });
}

QFileDialog *SettingsFiles::saveLogDialog()
{
    return madeOnFirstUse(SaveLogDialog, QStringLiteral("SaveLogDialog"), [this] {
        QFileDialog *dialog = fileDialog(m_window, text(QT_TRANSLATE_NOOP("SettingsFiles", "Salvar como...")),
                                         text(QT_TRANSLATE_NOOP("SettingsFiles", "Arquivos de texto (*.txt);;Todos os arquivos (*)")),
                                         QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        return dialog;
    });
}

void SettingsFiles::load()
{
    loadWith(openDialog());
}

void SettingsFiles::loadCopy()
{
    QDir().mkpath(m_copiesFolder);
    QFileDialog *dialog = copiesDialog();
    dialog->setDirectory(m_copiesFolder);
    loadWith(dialog);
}

void SettingsFiles::loadWith(QFileDialog *dialog)
{
    const QString path = chosenFile(dialog);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        loadFile(path);
}

// All or nothing: a file that does not decode changes no setting.
void SettingsFiles::loadFile(const QString &path)
{
    const ConfigPlaca decoded = parseConfigString(lerArquivoConfig(path));
    m_origin.load(decoded);
    ShowMessage(text(QT_TRANSLATE_NOOP("SettingsFiles", "Arquivo carregado com sucesso!")));
    m_origin.tellValuesOutOfRange(decoded);
}

// A file must load back as it was saved, so the rules for writing to the
// board hold for files too; they are checked before a name is asked for.
void SettingsFiles::save()
{
    const QByteArray config = buildConfigString(m_origin.settings().read());
    if (!m_origin.canGo(config))
        return;
    const QString path = chosenFile(saveDialog());
    if (path.isEmpty())
        return;
    gravarArquivoConfig(path, config);
    ShowMessage(text(QT_TRANSLATE_NOOP("SettingsFiles", "Configuraçoes Salvas em Arquivo!\n")) + path);
}

void SettingsFiles::saveLog(const LogView &log)
{
    const QString path = chosenFile(saveLogDialog());
    if (!path.isEmpty())
        writeFileAtomically(path, log.savedText());
}
