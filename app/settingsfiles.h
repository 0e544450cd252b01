// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class LogView;
class QFileDialog;
class QWidget;
class SettingsOrigin;

// The main window's files: configuration files loaded into the settings
// and saved from them, the copies of what boards held, and the log saved as
// text. Each file dialog is Qt's own (the same on every system, and one that
// tests drive as a user does), made on first use and kept, so that it offers
// the last name chosen in it.
class SettingsFiles
{
public:
    SettingsFiles(QWidget *window, SettingsOrigin &origin, const QString &copiesFolder);

    // "Carregar de Arquivo".
    void load();
    // "Cópias da placa...": the same from the copies' folder.
    void loadCopy();
    // Loads the file into the settings and tells it.
    void loadFile(const QString &path);
    // "Salvar em Arquivo", once the settings can go as they are.
    void save();
    // The log's "Salvar como...": every byte received since it was cleared.
    void saveLog(const LogView &log);

    const QFileDialog *openDialog1() const { return OpenDialog1; }
    const QFileDialog *saveDialog1() const { return SaveDialog1; }

private:
    QFileDialog *openDialog();
    QFileDialog *saveDialog();
    QFileDialog *copiesDialog();
    QFileDialog *saveLogDialog();
    void loadWith(QFileDialog *dialog);

    QWidget *m_window;
    SettingsOrigin &m_origin;
    QString m_copiesFolder;
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;
    QFileDialog *SaveLogDialog = nullptr;
    QFileDialog *m_copiesDialog = nullptr;
};
