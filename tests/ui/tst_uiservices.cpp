// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/SettingsStore.h"
#include "kb/StartupCounter.h"
#include "support/EnvironmentChange.h"
#include "support/Hangs.h"
#include "support/ModalWatcher.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/QtUiServices.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

// Drives real Qt dialogs and checks what QtUiServices and the window helpers do with them. A call
// such as messageBox() or saveFileName() blocks until its window is gone, so the test first makes
// a ModalWatcher, whose callback notes what the open window shows and presses its keys or buttons.
// Once the call returns, the test checks ran() and then compares the notes and the returned value.
// The settings tests work on files instead: they prepare the place where the store looks, inside
// the TestDir that init() renews. The last tests check cursors, layout measures and the program
// icon directly.
Q_DECLARE_METATYPE(UiServices::Answer)
Q_DECLARE_METATYPE(UiServices::Buttons)
Q_DECLARE_METATYPE(UiServices::Icon)

class tst_UiServices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each data row, not just each test function,
    // so no row sees another's settings file. A slot ending in _data fills the table for the slot
    // of the same name without that ending.
    void init();
    void cleanup();

    void messageBoxShowsWhatItIsGiven_data();
    void messageBoxShowsWhatItIsGiven();
    void enterOnAMessageBoxGivesItsDefault_data();
    void enterOnAMessageBoxGivesItsDefault();
    void messageBoxTextIsNeverMarkup();
    void inputBoxGivesTextOnOkAndEmptyOnCancel_data();
    void inputBoxGivesTextOnOkAndEmptyOnCancel();
    void saveFileDialogGivesTheChosenFile_data();
    void saveFileDialogGivesTheChosenFile();
    void saveFileDialogReadsNoFileItShows();
    void saveFileDialogAsksAboutTheFileItGives();
    void saveFileDialogShowsItsChoicesWithTheName();
    void openFileDialogGivesAnExistingFile();
    void settingsStoreKeepsTextsPerKey();
    void startCountReadsWhateverTheEntryHolds_data();
    void startCountReadsWhateverTheEntryHolds();
    void settingsStoreThatCannotBeUsedSaysWhyAndNeverHangs_data();
    void settingsStoreThatCannotBeUsedSaysWhyAndNeverHangs();
    void modalWindowBlocksUntilClosedAndIsDeleted();
    void waitCursorAndArrow();
    void twipsFollowTheLogicalDpi();
    void oneLineControlsAreAsHighAsTheirContentNeeds();
    void programIconHasEverySize();

private:
    // Holds the folder of the running test and is null between tests. The settings tests use this
    // one; the file dialog tests declare a local of the same name, which hides it, so their files
    // lie in a folder of their own.
    std::unique_ptr<TestDir> dir;
    // One object serves every test, so a test must not count on it being freshly made.
    QtUiServices ui;
};

void tst_UiServices::init()
{
    // The old folder has to go first. A plain assignment would construct the new TestDir while the
    // old one still existed, and then run the old one's destructor after the new one's
    // constructor.
    dir.reset();
    dir = std::make_unique<TestDir>();
}

void tst_UiServices::cleanup()
{
    // Released before the check below, because a failing QVERIFY2 returns from the function at
    // once and would skip anything after it.
    dir.reset();
    // A window that outlives its test could be taken for the next test's dialog, so it fails the
    // test that left it and is named in the message.
    const QStringList left = takeLeftoverWindows();
    QVERIFY2(left.isEmpty(), qPrintable(u"windows left open: "_s + left.join(u", "_s)));
}

void tst_UiServices::messageBoxShowsWhatItIsGiven_data()
{
    // Columns and QFETCH of Answer, Buttons and Icon go through QVariant, which is why those types
    // are declared as metatypes above. QMessageBox's own buttons and icons are stored as int.
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<int>("click");
    QTest::addColumn<QList<int>>("shownButtons");
    QTest::addColumn<int>("shownIcon");
    QTest::addColumn<Answer>("answer");
    const QList<int> ok{QMessageBox::Ok};
    const QList<int> yesNo{QMessageBox::Yes, QMessageBox::No};
    const QList<int> yesNoCancel{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    QTest::newRow("ok, stop") << Buttons::Ok << Icon::Stop << int(QMessageBox::Ok) << ok
                              << int(QMessageBox::Critical) << Answer::Ok;
    QTest::newRow("ok, information") << Buttons::Ok << Icon::Information << int(QMessageBox::Ok)
                                     << ok << int(QMessageBox::Information) << Answer::Ok;
    QTest::newRow("yes/no, exclamation, yes")
        << Buttons::YesNo << Icon::Exclamation << int(QMessageBox::Yes) << yesNo
        << int(QMessageBox::Warning) << Answer::Yes;
    QTest::newRow("yes/no, exclamation, no")
        << Buttons::YesNo << Icon::Exclamation << int(QMessageBox::No) << yesNo
        << int(QMessageBox::Warning) << Answer::No;
    QTest::newRow("yes/no/cancel, question, cancel")
        << Buttons::YesNoCancel << Icon::Question << int(QMessageBox::Cancel) << yesNoCancel
        << int(QMessageBox::Question) << Answer::Cancel;
    QTest::newRow("yes/no/cancel, question, no")
        << Buttons::YesNoCancel << Icon::Question << int(QMessageBox::No) << yesNoCancel
        << int(QMessageBox::Question) << Answer::No;
}

// Opens the box for real, records its title, text, icon and buttons from inside, and clicks the
// button of the row. The answer is compared last, so a wrong look is reported before a wrong
// result.
void tst_UiServices::messageBoxShowsWhatItIsGiven()
{
    QFETCH(Buttons, buttons);
    QFETCH(Icon, icon);
    QFETCH(int, click);
    QFETCH(QList<int>, shownButtons);
    QFETCH(int, shownIcon);
    QFETCH(Answer, answer);

    QString title, text;
    QList<int> seenButtons;
    // No QMessageBox icon has the value -1, so a callback that left early cannot pass for a box
    // without an icon.
    int seenIcon = -1;
    // The callback runs while messageBox() below is still blocking, so the locals it captures by
    // reference are alive. It must not read the box later: only copied values are compared after
    // the call.
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        seenIcon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seenButtons << box->standardButton(b);
        // This click is what ends the box and lets messageBox() return; a button that the box
        // lacks would give a null pointer here, so each row clicks one from its own list.
        QTest::mouseClick(box->button(QMessageBox::StandardButton(click)), Qt::LeftButton);
    });
    // The text goes in with a carriage return and line feed and has to be shown with a line feed
    // alone, as the comparison of text below demands.
    const Answer given =
        ui.messageBox(nullptr, u"First line.\r\nSecond line."_s, buttons, icon, u"A title"_s);
    QVERIFY(watcher.ran());
    QCOMPARE(title, u"A title"_s);
    QCOMPARE(text, u"First line.\nSecond line."_s);
    // Both lists are sorted because the order in which a box gives its buttons is a matter of
    // layout, while the test is about which ones are there.
    std::sort(seenButtons.begin(), seenButtons.end());
    std::sort(shownButtons.begin(), shownButtons.end());
    QCOMPARE(seenButtons, shownButtons);
    QCOMPARE(seenIcon, shownIcon);
    QCOMPARE(given, answer);
}

// The enterAnswer column is used only where named is true. In the other rows it merely repeats the
// answer, and the box is opened without a default being passed.
void tst_UiServices::enterOnAMessageBoxGivesItsDefault_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<bool>("named"); // the default given with the box, or the box's own
    QTest::addColumn<Answer>("enterAnswer");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ok") << Buttons::Ok << false << Answer::Ok << Answer::Ok;
    QTest::newRow("yes/no, its own") << Buttons::YesNo << false << Answer::Yes << Answer::Yes;
    QTest::newRow("yes/no, no named") << Buttons::YesNo << true << Answer::No << Answer::No;
    QTest::newRow("yes/no, yes named") << Buttons::YesNo << true << Answer::Yes << Answer::Yes;
    QTest::newRow("yes/no/cancel, cancel named")
        << Buttons::YesNoCancel << true << Answer::Cancel << Answer::Cancel;
}

// Return is sent to the box as a whole and not to a particular button, so the box itself decides
// which one it means. In the row "yes/no, no named" the answer has to be No, though the same
// buttons without a named default give Yes.
void tst_UiServices::enterOnAMessageBoxGivesItsDefault()
{
    QFETCH(Buttons, buttons);
    QFETCH(bool, named);
    QFETCH(Answer, enterAnswer);
    QFETCH(Answer, answer);
    ModalWatcher watcher([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    const Answer given =
        named ? ui.messageBoxWithDefault(nullptr, u"Sure?"_s, buttons, Icon::Question, u"A title"_s,
                                         enterAnswer)
              : ui.messageBox(nullptr, u"Sure?"_s, buttons, Icon::Question, u"A title"_s);
    QVERIFY(watcher.ran());
    QCOMPARE(given, answer);
}

void tst_UiServices::messageBoxTextIsNeverMarkup()
{
    // Starts as the opposite of what is wanted, so the comparison fails if the callback never
    // reached a QMessageBox.
    Qt::TextFormat format = Qt::RichText;
    // The callback only looks and presses nothing; ending the box is left to the watcher.
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            format = box->textFormat();
    });
    ui.messageBox(nullptr, u"<b>a cat</b>"_s, Buttons::Ok, Icon::Information, u"t"_s);
    QVERIFY(watcher.ran());
    QCOMPARE(format, Qt::PlainText);
}

// An empty typed text means that the field is left alone, so Return gives back the default. The
// second row has spaces at both ends, which must survive, and the last types something and then
// cancels, which must give an empty text all the same.
void tst_UiServices::inputBoxGivesTextOnOkAndEmptyOnCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("ok with the default") << true << QString() << u"the default"_s;
    QTest::newRow("ok with a typed text") << true << u"  new text "_s << u"  new text "_s;
    QTest::newRow("cancel") << false << u"typed"_s << QString();
}

void tst_UiServices::inputBoxGivesTextOnOkAndEmptyOnCancel()
{
    QFETCH(bool, ok);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QString title, label, shownDefault;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        label = dialog->labelText();
        // Read before anything is typed, since typing replaces it.
        shownDefault = dialog->textValue();
        auto* edit = dialog->findChild<QLineEdit*>();
        if (!typed.isEmpty()) {
            // Selecting all makes the first key replace the default; without it the typed text
            // would be added to the default.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // Sent to the line edit, where a user's keys would go: Return accepts the dialog and
        // Escape rejects it.
        QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
    const QString given =
        ui.inputBox(nullptr, u"Line one.\r\nLine two."_s, u"Edit"_s, u"the default"_s);
    QVERIFY(watcher.ran());
    QCOMPARE(title, u"Edit"_s);
    QCOMPARE(label, u"Line one.\nLine two."_s);
    QCOMPARE(shownDefault, u"the default"_s);
    QCOMPARE(given, result);
}

// An empty typed text keeps the suggested tree.svg, and an empty result stands for no file chosen.
// For example, choosing kind 1 and typing nothing turns tree.svg into tree.png, while typing other
// gives other.png.
void tst_UiServices::saveFileDialogGivesTheChosenFile_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result"); // in the folder of the suggested file
    QTest::addColumn<int>("kind");       // the filter chosen in the box, by its place
    QTest::addColumn<QString>("filter"); // what the caller is told was chosen
    const QString svg = u"SVG picture (*.svg)"_s;
    const QString png = u"PNG picture (*.png)"_s;
    QTest::newRow("the suggested file") << true << QString() << u"tree.svg"_s << 0 << svg;
    QTest::newRow("another name") << true << u"other.png"_s << u"other.png"_s << 0 << svg;
    // A bare name is given the chosen kind's ending, and the suggested name's ending follows
    // the kind chosen.
    QTest::newRow("a bare name") << true << u"other"_s << u"other.svg"_s << 0 << svg;
    QTest::newRow("PNG chosen") << true << u"other"_s << u"other.png"_s << 1 << png;
    QTest::newRow("PNG chosen for the suggested file")
        << true << QString() << u"tree.png"_s << 1 << png;
    // The kind is changed and a name typed before Escape, yet neither may reach the caller: the
    // returned name is empty and the filter variable keeps the value it had before the call.
    QTest::newRow("cancel") << false << u"other.png"_s << QString() << 1 << u"untouched"_s;
}

// Works the dialog through its child widgets, which are found by object name. That needs Qt's own
// widget dialog; if either widget is not found, the callback leaves and the comparison of
// shownName fails.
void tst_UiServices::saveFileDialogGivesTheChosenFile()
{
    QFETCH(bool, ok);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, kind);
    QFETCH(QString, filter);
    TestDir dir;
    QString title, shownName;
    QStringList filters;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        auto* kinds = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s);
        if (!edit || !kinds)
            return;
        shownName = edit->text();
        // One press of Down moves the list one place, which is enough for two filters. A table row
        // with a kind further away would need more presses.
        if (kind != kinds->currentIndex()) {
            kinds->setFocus();
            QTest::keyClick(kinds, Qt::Key_Down);
        }
        // Typed after the kind is chosen, because a change of kind may rewrite the name. So the
        // bare name other meets a filter already set to PNG and must get its ending from it.
        if (!typed.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
    });
    // A text that is no filter, so the cancel row can tell a variable left alone from one that was
    // cleared or set.
    QString chosenFilter = u"untouched"_s;
    const QString given =
        ui.saveFileName(nullptr, u"Save picture"_s, dir.filePath(u"tree.svg"_s),
                        u"SVG picture (*.svg);;PNG picture (*.png)"_s, &chosenFilter);
    QVERIFY(watcher.ran());
    QCOMPARE(title, u"Save picture"_s);
    QCOMPARE(filters, (QStringList{u"SVG picture (*.svg)"_s, u"PNG picture (*.png)"_s}));
    QCOMPARE(shownName, u"tree.svg"_s);
    // The table holds bare names, so the folder is put in front here; an empty result must stay
    // empty and not become the folder's path.
    QCOMPARE(given, result.isEmpty() ? QString() : dir.filePath(result));
    QCOMPARE(chosenFilter, filter);
}

// Asks the dialog's icon provider about three entries, then has the view fetch an icon for each
// row it lists. The pipe reports whether anything opened it, and the drawing shows whether its
// type came from its name or its contents.
void tst_UiServices::saveFileDialogReadsNoFileItShows()
{
    // A named pipe and a file whose name and contents disagree, in the folder the box shows.
    TestDir dir;
    // Opening a named pipe for reading normally waits until something writes to it, so a dialog
    // that looked inside would stop here. The deadline below keeps such a wait from holding up the
    // whole run.
    FifoGuard pipe(dir.filePath(u"pipe.png"_s));
    QVERIFY(pipe.isValid());
    // The contents are SVG while the name says PNG. A provider that read the file could report an
    // SVG type; one that goes by the name says PNG.
    dir.write(u"drawing.png"_s,
              "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    QDir(dir.path()).mkdir(u"folder"_s);
    Deadline deadline(20000, u"the save box over a named pipe"_s);

    QStringList kinds;
    bool listed = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        const QAbstractFileIconProvider* icons = dialog->iconProvider();
        if (icons) {
            for (const char* name : {"drawing.png", "pipe.png", "folder"})
                kinds << icons->type(QFileInfo(dir.filePath(QString::fromLatin1(name))));
            QVERIFY(!icons->icon(QFileInfo(dir.filePath(u"pipe.png"_s))).isNull());
        }
        // The box lists the folder, with an icon for each entry, before it is left.
        auto* view = dialog->findChild<QAbstractItemView*>(u"listView"_s);
        // Listing a folder happens in the background, so the test waits for the three entries made
        // above. When the wait fails, the macro returns from this callback only; listed then stays
        // false and fails the test outside.
        QTRY_VERIFY_WITH_TIMEOUT(view && view->model()->rowCount(view->rootIndex()) >= 3, 5000);
        // Asking for the decoration role makes the model supply the entry's icon, even for a row
        // that has not been painted.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            view->model()->index(row, 0, view->rootIndex()).data(Qt::DecorationRole);
        listed = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Goes in as the PNG filter, which matches the two .png files. Under the SVG filter they would
    // not match, and the wait for three rows could not be met.
    QString kind = u"PNG picture (*.png)"_s;
    const QString given = ui.saveFileName(nullptr, u"Save picture"_s, dir.filePath(u"tree.png"_s),
                                          u"SVG picture (*.svg);;PNG picture (*.png)"_s, &kind);
    QVERIFY(watcher.ran());
    QVERIFY(listed);
    QCOMPARE(given, QString());
    // Judged by name: the drawing counts as a PNG file, the pipe was never opened.
    QCOMPARE(kinds, (QStringList{u"PNG file"_s, u"PNG file"_s, u"Folder"_s}));
    QVERIFY(!pipe.wasOpened());
}

// Two dialogs are open at once here: the file dialog and, on top of it, the question about
// overwriting. Each has its own watcher, the inner one living inside the outer one's callback.
void tst_UiServices::saveFileDialogAsksAboutTheFileItGives()
{
    // A bare name typed where both it and the picture of that name are there: the box asks
    // about the picture, which is what would be written, and No keeps both.
    TestDir dir;
    dir.write(u"mypic"_s, "the player's notes");
    dir.write(u"mypic.svg"_s, "the player's picture");
    Deadline deadline(20000, u"the save box over an existing picture"_s);
    QString asked;
    bool answered = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(u"fileNameEdit"_s) : nullptr;
        if (!edit)
            return;
        // Has to exist before Return is pressed, because the question opens and is answered within
        // that key press.
        ModalWatcher question([&](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                asked = message->text();
                QTest::keyClick(message, Qt::Key_Escape);
            }
        });
        // The file dialog is itself a modal window and still open, so without this the inner
        // watcher could take it for the question.
        question.skip(dialog);
        edit->selectAll();
        QTest::keyClicks(edit, u"mypic"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        // Read straight after the key press, which returns only when the question has been dealt
        // with. If no question came, this is false and the test fails below.
        answered = question.ran();
        // Refusing the question leads back to the file dialog, which still has to be cancelled;
        // saveFileName() then gives an empty name.
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    QString kind;
    const QString given = ui.saveFileName(nullptr, u"Save picture"_s, dir.filePath(u"tree.svg"_s),
                                          u"SVG picture (*.svg);;PNG picture (*.png)"_s, &kind);
    QVERIFY(watcher.ran());
    QVERIFY(answered);
    QVERIFY2(asked.contains(u"mypic.svg"_s), qPrintable(asked));
    QCOMPARE(given, QString());
    // Both files are read back to show that neither asking nor cancelling touched them.
    QCOMPARE(dir.read(u"mypic.svg"_s), "the player's picture"_ba);
    QCOMPARE(dir.read(u"mypic"_s), "the player's notes"_ba);
}

// Each box is noted with its starting state, then both are flipped: the first with the mouse, the
// second with Alt+W, from the ampersand in "The &way". The choices start as true and false and
// must come back as false and true.
void tst_UiServices::saveFileDialogShowsItsChoicesWithTheName()
{
    // The choices are check boxes of the file box itself, and come back as the player left them.
    TestDir dir;
    QStringList shown;
    bool oneBox = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
        for (QCheckBox* box : boxes)
            shown << box->text() + (box->isChecked() ? u" [x]"_s : u" [ ]"_s);
        oneBox = !boxes.isEmpty() && boxes.first()->isVisible();
        // Clicks 8 pixels from the left and 4 above the bottom edge instead of in the middle. In a
        // box 20 pixels high, bottomLeft() is (0, 19), so the click lands at (8, 15).
        if (!boxes.isEmpty())
            QTest::mouseClick(boxes.first(), Qt::LeftButton, {},
                              boxes.first()->rect().bottomLeft() + QPoint(8, -4));
        // Its access key, typed in the name, takes the other.
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        // Access keys work only in the active window, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_W, Qt::AltModifier);
        // A button's access key clicks it once its press has shown.
        QTRY_VERIFY_WITH_TIMEOUT(boxes.size() > 1 && boxes[1]->isChecked(), 3000);
        // Goes to whichever widget has the focus by now, since an access key can move it away from
        // the name field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Passed by pointer, the list serves both ways: it gives the texts and starting states, and
    // after the call holds the final ones.
    QList<UiServices::SaveChoice> choices{{u"&Folded"_s, true}, {u"The &way"_s, false}};
    const QString given =
        ui.saveFileName(nullptr, u"Save picture"_s, dir.filePath(u"tree.svg"_s),
                        u"SVG picture (*.svg);;PNG picture (*.png)"_s, nullptr, &choices);
    QVERIFY(watcher.ran());
    QCOMPARE(shown, (QStringList{u"&Folded [x]"_s, u"The &way [ ]"_s}));
    QVERIFY(oneBox);
    QCOMPARE(given, dir.filePath(u"tree.svg"_s));
    QCOMPARE(choices.value(0).checked, false);
    QCOMPARE(choices.value(1).checked, true);
}

// The box for a file to merge gives the file chosen, and Esc nothing.
void tst_UiServices::openFileDialogGivesAnExistingFile()
{
    TestDir dir;
    dir.write(u"friend.lst"_s, "Is it alive\r\na dog\r\na rock\r\n"_ba);
    // The first pass names an existing file by its full path and presses Return; the second has an
    // empty text and presses Escape. In both the expected result is the text itself, so one
    // comparison covers them.
    for (const QString& typed : {dir.filePath(u"friend.lst"_s), QString()}) {
        QString title;
        // Made anew in each pass, so that ran() speaks for this dialog and not the one before.
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            title = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (!edit)
                return;
            // Pasted whole: typed a letter at a time, the box's completer pops up over it.
            edit->setText(typed);
            QTest::keyClick(edit, typed.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        const QString given = ui.openFileName(nullptr, u"Merge knowledge from a file"_s,
                                              u"Knowledge files (*.lst);;All files (*)"_s);
        QVERIFY(watcher.ran());
        QCOMPARE(title, u"Merge knowledge from a file"_s);
        QCOMPARE(given, typed);
    }
}

// The first read relies on a fresh folder, where no entry exists and the given default comes back.
// Then the same key is saved in two sections to show that they stay apart, with a leading space in
// one value that must not be lost.
void tst_UiServices::settingsStoreKeepsTextsPerKey()
{
    QCOMPARE(ui.readSetting(u"Askalot"_s, u"Settings"_s, u"Data"_s, u"0"_s), u"0"_s);
    ui.saveSetting(u"Askalot"_s, u"Settings"_s, u"Data"_s, u" 1"_s);
    ui.saveSetting(u"Askalot"_s, u"Other"_s, u"Data"_s, u"x"_s);
    QCOMPARE(ui.readSetting(u"Askalot"_s, u"Settings"_s, u"Data"_s, u"0"_s), u" 1"_s);
    QCOMPARE(ui.readSetting(u"Askalot"_s, u"Other"_s, u"Data"_s, u"0"_s), u"x"_s);
    QVERIFY(QFile::exists(dir->settingsFile())); // inside the test's own folder
}

// The count is the stored number plus one, held between -32768 and 32767. So " 41" gives 42 and -7
// gives -6, while 1e999 stops at 32767. Text without a leading number counts as 0 and gives 1, and
// "5, 6" counts by its first number and gives 6.
void tst_UiServices::startCountReadsWhateverTheEntryHolds_data()
{
    // The settings file as a player may have edited it by hand, and what the start counts.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("count");
    QTest::newRow("as written") << "Data=\" 41\""_ba << 42;
    QTest::newRow("unquoted") << "Data= 41"_ba << 42;
    QTest::newRow("empty") << "Data="_ba << 1;
    QTest::newRow("negative") << "Data=-7"_ba << -6;
    QTest::newRow("huge") << "Data=99999999999999999999"_ba << 32767;
    QTest::newRow("beyond a double") << "Data=1e999"_ba << 32767;
    QTest::newRow("hugely negative") << "Data=-1e999"_ba << -32768;
    QTest::newRow("words") << "Data=hello world"_ba << 1;
    // Qt's settings file reads a comma as a list; it counts as the text it was.
    QTest::newRow("a list") << "Data=5, 6"_ba << 6;
    QTest::newRow("a byte array") << "Data=@ByteArray(12)"_ba << 13;
    QTest::newRow("another type") << "Data=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPointF)"_ba << 1;
    QTest::newRow("a broken type") << "Data=@Variant(junk)"_ba << 1;
    QTest::newRow("an open quote") << "Data=\"12"_ba << 13;
    // The escapes are the characters 1 and 2, so the entry reads as 12 and counts as 13.
    QTest::newRow("escapes") << "Data=\\x31\\x32"_ba << 13;
    QTest::newRow("control bytes") << "Data=\x01\x02\x7f\xff"_ba << 1;
    QTest::newRow("a long line") << "Data="_ba + QByteArray(200000, '9') << 32767;
}

// Goes the same way as a start of the program: the entry is read through readSetting() and the
// text handed to countThisStart(). Only the file is written by hand.
void tst_UiServices::startCountReadsWhateverTheEntryHolds()
{
    QFETCH(QByteArray, line);
    QFETCH(int, count);
    // QFile does not create missing folders, so the open below would fail without this.
    QDir().mkpath(QFileInfo(dir->settingsFile()).path());
    QFile file(dir->settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as raw bytes, because saving through the store would quote or escape the odd values
    // and they would no longer be what a person might have typed.
    file.write("[Settings]\n" + line + "\n");
    file.close();

    const QString stored = ui.readSetting(StartupCounter::Application, StartupCounter::Section,
                                          StartupCounter::Key, StartupCounter::Default);
    QCOMPARE(int(StartupCounter::countThisStart(stored)), count);
}

namespace {

// The ways in which the settings file or its surroundings are spoilt. The table carries them as
// int, so the type needs no metatype declaration, and the test casts them back for its switch.
enum class Unusable {
    Folder,
    Pipe,
    LinkToDevice,
    TooLarge,
    FileOnTheWay,
    ReadOnlyFolder,
    NoHome,
    LockIsPipe,
    LockIsFolder,
};

} // namespace

// Where both columns hold the same message, reading and saving are refused alike. An empty
// readFailure means that the read succeeds, finds no entry and gives the default, and only the
// save fails.
void tst_UiServices::settingsStoreThatCannotBeUsedSaysWhyAndNeverHangs_data()
{
    QTest::addColumn<int>("unusable");
    // %1 stands for the settings file and %2 for its folder; empty: reads well.
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<QString>("saveFailure");
    // A named pipe hung the start in QSettings's open, and a device or a huge file would have
    // been read whole into memory; each is refused before QSettings is made.
    const QString folder = u"its settings file, %1, is a folder, not a file."_s;
    QTest::newRow("a folder") << int(Unusable::Folder) << folder << folder;
    const QString pipe = u"its settings file, %1, is a named pipe (FIFO), not a file."_s;
    QTest::newRow("a named pipe") << int(Unusable::Pipe) << pipe << pipe;
    const QString device = u"its settings file, %1, is a device, not a file."_s;
    QTest::newRow("a link to a device") << int(Unusable::LinkToDevice) << device << device;
    const QString large = u"its settings file, %1, is larger than 1 MB, far too large to be one."_s;
    QTest::newRow("larger than 1 MB") << int(Unusable::TooLarge) << large << large;
    const QString onTheWay = u"the folder of its settings file, %2, is not a folder."_s;
    QTest::newRow("a file where its folder goes")
        << int(Unusable::FileOnTheWay) << onTheWay << onTheWay;
    // The expected reason depends on who runs the test: root is not held back by folder
    // permissions, so for root the folder has to be read-only as a disk, and the message says so.
    QTest::newRow("a read-only folder")
        << int(Unusable::ReadOnlyFolder) << QString()
        << (runningAsRoot() ? u"its settings file, %1, cannot be written: the disk it is on is "
                              "read-only."_s
                            : u"its settings file, %1, cannot be written: you have no permission "
                              "to write in its folder."_s);
    const QString noHome =
        u"no home folder is set (HOME is empty), so there is nowhere to keep it."_s;
    QTest::newRow("no home folder") << int(Unusable::NoHome) << noHome << noHome;
    // QSettings::sync() takes a lock file beside the settings file and waits on it for ever when
    // it is a named pipe or a folder; reading takes no lock, so only the save is refused.
    QTest::newRow("a named pipe as the lock")
        << int(Unusable::LockIsPipe) << QString()
        << u"its settings file, %1.lock, is a named pipe (FIFO), not a file."_s;
    QTest::newRow("a folder as the lock")
        << int(Unusable::LockIsFolder) << QString()
        << u"its settings file, %1.lock, is a folder, not a file."_s;
}

// Spoils one thing, then reads and saves once each under a deadline. The read must give the
// default, the save must fail, both must give the expected reason, and the settings path must look
// just as it did before.
void tst_UiServices::settingsStoreThatCannotBeUsedSaysWhyAndNeverHangs()
{
    QFETCH(int, unusable);
    QFETCH(QString, readFailure);
    QFETCH(QString, saveFailure);
    // Both paths are taken before the switch, because one case changes the environment. They also
    // fill the placeholders in the expected messages.
    const QString file = dir->settingsFile();
    const QString folder = QFileInfo(file).path();
    // These guards are declared outside the switch so that the pipe, the read-only folder and the
    // changed environment last through the calls and checks below. Inside a case they would be
    // undone before the store was used.
    std::unique_ptr<FifoGuard> pipe;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::unique_ptr<EnvironmentChange> home, configHome;
    QDir().mkpath(folder);
    switch (Unusable(unusable)) {
    case Unusable::Folder:
        QVERIFY(QDir().mkpath(file));
        break;
    case Unusable::Pipe:
        pipe = std::make_unique<FifoGuard>(file);
        QVERIFY(pipe->isValid());
        break;
    case Unusable::LinkToDevice: {
        QString why;
        if (!makeDeviceFile(folder + u"/zero"_s, &why))
            SKIP_UNLESS_CAPABLE(false, why);
        QVERIFY(QFile::link(folder + u"/zero"_s, file));
        break;
    }
    case Unusable::TooLarge: {
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly));
        // The file starts with a valid entry, so its size is the only thing against it. A store
        // that read it anyway would give " 41" and fail the comparison with "0".
        large.write("[Settings]\nData=\" 41\"\n");
        // Makes the file 2 MB long, twice the limit that the expected message names.
        QVERIFY(large.resize(2 * 1024 * 1024));
        break;
    }
    case Unusable::FileOnTheWay:
        // The folder made above has to go first, as a file cannot be written under a name that a
        // folder holds.
        QVERIFY(QDir(folder).removeRecursively());
        dir->write(u"settings/Askalot"_s, "not a folder"_ba);
        break;
    case Unusable::ReadOnlyFolder:
        QVERIFY(QDir(folder).removeRecursively());
        readOnly = std::make_unique<ReadOnlyFolder>(folder, ReadOnlyFolder::Files{});
        if (!readOnly->isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), readOnly->whyNot());
        break;
    case Unusable::NoHome:
        home = std::make_unique<EnvironmentChange>("HOME", nullptr);
        // XDG_CONFIG_HOME names a settings folder by itself, so changing HOME alone would still
        // leave the store a place to write.
        configHome = std::make_unique<EnvironmentChange>("XDG_CONFIG_HOME", nullptr);
        break;
    case Unusable::LockIsPipe:
        pipe = std::make_unique<FifoGuard>(file + u".lock"_s);
        QVERIFY(pipe->isValid());
        break;
    case Unusable::LockIsFolder:
        QVERIFY(QDir().mkpath(file + u".lock"_s));
        break;
    }
    // Taken after the spoiling and before the store is used, so any difference found later comes
    // from the store.
    const QFileInfo before(file);

    QString readWhy, saveWhy;
    QString value;
    bool saved = false;
    {
        // The inner block ends the deadline right after the two calls, so that it covers them and
        // not the checks.
        const Deadline deadline(10000, u"using the settings store"_s);
        value = ui.readSetting(u"Askalot"_s, u"Settings"_s, u"Data"_s, u"0"_s, &readWhy);
        saved = ui.saveSetting(u"Askalot"_s, u"Settings"_s, u"Data"_s, u" 1"_s, &saveWhy);
    }
    QVERIFY2(!pipe || !pipe->wasOpened(), "the named pipe was opened");
    QCOMPARE(value, u"0"_s);
    // Takes the text by value, so replacing works on a copy. A message with %1.lock ends up naming
    // the settings file with .lock added.
    auto expected = [&](QString text) {
        return text.replace(u"%1"_s, file).replace(u"%2"_s, folder);
    };
    QCOMPARE(readWhy, expected(readFailure));
    QVERIFY(!saved);
    QCOMPARE(saveWhy, expected(saveFailure));
    // Nothing was put in the file's place, or anywhere else.
    const QFileInfo after(file);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
    // With no home folder, a path built from an empty HOME would start at the root of the disk.
    // The second half lets the other rows pass whatever lies there.
    QVERIFY(!QFile::exists(u"/.config/Askalot/Askalot.ini"_s) ||
            Unusable(unusable) != Unusable::NoHome);
}

// The dialog is made without a parent and handed to showModal() with an owner. While it is open it
// must be the active modal window and a child of that owner; afterwards it must be deleted without
// the test doing so.
void tst_UiServices::modalWindowBlocksUntilClosedAndIsDeleted()
{
    auto* owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    // QPointer turns null when its object is deleted, which is how the deletion is seen without
    // touching freed memory.
    QPointer<QDialog> modal = new QDialog;
    bool modalWhileOpen = false;
    QWidget* parentWhileOpen = nullptr;
    ModalWatcher watcher([&](QWidget* active) {
        modalWhileOpen = active == modal;
        parentWhileOpen = active->parentWidget();
    });
    AppWindows::showModal(modal, owner);
    QVERIFY(watcher.ran());
    QVERIFY(modalWhileOpen);
    QCOMPARE(parentWhileOpen, owner);
    // Tried repeatedly while events are handled, because the deletion may be deferred. It comes
    // before the owner is closed: deleting the owner would delete its child too, and the check
    // would prove nothing.
    QTRY_VERIFY(!modal);
    owner->close();
}

void tst_UiServices::waitCursorAndArrow()
{
    QWidget window;
    AppWindows::setWaitCursor(&window);
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    AppWindows::setArrowCursor(&window);
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

// A twip is 1/1440 inch, so 1440 of them make as many pixels as the screen has dots per inch. At
// 96 dpi the rectangle below, given as left, top, width and height, becomes 96, 48, 192 and 1.
void tst_UiServices::twipsFollowTheLogicalDpi()
{
    // Read from the screen instead of assumed, so the test holds at other settings than 96 dpi.
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    QCOMPARE(Design::twips(1440), qRound(dpi));
    QCOMPARE(Design::twips(0), 0);
    QCOMPARE(Design::twipsRect(1440, 720, 2880, 15),
             QRect(qRound(dpi), qRound(dpi / 2), qRound(2 * dpi), qRound(15 * dpi / 1440)));
}

// Compares lineRect() with the plain conversion of the same four numbers. The widget passed along
// supplies the font and style from which the height needed is worked out.
void tst_UiServices::oneLineControlsAreAsHighAsTheirContentNeeds()
{
    // Owns the controls below, which are deleted with it at the end; it is never shown.
    QWidget window;
    // A designed height that is ample stays as designed.
    auto* roomy = new QLabel(u"Roomy"_s, &window);
    QCOMPARE(Design::lineRect(90, 90, 1500, 600, roomy), Design::twipsRect(90, 90, 1500, 600));

    // A font taller than the designed line: the control grows downwards, nothing else moves.
    auto* tall = new QLabel(u"Tall"_s, &window);
    tall->setFont(Design::font(Design::SansSerif, 24));
    // At 96 dpi the designed 195 twips are 13 pixels, while a 24-point font is 32 pixels in size,
    // so the height has to come from the font.
    const QRect grown = Design::lineRect(90, 90, 1500, 195, tall);
    QCOMPARE(grown.topLeft(), Design::twipsRect(90, 90, 1500, 195).topLeft());
    QCOMPARE(grown.width(), Design::twips(1500));
    QCOMPARE(grown.height(), QFontMetrics(tall->font()).height());

    // An option button holds its whole indicator.
    auto* option = new QRadioButton(u"Yes"_s, &window);
    option->setFont(Design::font(Design::SansSerif, 8.25));
    // The style is asked with an option filled from the button itself, so the indicator's height
    // is the one for this widget.
    QStyleOptionButton style;
    style.initFrom(option);
    const int indicator =
        option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &style, option);
    // The designed height of 15 twips is a single pixel at 96 dpi, far below any usual indicator,
    // so the result passes only if the rectangle was made higher.
    QVERIFY(Design::lineRect(0, 0, 645, 15, option).height() >= indicator);
}

void tst_UiServices::programIconHasEverySize()
{
    // A window's icon comes in the sizes title bars and task switchers use; the larger ones
    // are installed for launchers in the icon theme.
    const QIcon icon = AppWindows::programIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64}) {
        // availableSizes() is checked besides the pixmap, since QIcon can scale a larger picture
        // down and so give the right size without having it.
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }
    // QIcon does not enlarge its pictures, so the pixmap may be smaller than asked for; the test
    // only wants one to be there.
    QVERIFY(!icon.pixmap(128).isNull());
    QCOMPARE(AppWindows::desktopFileName(), u"io.github.askalot.Askalot"_s);
}

// Makes the main function, with the application object that widgets need. The include after it
// brings in the code moc generates for the class, which is needed here because a Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(tst_UiServices)
#include "tst_uiservices.moc"
