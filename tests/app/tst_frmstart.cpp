// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/TopLevelWindows.h"
#include "support/ScriptedUi.h"
#include "support/TestDir.h"
#include "support/WindowFixture.h"
#include "ui/Design.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

const QString Welcome =
    u"Hi!  Since this is the first running of this program, it is really important that you "
    "please read the Readme file.  Please take the time to open it and read it."_s;
const QString Intro = u"Think of an object.\r\nThen answer the questions that follow."_s;
const QString NotFound = u"A required file, Objects.lst, was not found."_s;
const QByteArray SmallFile = "Is it alive\r\na cow\r\na rock\r\n"_ba;

} // namespace

class tst_frmStart : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void startUpSequence_data();
    void startUpSequence();
    void missingFileStillCountsTheStart();
    void closingWithoutStartCountsNothing();

private:
    QString storedCount() const;
    void setStoredCount(const QString& value) const;
    QPointer<frmStart> openStartWindow();
};

void tst_frmStart::init()
{
    start();
}

void tst_frmStart::cleanup()
{
    FINISH_FIXTURE();
}

QString tst_frmStart::storedCount() const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Askalot"_s, u"Askalot"_s);
    return settings.value(u"Settings/Data"_s, u"<none>"_s).toString();
}

void tst_frmStart::setStoredCount(const QString& value) const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Askalot"_s, u"Askalot"_s);
    settings.setValue(u"Settings/Data"_s, value);
}

QPointer<frmStart> tst_frmStart::openStartWindow()
{
    auto* window = new frmStart(*m, *ui);
    window->show();
    return window;
}

void tst_frmStart::looksAsDesigned()
{
    QPointer<frmStart> window = openStartWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), Design::twipsSize(5220, 3195));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(window->windowTitle().startsWith(u"Askalot"_s));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    auto* label = window->findChild<QLabel*>(u"Label1"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), u"Askalot"_s);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 48.0);
    QCOMPARE(label->geometry(), Design::twipsRect(0, 0, 5175, 2250));

    auto* start = window->findChild<QPushButton*>(u"Command1"_s);
    QVERIFY(start);
    QCOMPARE(start->text(), u"START"_s);
    QVERIFY(start->font().bold());
    QCOMPARE(start->font().pointSizeF(), 13.5);
    QCOMPARE(start->geometry(), Design::twipsRect(1440, 2340, 2265, 735));

    const QPoint centre = window->screen()->availableGeometry().center();
    QVERIFY((window->frameGeometry().center() - centre).manhattanLength() <= 2);
    window->close();
}

void tst_frmStart::startUpSequence_data()
{
    QTest::addColumn<QString>("stored");  // empty: no entry
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<QString>("failure"); // empty: the file loads
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<int>("runCount");

    QTest::newRow("first start") << QString() << SmallFile << true << QString() << u" 1"_s << 1;
    QTest::newRow("29999 counts on")
        << u" 29999"_s << SmallFile << false << QString() << u" 30000"_s << 30000;
    QTest::newRow("30000 goes back to 20000")
        << u" 30000"_s << SmallFile << false << QString() << u" 20000"_s << 20000;
    QTest::newRow("non-numeric entry counts as a first start")
        << u"junk"_s << SmallFile << true << QString() << u" 1"_s << 1;
    QTest::newRow("negative entry") << u"-7"_s << SmallFile << false << QString() << u"-6"_s << -6;
    QTest::newRow("huge entry") << u"123456789"_s << SmallFile << false << QString() << u" 20000"_s
                                << 20000;
    QTest::newRow("missing file on the first start")
        << QString() << QByteArray() << true << NotFound << u" 1"_s << 1;
    QTest::newRow("malformed file")
        << u" 5"_s << "one\r\ntwo\r\n"_ba << false
        << u"The knowledge file, Objects.lst, has 2 lines.\r\nIt must hold three lines for "
           "each position, so its number of lines must be a multiple of three."_s
        << u" 6"_s << 6;
}

void tst_frmStart::startUpSequence()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, file);
    QFETCH(bool, welcome);
    QFETCH(QString, failure);
    QFETCH(QString, storedAfter);
    QFETCH(int, runCount);

    if (!stored.isEmpty())
        setStoredCount(stored);
    if (!file.isEmpty())
        dir->write(KnowledgeFileName, file);

    if (welcome)
        ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation);
    if (failure.isEmpty()) {
        // The count is saved before the file is read.
        ui->expectMessage(u"Askalot"_s, Intro, Buttons::Ok, Icon::Information, Answer::Ok,
                          [&] { QCOMPARE(storedCount(), storedAfter); });
    } else {
        ui->expectMessage(u"Critical stop"_s, failure, Buttons::Ok, Icon::Stop);
    }

    QPointer<frmStart> window = openStartWindow();
    QTest::mouseClick(window->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QString lastPrompt;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmMain2"_s && w->isVisible())
            lastPrompt = w->findChild<QLabel*>(u"Label11"_s)->text();
    }

    VERIFY_SCRIPT(*ui);
    QCOMPARE(storedCount(), storedAfter);
    QCOMPARE(int(m->RunCount), runCount);
    QCOMPARE(int(m->PositionCount), failure.isEmpty() ? 1 : 0);
    QTRY_VERIFY(!window); // closed either way
    QCOMPARE(dir->read(KnowledgeFileName), file);

    // On success the game window is the only window, asking the question of position 1.
    const QStringList left = takeLeftoverWindows();
    if (failure.isEmpty()) {
        QCOMPARE(left, QStringList{u"frmMain2"_s});
        QCOMPARE(lastPrompt, u"Is it alive?"_s);
    } else {
        QCOMPARE(left, QStringList());
    }
}

void tst_frmStart::missingFileStillCountsTheStart()
{
    ui->expectMessage(u"Welcome"_s, Welcome, Buttons::Ok, Icon::Exclamation)
        .expectMessage(u"Critical stop"_s, NotFound, Buttons::Ok, Icon::Stop);
    QPointer<frmStart> first = openStartWindow();
    QTest::mouseClick(first->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!first);
    VERIFY_SCRIPT(*ui);

    // The next start greets no more.
    ui->expectMessage(u"Critical stop"_s, NotFound, Buttons::Ok, Icon::Stop);
    QPointer<frmStart> second = openStartWindow();
    QTest::mouseClick(second->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!second);
    QCOMPARE(storedCount(), u" 2"_s);
}

void tst_frmStart::closingWithoutStartCountsNothing()
{
    dir->write(KnowledgeFileName, SmallFile);
    QPointer<frmStart> window = openStartWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->close();
    QTRY_VERIFY(!window);
    QCOMPARE(ui->shownCount(), 0);
    QCOMPARE(storedCount(), u"<none>"_s);
    QCOMPARE(int(m->PositionCount), 0);
}

QTEST_MAIN(tst_frmStart)
#include "tst_frmstart.moc"
