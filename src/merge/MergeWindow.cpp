// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "merge/MergeWindow.h"

#include "kb/Module1.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/KnowledgeSave.h"
#include "ui/UiServices.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using Design::twipsRect;
using KnowledgeMerge::Merge;

namespace {

// Objects merged between two looks at the progress: a long merge shows it moving, and a short
// one is done before the eye sees it.
constexpr int StepsBetweenLooks = 25;

} // namespace

// The initializers rely on the order of the members in the class: source is declared before merge,
// so it already holds B when merge is built from *source, and it is destroyed after merge. from is
// empty once moved, so only source can be used from there on. Changing the order of these members
// would break both.
MergeWindow::MergeWindow(Module1& module, UiServices& services, std::unique_ptr<Module1> from,
                         const QString& name, QWidget* parent)
    : AppDialog(parent, AppWindows::fixedWindowFlags(AppWindows::Minimize::No))
    , m(module)
    , ui(services)
    , source(std::move(from))
    , sourceName(name)
    , merge(module, *source, name)
{
    setObjectName(QStringLiteral("MergeWindow"));
    setWindowTitle(tr("Merge knowledge"));
    setFixedSize(Design::twipsSize(6600, 4005));
    setFont(Design::font(Design::SansSerif, 8.25));
    // The window deletes itself once closed, so whoever opened it must not touch it afterwards.
    // This is why the outcome reaches mergeFromFile through the changed pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The labels and buttons are null until this call, and everything below fills them in.
    createControls();

    const KnowledgeMerge::Preview preview = KnowledgeMerge::preview(m, *source);
    Label2->setText(tr("Objects in %1: %2\nNew to Askalot: %3\nKnown to Askalot already: %4\n"
                       "Will need your answer: %5")
                        .arg(sourceName)
                        .arg(preview.held)
                        .arg(preview.fresh)
                        .arg(preview.known)
                        .arg(preview.needAnswer));
    // A range from 0 to 0 would make the bar show a busy animation instead of a figure, so a file
    // without objects gets a maximum of 1.
    Progress->setRange(0, std::max(1, merge.total()));
    Progress->setValue(0);
    // Merge can be pressed only when B holds something new. The focus goes with it, as Enter
    // presses the focused button: Merge when there is something to do, otherwise Cancel.
    Command1->setEnabled(preview.fresh > 0);
    if (preview.fresh > 0) {
        Command1->setFocus();
    } else {
        Label3->setText(tr("Askalot knows every object of %1 already: there is nothing to merge.")
                            .arg(sourceName));
        Command2->setFocus();
    }
}

MergeWindow::~MergeWindow() = default;

// Uses sourceName for the first label, so that member must be set before. The positions are in
// twips, like the size of the window.
void MergeWindow::createControls()
{
    Label1 = new QLabel(tr("Askalot learns every object of %1 that it does not know, where its own "
                           "questions lead. Nothing changes until you press Merge, and Cancel "
                           "before the end leaves everything as it was.")
                            .arg(sourceName),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(90, 90, 6420, 585));
    Label1->setWordWrap(true);
    // The labels show file names and texts from another player's file. As plain text, something
    // like "<b>" in them appears as typed instead of being taken as markup.
    Label1->setTextFormat(Qt::PlainText);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(90, 765, 6420, 975));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(90, 1830, 6420, 780));
    Label3->setWordWrap(true);
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Yes = new QPushButton(tr("&Yes"), this);
    Yes->setObjectName(QStringLiteral("Yes"));
    Yes->setGeometry(twipsRect(90, 2700, 1095, 375));
    No = new QPushButton(tr("&No"), this);
    No->setObjectName(QStringLiteral("No"));
    No->setGeometry(twipsRect(1275, 2700, 1095, 375));
    LeaveOut = new QPushButton(tr("&Leave this one out"), this);
    LeaveOut->setObjectName(QStringLiteral("LeaveOut"));
    LeaveOut->setGeometry(twipsRect(2460, 2700, 2400, 375));
    // The answer buttons work only while a question waits: showQuestion enables them and reply
    // disables them again.
    for (QPushButton* button : {Yes, No, LeaveOut})
        button->setEnabled(false);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(twipsRect(90, 3165, 4770, 285));
    // %v and %m are the progress bar's own placeholders for the value and the maximum; a
    // translation has to keep them.
    Progress->setFormat(tr("%v of %m objects"));

    Command1 = new QPushButton(tr("&Merge"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(4950, 3120, 1560, 375));
    Command2 = new QPushButton(tr("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(4950, 3540, 1560, 375));

    // Enter presses the button with the focus alone (AppDialog), never a default one.
    for (QPushButton* button : {Yes, No, LeaveOut, Command1, Command2})
        button->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &MergeWindow::Command1_Click);
    // reject ends in done, which takes back an unfinished merge, so Cancel needs no code of its
    // own.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Yes, &QPushButton::clicked, this, [this] { reply(Merge::Reply::Yes); });
    connect(No, &QPushButton::clicked, this, [this] { reply(Merge::Reply::No); });
    connect(LeaveOut, &QPushButton::clicked, this, [this] { reply(Merge::Reply::LeaveOut); });
}

// Returns false without opening the window when no file was chosen or when it cannot be merged; in
// the second case the reason is shown first.
bool MergeWindow::mergeFromFile(Module1& module, UiServices& ui, QWidget* owner)
{
    const QString file = ui.openFileName(owner, tr("Merge knowledge from a file"),
                                         tr("Knowledge files (*.lst);;All files (*)"));
    if (file.isEmpty())
        return false;
    auto read = KnowledgeMerge::readSource(file);
    if (const auto* why = std::get_if<QString>(&read)) {
        ui.messageBox(owner, *why, UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                      tr("Not merged"));
        return false;
    }
    bool changed = false;
    auto* window = new MergeWindow(module, ui, std::move(std::get<std::unique_ptr<Module1>>(read)),
                                   QFileInfo(file).fileName(), owner);
    // Points at a local variable, which is sound because showModal returns only after the window
    // has closed.
    window->changed = &changed;
    AppWindows::showModal(window, owner);
    return changed;
}

// An unfinished merge is cancelled here, whether or not Merge was ever pressed. finish sets ended
// before it calls accept, so a completed merge passes through untouched, and setting it here keeps
// a second call from cancelling again.
void MergeWindow::done(int result)
{
    if (!ended)
        merge.cancel(); // before the end: nothing has changed
    ended = true;
    AppDialog::done(result);
}

void MergeWindow::Command1_Click()
{
    if (started)
        return;
    started = true;
    Command1->setEnabled(false);
    goOn();
}

// Runs the merge in batches of StepsBetweenLooks and is entered again after each answer. With 60
// objects and no questions, the bar shows 25, 50 and 60, and the third call of advance ends the
// loop. A waiting question ends it early, as the merge cannot go on without a reply.
void MergeWindow::goOn()
{
    AppWindows::setWaitCursor(this);
    for (;;) {
        const bool end = merge.advance(StepsBetweenLooks);
        Progress->setValue(merge.done());
        if (end || merge.question())
            break;
        // The loop does not go back to the event loop between batches, so the bar is painted at
        // once instead of waiting for it.
        Progress->repaint();
    }
    AppWindows::setArrowCursor(this);
    if (merge.question())
        showQuestion();
    else
        finish();
}

void MergeWindow::showQuestion()
{
    const Merge::Question& q = *merge.question();
    QString text = q.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The answer may be about the object A guesses and not the one being merged. If "a dog" is
    // merged and A guesses "a cat", the line "To tell a dog from a cat, which Askalot guesses
    // there:" goes above the question, so that the player sees why the cat is asked about.
    if (q.forObject != q.object) {
        text = tr("To tell %1 from %2, which Askalot guesses there:\n%3")
                   .arg(q.object, q.forObject, text);
    }
    Label3->setText(text);
    for (QPushButton* button : {Yes, No, LeaveOut})
        button->setEnabled(true);
    Yes->setFocus();
}

// The buttons are disabled before the merge goes on, so they stay off unless goOn reaches another
// question. A call with no question waiting does nothing.
void MergeWindow::reply(Merge::Reply answer)
{
    if (!merge.question())
        return;
    for (QPushButton* button : {Yes, No, LeaveOut})
        button->setEnabled(false);
    Label3->clear();
    merge.reply(answer);
    goOn();
}

void MergeWindow::finish()
{
    // A copy, so the figures for the message stay as they are whatever conclude does to the merge.
    const KnowledgeMerge::Counts counts = merge.counts();
    merge.conclude();
    // Set before the save and the message box: from here on the merge is concluded, and closing
    // the window must not cancel it.
    ended = true;
    if (counts.added > 0) {
        // The pointer is null unless mergeFromFile set it. The caller is told before the save,
        // because the tables have changed even if writing them fails.
        if (changed)
            *changed = true;
        // A failed save is told as after a lesson: the tables keep the merge, and the next save
        // writes it.
        KnowledgeSave::saveTables(m, ui, this);
    }
    QString text = tr("Merged %1:").arg(sourceName) + QStringLiteral("\r\n\r\n") +
                   KnowledgeMerge::outcomeLines(counts).join(QStringLiteral("\r\n"));
    if (counts.memoryFull > 0) {
        text += QStringLiteral("\r\n\r\n") +
                tr("Askalot's memory is full: all 1000 of its positions are in use, so it could "
                   "not take in %1 of the objects.")
                    .arg(counts.memoryFull);
    }
    // Offered only when something was taught, as conclude makes no undo step otherwise.
    if (counts.added > 0) {
        text += QStringLiteral("\r\n\r\n") +
                tr("\"Undo last lesson\" (Ctrl+Z) in the game window's menu takes the whole "
                   "merge back.");
    }
    ui.messageBox(this, text, UiServices::Buttons::Ok, UiServices::Icon::Information,
                  tr("Merge knowledge"));
    accept();
}
