// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The program's own catalogue and Qt's, loaded for the user's language: a catalogue made here
// with lrelease stands in for a translation, and the windows and boxes show its texts.
#include "app/About.h"
#include "app/Installation.h"
#include "app/WindowFlow.h"
#include "game/frmMain2.h"
#include "game/GameEngine.h"
#include "kb/Module1.h"
#include "support/Skips.h"
#include "support/Tables.h"
#include "support/TestDir.h"
#include "ui/QtUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A German catalogue of three texts, one of a window and two of the core.
const QByteArray GermanTranslation = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>frmMain2</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>About</name>
    <message>
        <source>About Askalot</source>
        <translation>Über Askalot</translation>
    </message>
</context>
<context>
    <name>GameEngine</name>
    <message>
        <source>Is it %1</source>
        <translation>Ist es %1</translation>
    </message>
</context>
</TS>
)"_ba;

} // namespace

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void englishNeedsNoCatalogue();
    void catalogueForTheLanguageIsLoaded();
    void catalogueOfAnotherLanguageIsNot();
    void qtCatalogueOnlyBesideTheProgramsOwn_data();
    void qtCatalogueOnlyBesideTheProgramsOwn();

private:
    QStringList load(const QLocale& locale);

    std::unique_ptr<TestDir> dir;
};

void tst_Translations::init()
{
    dir = std::make_unique<TestDir>();
    QVERIFY(QDir().mkpath(dir->filePath(u"data/translations"_s)));
    dir->write(u"askalot_de.ts"_s, GermanTranslation);
    const QString lrelease = QStringLiteral(ASKALOT_LRELEASE);
    if (!QFileInfo(lrelease).isExecutable())
        QFAIL(
            "Qt's lrelease is missing: install the Debian package qt6-l10n-tools (./test.sh does)");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lrelease, {u"-silent"_s, dir->filePath(u"askalot_de.ts"_s), u"-qm"_s,
                             dir->filePath(u"data/translations/askalot_de.qm"_s)});
    QVERIFY(process.waitForFinished(30000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());
    qputenv("ASKALOT_DATA_DIR", dir->filePath(u"data"_s).toLocal8Bit());
}

void tst_Translations::cleanup()
{
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    qunsetenv("ASKALOT_DATA_DIR");
    dir.reset();
}

QStringList tst_Translations::load(const QLocale& locale)
{
    QStringList names;
    for (const QString& file : Installation::loadTranslations(*qApp, locale))
        names.append(QFileInfo(file).fileName());
    return names;
}

void tst_Translations::englishNeedsNoCatalogue()
{
    // The tests' own locale: no catalogue is looked for, and every text is the English one.
    QCOMPARE(load(QLocale::c()), QStringList());
    QCOMPARE(About::aboutTitle(), u"About Askalot"_s);
}

void tst_Translations::catalogueForTheLanguageIsLoaded()
{
    // A German in Austria gets the German catalogue.
    const QStringList loaded = load(QLocale(QLocale::German, QLocale::Austria));
    QVERIFY2(loaded.contains(u"askalot_de.qm"_s), qPrintable(loaded.join(u", "_s)));
    QCOMPARE(About::aboutTitle(), u"Über Askalot"_s);

    // The windows' texts, and the core's: a guess is still told by its "? ".
    Module1 m;
    makeAnimalTree(m);
    QtUiServices ui;
    QPointer<frmMain2> game = WindowFlow::gameWindow(m, ui);
    QCOMPARE(game->menuBar()->actions().value(1)->text(), u"&Hilfe"_s);
    QCOMPARE(game->menuBar()->actions().value(0)->text(), u"&Menu"_s); // not translated here
    delete game;
    const QString guess = GameEngine::guessPrompt(u"ein Hund"_s);
    QCOMPARE(guess, u"Ist es ein Hund? "_s);
    QVERIFY(GameEngine::isGuessPrompt(guess));

    // Qt's own texts, such as the standard buttons, when Debian's qt6-translations-l10n is there.
    // The test command installs them; a run that went without them is told, not passed quietly.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_de.qm"_s))
        SKIP_UNLESS_CAPABLE(testCommandCanInstallPackages(),
                            u"Qt's German catalogue is not installed (Debian package "
                            u"qt6-translations-l10n; ./test.sh installs it)"_s);
    QVERIFY2(loaded.contains(u"qtbase_de.qm"_s), qPrintable(loaded.join(u", "_s)));
    QMessageBox box(QMessageBox::Question, u"t"_s, u"t"_s, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Ja"_s);
    QCOMPARE(box.button(QMessageBox::No)->text(), u"&Nein"_s);
}

void tst_Translations::catalogueOfAnotherLanguageIsNot()
{
    const QStringList loaded = load(QLocale(QLocale::French, QLocale::France));
    QVERIFY2(!loaded.contains(u"askalot_de.qm"_s), qPrintable(loaded.join(u", "_s)));
    QCOMPARE(About::aboutTitle(), u"About Askalot"_s);
}

void tst_Translations::qtCatalogueOnlyBesideTheProgramsOwn_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("ownCatalogue"); // askalot_de.qm stays in the data folder
    QTest::newRow("French, no catalogue of the program's")
        << QLocale(QLocale::French, QLocale::France) << true;
    QTest::newRow("German, no catalogue of the program's")
        << QLocale(QLocale::German, QLocale::Germany) << false;
}

void tst_Translations::qtCatalogueOnlyBesideTheProgramsOwn()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, ownCatalogue);
    const QString qtCatalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_"_s +
                                QLocale::languageToCode(locale.language()) + u".qm"_s;
    if (!QFileInfo::exists(qtCatalogue))
        QSKIP("Qt's catalogue for the language is not installed (Debian package "
              "qt6-translations-l10n)");
    if (!ownCatalogue)
        QVERIFY(QFile::remove(dir->filePath(u"data/translations/askalot_de.qm"_s)));

    // Qt has a catalogue for the language, the program has none: every text stays English,
    // the standard buttons too.
    QCOMPARE(load(locale), QStringList());
    QMessageBox box(QMessageBox::Question, u"t"_s, u"t"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Save);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Yes"_s);
    QCOMPARE(box.button(QMessageBox::No)->text(), u"&No"_s);
    QCOMPARE(box.button(QMessageBox::Save)->text(), u"Save"_s);
    QCOMPARE(About::aboutTitle(), u"About Askalot"_s);
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
