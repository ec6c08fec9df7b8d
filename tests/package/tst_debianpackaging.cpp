// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// The Debian packaging in packaging/debian/ in step with the project: the changelog's version
// and day are the ones project() and the release day give, the package's description is the
// AppStream metadata's, the build dependencies are the README's, and the copyright file holds
// the project's licence.

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString Source = QStringLiteral(ASKALOT_SOURCE_DIR);

QString readText(const QString& relative)
{
    QFile file(Source + u'/' + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One stanza of a control file: each field's value with its continuation lines, which keep
// their leading space; # lines are comments.
using Stanza = QList<std::pair<QString, QString>>;

QList<Stanza> controlStanzas(const QString& text)
{
    QList<Stanza> stanzas(1);
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u'#'))
            continue;
        if (line.trimmed().isEmpty()) {
            if (!stanzas.last().isEmpty())
                stanzas.append(Stanza());
        } else if (line.startsWith(u' ') && !stanzas.last().isEmpty()) {
            stanzas.last().last().second += u'\n' + line;
        } else {
            const qsizetype colon = line.indexOf(u':');
            stanzas.last().append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
    }
    if (stanzas.last().isEmpty())
        stanzas.removeLast();
    return stanzas;
}

QString field(const Stanza& stanza, const QString& name)
{
    for (const auto& [key, value] : stanza)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

const Stanza* stanzaWith(const QList<Stanza>& stanzas, const QString& name, const QString& value)
{
    for (const Stanza& stanza : stanzas)
        if (field(stanza, name) == value)
            return &stanza;
    return nullptr;
}

// The paragraphs of a multi-line field after its first line, as Debian folds them: a line of
// a single dot parts two paragraphs.
QStringList paragraphs(const QString& value)
{
    QStringList result(1);
    const QStringList lines = value.split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line == u"."_s)
            result.append(QString());
        else
            result.last() += (result.last().isEmpty() ? QString() : u" "_s) + line;
    }
    return result;
}

struct Metainfo
{
    QString summary;
    QStringList paragraphs;
};

Metainfo metainfo()
{
    Metainfo found;
    QXmlStreamReader xml(
        readText(u"data/desktop/"_s + QStringLiteral(ASKALOT_APP_ID) + u".metainfo.xml.in"_s));
    bool inDescription = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"summary"_s)
            found.summary = xml.readElementText().simplified();
        else if (xml.isStartElement() && xml.name() == u"description"_s)
            inDescription = true;
        else if (xml.isEndElement() && xml.name() == u"description"_s)
            inDescription = false;
        else if (inDescription && xml.isStartElement() && xml.name() == u"p"_s)
            found.paragraphs.append(xml.readElementText().simplified());
    }
    return found;
}

} // namespace

class tst_DebianPackaging : public QObject
{
    Q_OBJECT

private slots:
    void changelogIsOfTheProjectsVersionAndRelease();
    void descriptionIsTheAppStreamMetadatas();
    void buildDependsOnWhatTheReadmeNamesForBuilding();
    void copyrightHoldsTheProjectsLicence();
};

void tst_DebianPackaging::changelogIsOfTheProjectsVersionAndRelease()
{
    const QStringList lines = readText(u"packaging/debian/changelog"_s).split(u'\n');
    QVERIFY(!lines.isEmpty());
    // The newest entry is the first: its heading, then its trailer line.
    static const QRegularExpression heading(u"^askalot \\(([^)]+)\\) [a-z-]+; urgency=[a-z]+$"_s);
    const QRegularExpressionMatch head = heading.match(lines.first());
    QVERIFY2(head.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(head.captured(1), QStringLiteral(ASKALOT_VERSION));

    static const QRegularExpression trailer(u"^ -- .+ <[^>]+>  (.+)$"_s);
    qsizetype at = 1;
    while (at < lines.size() && !trailer.match(lines[at]).hasMatch()) {
        QVERIFY2(lines[at].isEmpty() || lines[at].startsWith(u"  "_s), qPrintable(lines[at]));
        ++at;
    }
    QVERIFY2(at < lines.size(), "the newest entry has no trailer line");
    const QDateTime when =
        QDateTime::fromString(trailer.match(lines[at]).captured(1), Qt::RFC2822Date);
    QVERIFY2(when.isValid(), qPrintable(lines[at]));
    QCOMPARE(when.date(), QDate::fromString(QStringLiteral(ASKALOT_RELEASE_DATE), Qt::ISODate));
}

void tst_DebianPackaging::descriptionIsTheAppStreamMetadatas()
{
    const Metainfo appstream = metainfo();
    QVERIFY(!appstream.summary.isEmpty());
    QVERIFY(!appstream.paragraphs.isEmpty());

    const QList<Stanza> control = controlStanzas(readText(u"packaging/debian/control"_s));
    const Stanza* package = stanzaWith(control, u"Package"_s, u"askalot"_s);
    QVERIFY(package);
    const QString description = field(*package, u"Description"_s);
    // The synopsis is the summary without its leading article, as Debian writes synopses.
    QString summary = appstream.summary;
    summary.remove(QRegularExpression(u"^(The|A|An) "_s));
    QCOMPARE(description.section(u'\n', 0, 0), summary);
    QCOMPARE(paragraphs(description), appstream.paragraphs);
    for (const QString& line : description.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void tst_DebianPackaging::buildDependsOnWhatTheReadmeNamesForBuilding()
{
    const QStringList readme = readText(u"README.md"_s).split(u'\n');
    QString building;
    for (const QString& line : readme)
        if (line.startsWith(u"| building |"_s))
            building = line.section(u'|', 2, 2);
    QVERIFY2(!building.isEmpty(), "the README's table of packages has no row for building");
    // What every build needs comes before the first semicolon; what follows is for some builds.
    static const QRegularExpression name(u"`([a-z0-9.+-]+)`"_s);
    QStringList needed;
    for (const auto& match : name.globalMatch(building.section(u';', 0, 0)))
        needed.append(match.captured(1));
    QVERIFY(needed.size() >= 3);

    const QList<Stanza> control = controlStanzas(readText(u"packaging/debian/control"_s));
    const Stanza* source = stanzaWith(control, u"Source"_s, u"askalot"_s);
    QVERIFY(source);
    QStringList depends;
    for (const QString& relation : field(*source, u"Build-Depends"_s).split(u','))
        depends.append(relation.simplified());
    QVERIFY(depends.contains(u"debhelper-compat (= 13)"_s));
    for (const QString& package : std::as_const(needed)) {
        // build-essential, which every package build has, brings the compiler.
        if (package == u"g++"_s)
            continue;
        QVERIFY2(depends.contains(package), qPrintable(package + u" is not a build dependency"_s));
    }
    QCOMPARE(field(*source, u"Rules-Requires-Root"_s), u"no"_s);
}

void tst_DebianPackaging::copyrightHoldsTheProjectsLicence()
{
    const QList<Stanza> copyright = controlStanzas(readText(u"packaging/debian/copyright"_s));
    QVERIFY(copyright.size() >= 3);
    QCOMPARE(field(copyright.first(), u"Format"_s),
             u"https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"_s);

    const QString licence = readText(u"LICENSE"_s);
    QVERIFY(licence.startsWith(u"MIT License\n"_s));
    // The notice of the licence file, and its text, in the paragraph that names the licence of
    // every file; Debian calls this MIT licence Expat.
    const Stanza* files = stanzaWith(copyright, u"Files"_s, u"*"_s);
    QVERIFY(files);
    QCOMPARE(u"Copyright (c) "_s + field(*files, u"Copyright"_s),
             licence.section(u'\n', 2, 2).trimmed());
    QCOMPARE(field(*files, u"License"_s), u"Expat"_s);
    QString body;
    for (const Stanza& stanza : copyright)
        if (stanza.size() == 1 && field(stanza, u"License"_s).startsWith(u"Expat\n"_s))
            body = paragraphs(field(stanza, u"License"_s)).join(u' ');
    QCOMPARE(body, licence.section(u'\n', 4).simplified());
}

QTEST_GUILESS_MAIN(tst_DebianPackaging)
#include "tst_debianpackaging.moc"
