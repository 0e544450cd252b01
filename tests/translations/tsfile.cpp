// SPDX-License-Identifier: GPL-3.0-or-later
#include "tsfile.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Reads Qt translation files into a flat list of messages, derives from such a list a translation
// with each source text in brackets, and runs outside programs with their output captured. The
// error pointers must not be null; they are written only on failure and never cleared, so they
// mean something only after one.
QList<TsMessage> readTs(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<TsMessage> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            // A context's name comes before its messages, so the last name read holds for each
            // message until the next.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            TsMessage message{context, {}, {}, {}};
            // Stops at the message's own end tag, which works only while each child is read to its
            // end; hence the skip for other elements.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    message.type = xml.attributes().value(QStringLiteral("type")).toString();
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.append(message);
        }
    }
    // Broken XML ends the loop too, so a partly read list is dropped here.
    if (xml.hasError()) {
        *error = xml.errorString();
        return {};
    }
    return messages;
}

bool writePseudoTranslation(const QString &tsPath, const QString &outPath, QString *error)
{
    const QList<TsMessage> messages = readTs(tsPath, error);
    if (messages.isEmpty())
        return false;
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = out.errorString();
        return false;
    }
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("en"));
    // Each message gets a context element of its own, so a context of three messages is written
    // three times under one name. "Open" becomes "[Open]", and without a type attribute the
    // translation counts as finished.
    for (const TsMessage &message : messages) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), message.context);
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeTextElement(QStringLiteral("source"), message.source);
        xml.writeTextElement(QStringLiteral("translation"), u'[' + message.source + u']');
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Writes are buffered, so a full disk may show only at this point.
    if (!out.flush()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

int runTool(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        *output = QStringLiteral("%1 did not finish").arg(program);
        return -1;
    }
    *output = QString::fromLocal8Bit(tool.readAll());
    // The exit code is valid only after a normal exit; a crash gives -1, as a timeout does.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}
