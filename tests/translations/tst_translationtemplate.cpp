// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The translation template holds exactly the texts that lupdate finds in the sources now: a text
// added, changed or removed without writing the template again fails here, and so does a text
// lupdate cannot read (a tr() it cannot place in a context).
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct Messages
{
    QSet<QString> texts; // context, source, comment and the translator's note, one string each
    QString error;
};

// The text of the element just begun; lupdate writes a control character such as the CR of a CR
// LF as <byte value="xd"/>.
QString elementText(QXmlStreamReader& xml)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == u"byte"_s) {
            bool ok = false;
            const uint value = xml.attributes().value("value"_L1).mid(1).toUInt(&ok, 16);
            text += ok ? QChar(char16_t(value)) : QChar::ReplacementCharacter;
        } else if (xml.isEndElement() && xml.name() != u"byte"_s) {
            break;
        }
    }
    return text;
}

// The messages of a .ts file, without their translations or where they stand in the sources.
Messages readMessages(const QString& path)
{
    Messages messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages.error = path + u": "_s + file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QMap<QString, QString> message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == u"message"_s) {
                inMessage = true;
                message.clear();
                message.insert(u"numerus"_s, xml.attributes().value("numerus"_L1).toString());
            } else if (name == u"name"_s && !inMessage) {
                context = xml.readElementText();
            } else if (inMessage &&
                       (name == u"source"_s || name == u"comment"_s || name == u"extracomment"_s)) {
                message.insert(name, elementText(xml));
            }
        } else if (xml.isEndElement() && xml.name() == u"message"_s) {
            inMessage = false;
            QStringList parts{u"context: "_s + context};
            for (auto it = message.cbegin(); it != message.cend(); ++it)
                parts.append(it.key() + u": "_s + it.value());
            messages.texts.insert(parts.join(u" | "_s).replace(u'\r', u"\\r"_s));
        }
    }
    if (xml.hasError())
        messages.error = path + u": "_s + xml.errorString();
    return messages;
}

QStringList sorted(const QSet<QString>& texts)
{
    QStringList list(texts.cbegin(), texts.cend());
    list.sort();
    return list;
}

} // namespace

class tst_TranslationTemplate : public QObject
{
    Q_OBJECT

private slots:
    void templateHoldsTheTextsOfTheSources();
};

void tst_TranslationTemplate::templateHoldsTheTextsOfTheSources()
{
    // The command the translations target runs, as CMake gives it, with a fresh file to write.
    QStringList command = QStringLiteral(ASKALOT_LUPDATE_COMMAND).split(u';');
    const QString lupdate = command.takeFirst();
    if (!QFileInfo(lupdate).isExecutable())
        QFAIL(
            "Qt's lupdate is missing: install the Debian package qt6-l10n-tools (./test.sh does)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fresh = dir.filePath(u"askalot.ts"_s);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lupdate, command << fresh);
    QVERIFY(process.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(process.readAll());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(output));
    // lupdate warns, without failing, of a text it cannot place.
    QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));

    const Messages fromSources = readMessages(fresh);
    const Messages inTemplate = readMessages(QStringLiteral(ASKALOT_TRANSLATION_TEMPLATE));
    QVERIFY2(fromSources.error.isEmpty(), qPrintable(fromSources.error));
    QVERIFY2(inTemplate.error.isEmpty(), qPrintable(inTemplate.error));
    QVERIFY(fromSources.texts.size() > 100);

    const QStringList missing = sorted(fromSources.texts - inTemplate.texts);
    const QStringList gone = sorted(inTemplate.texts - fromSources.texts);
    QVERIFY2(missing.isEmpty() && gone.isEmpty(),
             qPrintable(u"translations/askalot.ts is out of date; write it again with\n"
                        "    cmake --build build --target translations\n"
                        "In the sources, not in the template:\n    "_s +
                        missing.join(u"\n    "_s) +
                        u"\nIn the template, no longer in the sources:\n    "_s +
                        gone.join(u"\n    "_s)));
}

QTEST_GUILESS_MAIN(tst_TranslationTemplate)
#include "tst_translationtemplate.moc"
