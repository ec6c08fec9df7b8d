// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/frmMain2.h"

#include "kb/Module1.h"
#include "learn/Learning.h"
#include "merge/KnowledgeMerge.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/FittingLabel.h"
#include "ui/KnowledgeSave.h"
#include "ui/UiServices.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>

using GameEngine::ReplyResult;
using GameEngine::Side;

namespace {

const QString SettingsApplication = QStringLiteral("Askalot");
const QString GameSection = QStringLiteral("Game");
const QString KeepGuessingKey = QStringLiteral("Keep guessing");

// The note below the ladder takes the place of rows NoteRow to 22, in twips.
constexpr int NoteRow = 21;
constexpr int NoteTop = 180 + 270 * (NoteRow - 1);
constexpr int NoteBottom = 180 + 270 * 21 + 195;

} // namespace

frmMain2::frmMain2(Module1& module, UiServices& services, QWidget* parent)
    : QMainWindow(parent, AppWindows::fixedWindowFlags(AppWindows::Minimize::Yes))
    , m(module)
    , ui(services)
{
    setObjectName(QStringLiteral("frmMain2"));
    setWindowTitle(tr("Askalot"));
    setAttribute(Qt::WA_DeleteOnClose);
    createMenu();
    createHelpMenu();
    createLadder();
    createNote();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    AppWindows::centreWhenShown(this);

    // Key preview: the window sees every typed character before the control with the focus.
    qApp->installEventFilter(this);
    Form_Load();
}

void frmMain2::createLadder()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Design::twipsSize(7800, 6135));
    client->setFont(Design::font(Design::SansSerif, 8.25));
    setCentralWidget(client);

    QRect framePlace, yesPlace, noPlace, labelPlace;
    for (int r = 1; r <= Rows; ++r) {
        const QString row = QString::number(r);
        Frame1[r] = new QFrame(client);
        Frame1[r]->setObjectName(QStringLiteral("Frame1") + row);
        Yes[r] = new QRadioButton(tr("Yes"), Frame1[r]);
        Yes[r]->setObjectName(QStringLiteral("Yes") + row);
        No[r] = new QRadioButton(tr("No"), Frame1[r]);
        No[r]->setObjectName(QStringLiteral("No") + row);
        Label1[r] = new FittingLabel(Frame1[r]);
        Label1[r]->setObjectName(QStringLiteral("Label1") + row);
        Label1[r]->setTextFormat(Qt::PlainText);

        // One line each; the row is as high as its option buttons need. Every row is alike,
        // so the places are worked out on the first one.
        if (r == 1) {
            yesPlace = Design::lineRect(0, 0, 645, 195, Yes[1]);
            noPlace = Design::lineRect(630, 0, 735, 195, No[1]);
            labelPlace = Design::lineRect(1350, 0, 6295, 195, Yes[1]);
            framePlace = Design::lineRect(90, 180, 7485, 195, Yes[1]);
        }
        QRect frame = framePlace;
        frame.moveTop(Design::twips(180 + 270 * (r - 1)));
        Frame1[r]->setGeometry(frame);
        Yes[r]->setGeometry(yesPlace);
        No[r]->setGeometry(noPlace);
        Label1[r]->setGeometry(labelPlace);

        connect(Yes[r], &QRadioButton::clicked, this, [this, r] { Yes_Click(r); });
        connect(No[r], &QRadioButton::clicked, this, [this, r] { No_Click(r); });
    }
}

void frmMain2::createNote()
{
    // In the room of the last two rows, which a game seldom reaches: shown only while they are
    // hidden, so that it never stands over a row.
    note = new FittingLabel(centralWidget());
    note->setObjectName(QStringLiteral("note"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    note->setGeometry(Design::twipsRect(90, NoteTop, 7485, NoteBottom - NoteTop));
    note->hide();
}

void frmMain2::createMenu()
{
    QMenu* mnuNarf = menuBar()->addMenu(tr("&Menu"));
    mnuNarf->setObjectName(QStringLiteral("mnuNarf"));
    mnuEdit = mnuNarf->addAction(tr("&Edit the Objects / Questions"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->setShortcut(Qt::Key_F1);
    mnuShow = mnuNarf->addAction(tr("&Show all Objects / Questions"));
    mnuShow->setObjectName(QStringLiteral("mnuShow"));
    mnuShow->setShortcut(Qt::Key_F2);
    mnuTree = mnuNarf->addAction(tr("Knowledge &tree"));
    mnuTree->setObjectName(QStringLiteral("mnuTree"));
    mnuTree->setShortcut(Qt::Key_F3);
    mnuUndo = mnuNarf->addAction(tr("&Undo last lesson"));
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuNarf->setToolTipsVisible(true); // why the undo is disabled
    // Its access key is N: S is the list's.
    // Its keys are typed on the ladder (Form_KeyPress), so the menu only shows them.
    mnuNotSure = mnuNarf->addAction(tr("&Not sure") + u'\t' +
                                    QKeySequence(Qt::Key_D).toString(QKeySequence::NativeText) +
                                    QStringLiteral(", ?"));
    mnuNotSure->setObjectName(QStringLiteral("mnuNotSure"));
    mnuExit = mnuNarf->addAction(tr("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    // The desktop's key for quitting; Ctrl+Q where the desktop names none (Windows closes a
    // window with Alt+F4 instead, and so does the platform of the offscreen tests).
    const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    mnuExit->setShortcuts(quit.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)}
                                         : quit);
    // Beyond the items of the game's design, after them.
    mnuNarf->addSeparator();
    // Its access key is G: N is "Not sure"'s.
    mnuNewGame = mnuNarf->addAction(tr("New &game"));
    mnuNewGame->setObjectName(QStringLiteral("mnuNewGame"));
    mnuNewGame->setShortcuts(QKeySequence::keyBindings(QKeySequence::New).isEmpty()
                                 ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_N)}
                                 : QKeySequence::keyBindings(QKeySequence::New));
    // Its access key is K, free in this menu.
    mnuKeepGuessing = mnuNarf->addAction(tr("&Keep guessing"));
    mnuKeepGuessing->setObjectName(QStringLiteral("mnuKeepGuessing"));
    mnuKeepGuessing->setCheckable(true);
    mnuKeepGuessing->setToolTip(tr("After a wrong guess, Askalot goes back to an answer you may "
                                   "have given the other way and guesses again, up to three "
                                   "times, before it asks you to teach it."));
    // A store that cannot be read keeps the item off.
    m.KeepGuessing = ui.readSetting(SettingsApplication, GameSection, KeepGuessingKey,
                                    QStringLiteral("false")) == QLatin1String("true");
    mnuKeepGuessing->setChecked(m.KeepGuessing);
    connect(mnuKeepGuessing, &QAction::toggled, this, &frmMain2::mnuKeepGuessing_Click);
    // Its access key is M, free in this menu.
    mnuMerge = mnuNarf->addAction(tr("&Merge knowledge from a file..."));
    mnuMerge->setObjectName(QStringLiteral("mnuMerge"));
    connect(mnuMerge, &QAction::triggered, this, &frmMain2::mnuMerge_Click);
    connect(mnuEdit, &QAction::triggered, this, &frmMain2::mnuEdit_Click);
    connect(mnuShow, &QAction::triggered, this, &frmMain2::mnuShow_Click);
    connect(mnuTree, &QAction::triggered, this, &frmMain2::mnuTree_Click);
    connect(mnuUndo, &QAction::triggered, this, &frmMain2::mnuUndo_Click);
    connect(mnuNotSure, &QAction::triggered, this, &frmMain2::mnuNotSure_Click);
    connect(mnuNewGame, &QAction::triggered, this, &frmMain2::mnuNewGame_Click);
    connect(mnuExit, &QAction::triggered, this, &frmMain2::mnuExit_Click);
    connect(mnuNarf, &QMenu::aboutToShow, this, &frmMain2::updateUndo);
    connect(mnuNarf, &QMenu::aboutToShow, this, &frmMain2::updateNotSure);
}

void frmMain2::createHelpMenu()
{
    QMenu* mnuHelp = menuBar()->addMenu(tr("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuGuide = mnuHelp->addAction(tr("Player's &guide"));
    mnuGuide->setObjectName(QStringLiteral("mnuGuide"));
    mnuAbout = mnuHelp->addAction(tr("&About Askalot"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    mnuAbout->setMenuRole(QAction::AboutRole);
    mnuAboutQt = mnuHelp->addAction(tr("About &Qt"));
    mnuAboutQt->setObjectName(QStringLiteral("mnuAboutQt"));
    mnuAboutQt->setMenuRole(QAction::AboutQtRole);
    connect(mnuAboutQt, &QAction::triggered, this, [this] { ui.aboutQt(this); });
    connect(mnuGuide, &QAction::triggered, this, &frmMain2::mnuGuide_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMain2::mnuAbout_Click);
}

void frmMain2::Form_Load()
{
    GameEngine::newGame(m);
    for (int r = 1; r <= Rows; ++r) {
        Frame1[r]->hide();
        clearChoice(r);
        setRowBold(r, false);
        setRowNotSure(r, false);
    }
    setPrompt(1, GameEngine::firstPrompt(m));
    setRowBold(1, true);
    Frame1[1]->show();
    updateUndo();
    updateNotSure();
    setNote(QString());
    emit gameChanged();
}

void frmMain2::noteLesson()
{
    if (m.lastLesson)
        setNote(tr("Askalot now knows %1.").arg(m.lastLesson->learntObject()));
}

void frmMain2::setNote(const QString& text)
{
    note->setText(text);
    note->setToolTip(text);
    note->setAccessibleName(text);
    note->setVisible(!text.isEmpty() && m.CurrentRow < NoteRow);
}

bool frmMain2::eventFilter(QObject* watched, QEvent* event)
{
    // Back from a window beside the game: the editor opened from the tree may have touched the
    // last lesson.
    if (watched == this && event->type() == QEvent::WindowActivate)
        updateUndo();
    // Only keys in this window count; those of a box the reply shows go by untouched, so the
    // way up of the key that showed it is still known when it goes on afterwards.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // A key that a widget does not take goes on to its parent: the same event, one level up
        // at a time, never beyond its window. Only its first delivery is a new key; it is never
        // swallowed.
        auto* widget = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool passedUp = event == keyInFlight && keyReceiver && !keyReceiver->isWindow() &&
                              widget == keyReceiver->parentWidget();
        keyInFlight = event;
        keyReceiver = widget;
        if (!passedUp && moveFocusByArrow(widget, *key))
            return true;
        // A key held down is one press: its repeats answer nothing.
        // A key with Ctrl is a command (Ctrl+N, Ctrl+Z), never an answer, whatever text the
        // keyboard gives it.
        if (!passedUp && !AppWindows::isRepeat(*key) && key->text().size() == 1 &&
            !(key->modifiers() & Qt::ControlModifier)) {
            QPointer<frmMain2> self(this);
            Form_KeyPress(key->text()[0]);
            if (!self)
                return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain2::moveFocusByArrow(QWidget* focused, const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int row = 1;
    while (row <= Rows && focused != Yes[row] && focused != No[row])
        ++row;
    if (row > Rows)
        return false;
    const bool onYes = focused == Yes[row];
    QRadioButton* next = nullptr;
    Qt::FocusReason reason = Qt::TabFocusReason;
    switch (key.key()) {
    case Qt::Key_Left:
        next = onYes ? nullptr : Yes[row];
        reason = Qt::BacktabFocusReason;
        break;
    case Qt::Key_Right:
        next = onYes ? No[row] : nullptr;
        break;
    case Qt::Key_Up:
        next = row > 1 ? (onYes ? Yes : No)[row - 1] : nullptr;
        reason = Qt::BacktabFocusReason;
        break;
    case Qt::Key_Down:
        next = row < m.CurrentRow ? (onYes ? Yes : No)[row + 1] : nullptr;
        break;
    default:
        return false;
    }
    // Only the focus moves: an arrow never changes an answer given.
    if (next)
        next->setFocus(reason);
    return true;
}

void frmMain2::Form_KeyPress(QChar key)
{
    const QChar upper = key.toUpper();
    if (upper == u'Y')
        Yes[m.CurrentRow]->click();
    else if (upper == u'N')
        No[m.CurrentRow]->click();
    else if (upper == u'D' || key == u'?')
        mnuNotSure_Click();
}

void frmMain2::Yes_Click(int Index)
{
    reply(Index, Side::Yes);
}

void frmMain2::No_Click(int Index)
{
    reply(Index, Side::No);
}

void frmMain2::reply(int index, Side side)
{
    QRadioButton* chosen = side == Side::Yes ? Yes[index] : No[index];
    chosen->setChecked(true);

    const bool noToGuess = side == Side::No && m.GuessShown && index == m.CurrentRow;
    const ReplyResult result = GameEngine::reply(m, qint16(index), side);
    showReply(result);
    // A No to a guess that took the game back to a row, one it answered itself or, as it keeps
    // guessing, one the player answered: the rows that were there go, and the note says why.
    if (noToGuess && result.outcome == ReplyResult::NextPrompt && result.answeredRow > 0) {
        const QString question = Label1[result.answeredRow]->text();
        setNote(result.keptGuessing
                    ? tr("Not that one: Askalot went back to \"%1\", which you may have "
                         "answered the other way, and takes the other side.")
                          .arg(question)
                    : tr("Not that one: Askalot went back to \"%1\", which it had answered for "
                         "you, and takes the other side.")
                          .arg(question));
    }
}

void frmMain2::mnuNotSure_Click()
{
    // A guess is answered yes or no only.
    if (!GameEngine::canAnswerNotSure(m))
        return;
    showReply(GameEngine::replyNotSure(m));
}

void frmMain2::showReply(const ReplyResult& result)
{
    switch (result.outcome) {
    case ReplyResult::AlreadyKnown:
        ui.messageBox(this, tr("I already know that object.\r\nWhy not try another one."),
                      UiServices::Buttons::Ok, UiServices::Icon::Exclamation, tr("Narf"));
        Form_Load();
        return;
    case ReplyResult::Learn:
        emit learningWanted();
        close();
        return;
    case ReplyResult::TooLong:
        ui.messageBox(this,
                      tr("This game is too long to go on: it has taken 200 answers without "
                         "reaching a guess.\r\nA new game begins."),
                      UiServices::Buttons::Ok, UiServices::Icon::Exclamation, tr("Askalot"));
        Form_Load();
        return;
    case ReplyResult::NextPrompt:
        if (result.pageTurned) {
            ClearLadderPage();
        } else if (result.answeredRow) {
            (result.answeredSide == Side::Yes ? Yes : No)[result.answeredRow]->setChecked(true);
        }
        RefreshLadder(result.prompt);
        setNote(QString());
        emit gameChanged();
        return;
    }
}

void frmMain2::RefreshLadder(const QString& prompt)
{
    for (int r = 1; r <= Rows; ++r) {
        if (r >= m.CurrentRow)
            clearChoice(r);
        Frame1[r]->setVisible(r <= m.CurrentRow);
        setRowBold(r, r == m.CurrentRow);
    }
    setPrompt(m.CurrentRow, prompt);
    for (int r = 1; r <= Rows; ++r)
        setRowNotSure(r, GameEngine::isNotSure(m, qint16(r)));
    updateNotSure();
}

void frmMain2::ClearLadderPage()
{
    for (int r = 1; r <= Rows; ++r)
        Frame1[r]->hide();
    Frame1[1]->show();
    setPrompt(1, QString());
}

void frmMain2::mnuEdit_Click()
{
    QPointer<frmMain2> self(this);
    showOwned(&frmMain2::editorWanted, Cursor::Arrow);
    if (self)
        emit gameChanged(); // the ladder stays as it is; the tree shows the edits
}

void frmMain2::mnuShow_Click()
{
    showOwned(&frmMain2::listWanted, Cursor::Wait);
}

void frmMain2::mnuTree_Click()
{
    // As for the list: the hourglass while the tree is built and up. The ladder stays as it is;
    // the tree window reads the game's replies to mark its path.
    showOwned(&frmMain2::treeWanted, Cursor::Wait);
}

void frmMain2::showOwned(void (frmMain2::*wanted)(), Cursor cursor)
{
    if (cursor == Cursor::Wait)
        AppWindows::setWaitCursor(this);
    // The game window may be closed from code while the other is up (the program ending).
    QPointer<frmMain2> self(this);
    emit(this->*wanted)();
    if (!self)
        return;
    if (cursor == Cursor::Wait)
        AppWindows::setArrowCursor(this);
    updateUndo(); // the editor, also when opened from the tree, may have touched the last lesson
}

void frmMain2::mnuUndo_Click()
{
    updateUndo();
    if (!m.lastLesson && m.lastMerge) {
        undoMerge();
        return;
    }
    if (Learning::undoRefusal(m))
        return;
    const auto answer =
        ui.messageBox(this, Learning::undoQuestion(*m.lastLesson), UiServices::Buttons::YesNo,
                      UiServices::Icon::Question, tr("Undo last lesson"));
    if (answer != UiServices::Answer::Yes)
        return;
    const auto undone = Learning::undoLesson(m);
    const auto* lesson = std::get_if<Learning::Lesson>(&undone);
    if (!lesson)
        return; // not reached: nothing changes the tables while the box is up
    if (!KnowledgeSave::saveTables(m, ui, this, KnowledgeSave::Change::Undone)) {
        // The file on disk was not written: the lesson stays in the tables, and the game goes on.
        Learning::redoLesson(m, *lesson);
        updateUndo();
        return;
    }
    Form_Load();
    setNote(tr("Askalot has forgotten %1.").arg(lesson->learntObject()));
}

void frmMain2::mnuNewGame_Click()
{
    Form_Load();
}

void frmMain2::undoMerge()
{
    if (KnowledgeMerge::undoRefusal(m))
        return;
    const auto answer =
        ui.messageBox(this, KnowledgeMerge::undoQuestion(*m.lastMerge), UiServices::Buttons::YesNo,
                      UiServices::Icon::Question, tr("Undo last lesson"));
    if (answer != UiServices::Answer::Yes)
        return;
    const auto undone = KnowledgeMerge::undoMerge(m);
    if (!undone)
        return; // not reached: nothing changes the tables while the box is up
    if (!KnowledgeSave::saveTables(m, ui, this, KnowledgeSave::Change::Undone)) {
        KnowledgeMerge::redoMerge(m, *undone);
        updateUndo();
        return;
    }
    Form_Load();
    setNote(undone->objects == 1
                ? tr("Askalot has forgotten the object it took in from %1.").arg(undone->source)
                : tr("Askalot has forgotten the %1 objects it took in from %2.")
                      .arg(QString::number(undone->objects), undone->source));
}

void frmMain2::mnuMerge_Click()
{
    const qint16 before = m.PositionCount;
    QPointer<frmMain2> self(this);
    emit mergeWanted();
    if (!self)
        return;
    if (m.PositionCount != before)
        Form_Load(); // a new game on what the game knows now
    else
        updateUndo();
}

void frmMain2::updateUndo()
{
    if (!m.lastLesson && m.lastMerge) {
        const auto why = KnowledgeMerge::undoRefusal(m);
        mnuUndo->setEnabled(!why);
        mnuUndo->setToolTip(why ? KnowledgeMerge::undoRefusalMessage(*why)
                                : KnowledgeMerge::undoDescription(*m.lastMerge) + u'.');
        return;
    }
    const auto why = Learning::undoRefusal(m);
    mnuUndo->setEnabled(!why);
    mnuUndo->setToolTip(why ? Learning::undoRefusalMessage(*why)
                            : Learning::undoDescription(*m.lastLesson));
}

void frmMain2::mnuExit_Click()
{
    close();
}

void frmMain2::mnuKeepGuessing_Click(bool checked)
{
    // The game under way goes on with the new choice; a store that cannot be written costs
    // only the choice at the next start.
    m.KeepGuessing = checked;
    ui.saveSetting(SettingsApplication, GameSection, KeepGuessingKey,
                   checked ? QStringLiteral("true") : QStringLiteral("false"));
}

void frmMain2::mnuGuide_Click()
{
    emit guideWanted();
}

void frmMain2::mnuAbout_Click()
{
    emit aboutWanted();
}

void frmMain2::setPrompt(int row, const QString& prompt)
{
    Label1[row]->setText(prompt);
    // A screen reader tells the question along with the choice.
    Yes[row]->setAccessibleDescription(prompt);
    No[row]->setAccessibleDescription(prompt);
}

void frmMain2::setRowNotSure(int row, bool notSure)
{
    QFont font = Label1[row]->font();
    if (font.italic() != notSure) {
        font.setItalic(notSure);
        Label1[row]->setFont(font);
    }
    // Every refresh comes here for every row; a screen reader hears only of a change.
    const QString prompt = Label1[row]->text();
    const QString description = notSure ? tr("%1, not sure").arg(prompt) : prompt;
    for (QRadioButton* choice : {Yes[row], No[row]}) {
        if (choice->accessibleDescription() != description)
            choice->setAccessibleDescription(description);
    }
    if (const QString mark = notSure ? tr("not sure") : QString();
        Frame1[row]->accessibleDescription() != mark)
        Frame1[row]->setAccessibleDescription(mark);
}

void frmMain2::updateNotSure()
{
    const bool can = GameEngine::canAnswerNotSure(m);
    mnuNotSure->setEnabled(can);
    mnuNotSure->setToolTip(can ? tr("Askalot answers the question for you: the side under which "
                                    "it knows more objects. The D and ? keys do the same.")
                               : tr("A guess is answered yes or no."));
}

void frmMain2::clearChoice(int row)
{
    for (QRadioButton* choice : {Yes[row], No[row]}) {
        choice->setAutoExclusive(false);
        choice->setChecked(false);
        choice->setAutoExclusive(true);
    }
}

void frmMain2::setRowBold(int row, bool bold)
{
    QFont font = Label1[row]->font();
    if (font.bold() != bold) {
        font.setBold(bold);
        Label1[row]->setFont(font);
    }
}
