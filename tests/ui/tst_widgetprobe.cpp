// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The real-display tests' probe: off unless asked for, only ever writing into a folder of the
// user's own that nobody else may enter, and telling what a screen reader would be told.
#include "support/EnvironmentChange.h"
#include "ui/WidgetProbe.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The lines of the description with that role and name.
QStringList linesOf(const QString& description, const QString& role, const QString& name)
{
    // The description holds one line per entry, with nine fields parted by tabs. The checks below
    // read the window id in field 0, the role in 1, x, y, width and height in 2 to 5, the states
    // in 6, the name in 7 and the description in 8.
    QStringList found;
    for (const QString& line : description.split(u'\n', Qt::SkipEmptyParts)) {
        // Empty fields are kept here, unlike empty lines above, so a line with no description
        // still counts nine fields and the indexes stay put.
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 9 && fields[1] == role && fields[7] == name)
            found << line;
    }
    return found;
}

} // namespace

class tst_WidgetProbe : public QObject
{
    Q_OBJECT

private slots:
    void offUnlessAskedFor();
    void onlyAPrivateFolderOfTheUser_data();
    void onlyAPrivateFolderOfTheUser();
    void answersWhenAsked();
    void describesWhatAScreenReaderHears();
};

void tst_WidgetProbe::offUnlessAskedFor()
{
    // Each change is a named object because an unnamed one would be destroyed at the end of its
    // own statement, before the probe is asked for.
    const EnvironmentChange unset("ASKALOT_WIDGET_PROBE", nullptr);
    QVERIFY(!WidgetProbe::fromEnvironment());
    const QByteArray empty;
    const EnvironmentChange emptyValue("ASKALOT_WIDGET_PROBE", &empty);
    QVERIFY(!WidgetProbe::fromEnvironment());
    // A relative folder would depend on where the program was started.
    const QByteArray relative = "probe";
    const EnvironmentChange relativeValue("ASKALOT_WIDGET_PROBE", &relative);
    // The expectation must stand before the call that warns, and the test also fails if no such
    // warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"ASKALOT_WIDGET_PROBE"_s));
    QVERIFY(!WidgetProbe::fromEnvironment());
}

void tst_WidgetProbe::onlyAPrivateFolderOfTheUser_data()
{
    // The column names and types must match the QFETCH lines of the test. A kind is either an
    // octal mode or a word that picks a branch there.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a folder of mode 0700") << u"0700"_s << true;
    QTest::newRow("a folder others may enter") << u"0755"_s << false;
    // In 0730 the group's digit 3 is write and enter, while others get 0, so this row fails on the
    // group's bits alone.
    QTest::newRow("a folder the group may write") << u"0730"_s << false;
    QTest::newRow("a link to a private folder") << u"link"_s << false;
    QTest::newRow("a plain file") << u"file"_s << false;
    QTest::newRow("no such folder") << u"missing"_s << false;
    QTest::newRow("a private folder of another user") << u"other"_s << false;
}

void tst_WidgetProbe::onlyAPrivateFolderOfTheUser()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(u"probe"_s);
    const QByteArray encoded = QFile::encodeName(path);
    if (kind == u"link") {
        const QString target = temp.filePath(u"private"_s);
        QVERIFY(QDir().mkdir(target));
        // The target is private in itself, so being reached through a link is the only ground for
        // refusal.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0700) == 0);
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(::chmod(encoded.constData(), 0700) == 0);
    } else if (kind != u"missing") {
        QVERIFY(QDir().mkdir(path));
        // The kind is read in base 8: "0755" gives 493, which is the mode 0755. Setting it with
        // chmod keeps the umask from changing it.
        const int mode = kind == u"other" ? 0700 : kind.toInt(nullptr, 8);
        QVERIFY(::chmod(encoded.constData(), mode_t(mode)) == 0);
        if (kind == u"other") {
            // QSKIP leaves the function, so without root the checks below do not run for this row.
            if (::getuid() != 0)
                QSKIP("Only root can give a folder to another user");
            QVERIFY(::chown(encoded.constData(), 65534, 65534) == 0);
        }
    }
    // The folder check and the probe's start must give the same verdict for each row.
    QCOMPARE(WidgetProbe::isPrivateFolder(path), accepted);
    const QByteArray value = encoded;
    const EnvironmentChange set("ASKALOT_WIDGET_PROBE", &value);
    // An accepted row must not expect the warning, since an expected message that never comes is a
    // failure.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"ASKALOT_WIDGET_PROBE"_s));
    QCOMPARE(bool(WidgetProbe::fromEnvironment()), accepted);
}

void tst_WidgetProbe::answersWhenAsked()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folder = temp.filePath(u"probe"_s);
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    const QByteArray value = QFile::encodeName(folder);
    const EnvironmentChange set("ASKALOT_WIDGET_PROBE", &value);
    // The variable has to be set before this call, and the result is held in a local so that the
    // probe lives while the test asks.
    const auto probe = WidgetProbe::fromEnvironment();
    QVERIFY(probe);
    QWidget window;
    window.setWindowTitle(u"Probed"_s);
    auto* button = new QPushButton(u"START"_s, &window);
    button->resize(100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Nothing is written until the test asks.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(folder + u"/widgets"_s));
    // The file stays empty: its presence alone is the request.
    QFile ask(folder + u"/ask"_s);
    QVERIFY(ask.open(QIODevice::WriteOnly));
    ask.close();
    // This wait runs the event loop until the request is gone. The answer is opened right after
    // without another wait, so it must be in place before the request is removed.
    QTRY_VERIFY(!QFile::exists(folder + u"/ask"_s));
    QFile answer(folder + u"/widgets"_s);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(linesOf(QString::fromUtf8(answer.readAll()), u"Button"_s, u"START"_s).size(), 1);
    // The answer is written whole and renamed into place: nothing else is left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"widgets"_s});
}

void tst_WidgetProbe::describesWhatAScreenReaderHears()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(u"Add"_s, &window);
    button->setAccessibleDescription(u"teaches the game"_s);
    auto* hidden = new QPushButton(u"Hidden"_s, &window);
    // A child hidden explicitly stays hidden when its parent is shown, so the window's show() does
    // not bring it back.
    hidden->hide();
    auto* list = new QListWidget(&window);
    list->addItems({u"A cat"_s, u"A dog"_s});
    layout->addWidget(button);
    layout->addWidget(hidden);
    layout->addWidget(list);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setFocus();
    // Focus arrives only once the window system has made the window active, so it is waited for.
    QTRY_VERIFY(button->hasFocus());
    // Items put in after the first description are there too.
    (void)WidgetProbe::describeShownWindows();
    // Two items replace two, so a stale list would show in the names and not in the count.
    list->clear();
    list->addItems({u"A wolf"_s, u"Bread"_s});

    const QString description = WidgetProbe::describeShownWindows();
    const QStringList add = linesOf(description, u"Button"_s, u"Add"_s);
    // A failed QCOMPARE returns from the test, so first() below is not reached with an empty list.
    QCOMPARE(add.size(), 1);
    const QStringList fields = add.first().split(u'\t');
    QCOMPARE(fields[0], QString::number(window.winId()));
    // The place is compared in screen coordinates, not in those of the window.
    const QPoint place = button->mapToGlobal(QPoint(0, 0));
    QCOMPARE(fields[2].toInt(), place.x());
    QCOMPARE(fields[3].toInt(), place.y());
    QCOMPARE(fields[4].toInt(), button->width());
    QCOMPARE(fields[5].toInt(), button->height());
    // The states are split at commas so that a whole word is matched, and the field is printed on
    // failure.
    QVERIFY2(fields[6].split(u',').contains(u"focused"_s), qPrintable(fields[6]));
    QCOMPARE(fields[8], u"teaches the game"_s);
    QVERIFY(linesOf(description, u"Button"_s, u"Hidden"_s).isEmpty());
    QCOMPARE(linesOf(description, u"ListItem"_s, u"A wolf"_s).size(), 1);
    QCOMPARE(linesOf(description, u"ListItem"_s, u"Bread"_s).size(), 1);
    QVERIFY(linesOf(description, u"ListItem"_s, u"A cat"_s).isEmpty());
}

// The macro supplies main() with an application object, and the moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_WidgetProbe)
#include "tst_widgetprobe.moc"
