// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// Every box that the other tests asked their scripted box service to show, shown again as a real
// box with the fonts this machine has: its texts must show whole. The scripted service writes
// each box it is asked for into the folder of records (support/ScriptedUi.cpp), so that a box
// new to the program is checked here as soon as a test shows it. CTest runs this after the
// tests that record, at the normal size and twice as large.

#include "support/CheckingUi.h"
#include "support/TopLevelWindows.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

struct RecordedBox
{
    QJsonObject box;
    QString recordedBy; // the test that first asked for it
};

// Every box of the records, each once, in a fixed order.
std::map<QString, RecordedBox> recordedBoxes(const QString& folder)
{
    std::map<QString, RecordedBox> boxes;
    const QDir records(folder);
    for (const QString& name : records.entryList({u"*.jsonl"_s}, QDir::Files, QDir::Name)) {
        QFile file(records.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject box = QJsonDocument::fromJson(line).object();
            if (box.isEmpty())
                continue;
            const QString key = QString::fromUtf8(QJsonDocument(box).toJson());
            boxes.try_emplace(key, RecordedBox{box, name.chopped(6)});
        }
    }
    return boxes;
}

Buttons buttonsNamed(const QString& name)
{
    return name == u"YesNo"_s         ? Buttons::YesNo
           : name == u"YesNoCancel"_s ? Buttons::YesNoCancel
                                      : Buttons::Ok;
}

Icon iconNamed(const QString& name)
{
    return name == u"Stop"_s          ? Icon::Stop
           : name == u"Question"_s    ? Icon::Question
           : name == u"Exclamation"_s ? Icon::Exclamation
                                      : Icon::Information;
}

} // namespace

class tst_BoxesFit : public QObject
{
    Q_OBJECT

private slots:
    void everyBoxTheTestsShowed_data();
    void everyBoxTheTestsShowed();
};

void tst_BoxesFit::everyBoxTheTestsShowed_data()
{
    QTest::addColumn<QJsonObject>("box");
    const auto boxes = recordedBoxes(QStringLiteral(ASKALOT_BOX_RECORDS));
    if (boxes.empty())
        QSKIP("no box recorded yet: the tests that record them have not run in this build");
    QSet<QString> names;
    for (const auto& [key, recorded] : boxes) {
        // A row named after the box's title and the test that showed it first.
        QString name = recorded.recordedBy + u": "_s + recorded.box[u"title"_s].toString();
        for (int n = 2; names.contains(name); ++n)
            name = recorded.recordedBy + u": "_s + recorded.box[u"title"_s].toString() +
                   u" (%1)"_s.arg(n);
        names.insert(name);
        QTest::newRow(qPrintable(name)) << recorded.box;
    }
}

void tst_BoxesFit::everyBoxTheTestsShowed()
{
    QFETCH(QJsonObject, box);
    CheckingUi ui;
    const QString title = box[u"title"_s].toString();
    const QString text = box[u"text"_s].toString();
    if (box[u"kind"_s].toString() == u"input"_s) {
        ui.inputBox(nullptr, text, title, box[u"default"_s].toString());
    } else {
        const Buttons buttons = buttonsNamed(box[u"buttons"_s].toString());
        ui.answers = {buttons == Buttons::Ok ? UiServices::Answer::Ok : UiServices::Answer::No};
        ui.messageBox(nullptr, text, buttons, iconNamed(box[u"icon"_s].toString()), title);
    }
    const QStringList left = takeLeftoverWindows();
    QVERIFY2(ui.problems.isEmpty(),
             qPrintable(u"the box titled \"%1\" with the text \"%2\":\n"_s.arg(title, text) +
                        ui.problems.join(u'\n')));
    QVERIFY2(left.isEmpty(), qPrintable(u"windows left open: "_s + left.join(u", "_s)));
}

QTEST_MAIN(tst_BoxesFit)
#include "tst_boxesfit.moc"
