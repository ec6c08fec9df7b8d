// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/frmView.h"

#include "editor/Browser.h"
#include "editor/KnowledgeEdit.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/FittingButton.h"
#include "ui/FittingLabel.h"
#include "ui/KnowledgeSave.h"
#include "ui/UiServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

using Design::twipsRect;

namespace {

// Size of Label1 in twips. createControls places the label with it, and showLabel1 uses it as the
// smallest size the label may take.
constexpr int Label1Width = 1590;
constexpr int Label1Height = 195;

} // namespace

// The module and the services are kept by reference, so both must outlive the window.
frmView::frmView(Module1& module, UiServices& services, QWidget* parent)
    : AppDialog(parent, AppWindows::fixedWindowFlags(AppWindows::Minimize::No))
    , m(module)
    , ui(services)
{
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(tr("Edit the list"));
    setFixedSize(Design::twipsSize(5640, 5490));
    setFont(Design::font(Design::SansSerif, 8.25));
    // Closing deletes the window, so it has to be created with new, and no pointer to it may be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    // The order matters. The slider gets its range and first value before its signals are
    // connected, so Slider1_Change does not run during setup, and Form_Load needs all the controls
    // to exist.
    createControls();
    connectControls();
    Form_Load();
}

void frmView::createControls()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Design::font(Design::SansSerif, 8.25, true));
    Label1->setGeometry(twipsRect(90, 90, Label1Width, Label1Height));

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setGeometry(twipsRect(2070, 90, 3435, 375));
    // The value changes when the thumb is let go; while it is dragged only sliderMoved comes.
    Slider1->setTracking(false);
    // The maximum is held at 1 or more, so a table without positions still gives a valid range.
    Slider1->setRange(1, std::max<int>(1, m.PositionCount));
    Slider1->setValue(1);

    Frame1 = createFrame("Frame1", tr("Question:"), 540, Label2, "Label2");
    Frame2 = createFrame("Frame2", tr("Yes Answer"), 1260, Label3, "Label3");
    Frame3 = createFrame("Frame3", tr("No Answer"), 1980, Label4, "Label4");

    Command1 = createButton("Command1", tr("&Return to the program"), 90, 2790);
    Command2 = createButton("Command2", tr("Go &to 'yes' position"), 90, 3240);
    Command3 = createButton("Command3", tr("&Go to 'no' position"), 90, 3690);
    Command4 = createButton("Command4", tr("&Edit question"), 90, 4140);
    Command5 = createButton("Command5", tr("Edit '&yes' answer"), 90, 4590);
    Command6 = createButton("Command6", tr("Edit '&no' answer"), 90, 5040);
    Command7 = createButton("Command7", tr("&Up one position"), 2880, 2790);
    Command8 = createButton("Command8", tr("&Down one position"), 2880, 3240);
    Command9 = createButton("Command9", tr("Re-select &position"), 2880, 3690);
    Command10 = createButton("Command10", tr("&Find feature not implemented yet"), 2880, 4140);
    Command11 = createButton("Command11", tr("&Search again"), 2880, 4590);
    Command12 = createButton("Command12", tr("&Back in thread"), 2880, 5040);
}

QPushButton* frmView::createButton(const char* name, const QString& caption, int left, int top)
{
    auto* button = new FittingButton(caption, this); // captions longer in the fallback font
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twipsRect(left, top, 2625, 375));
    // Push buttons in a dialog are auto-default, so without this Enter could press one of them.
    button->setAutoDefault(false);
    return button;
}

// Returns the frame and hands its text label back through label. The label is a child of the
// frame, so its rectangle is measured from the frame's corner and not from the window's.
QGroupBox* frmView::createFrame(const char* name, const QString& caption, int top, QLabel*& label,
                                const char* labelName)
{
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFont(Design::font(Design::SansSerif, 8.25, true));
    frame->setGeometry(twipsRect(90, top, 5415, 645));

    label = new FittingLabel(frame); // questions and answers of any length
    label->setObjectName(QString::fromLatin1(labelName));
    label->setFont(Design::font(Design::SansSerif, 8.25)); // the caption alone is bold
    // A QLabel otherwise guesses the format, and a stored text that looks like markup would be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(twipsRect(180, 270, 5055, 195));
    return frame;
}

void frmView::connectControls()
{
    // Command10 and Command11 get no handler, and ShowPosition keeps both disabled.
    connect(Command1, &QPushButton::clicked, this, &frmView::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmView::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmView::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmView::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmView::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmView::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmView::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmView::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmView::Command9_Click);
    connect(Command12, &QPushButton::clicked, this, &frmView::Command12_Click);
    connect(Slider1, &QSlider::valueChanged, this, &frmView::Slider1_Change);
    connect(Slider1, &QSlider::sliderMoved, this, &frmView::Slider1_Scroll);
}

void frmView::Form_Load()
{
    ViewPosition = 1;
    ShowPosition();
}

// The result is passed on without being looked at, so the tables are saved however the window is
// closed.
void frmView::done(int result)
{
    // Saved while the window is still up, so that a box about the save stands over it.
    Form_Unload();
    AppDialog::done(result);
}

void frmView::Form_Unload()
{
    // The tables keep the edits for the rest of the run, saved or not.
    KnowledgeSave::saveTables(m, ui, this);
}

// Rebuilds the whole window from ViewPosition and the tables. It has to run after either changes,
// because captions, slider range and enabled buttons are not updated anywhere else. ViewPosition
// must be a valid index into the tables by then.
void frmView::ShowPosition()
{
    AppWindows::setWaitCursor(this);

    showLabel1(Browser::positionCaption(ViewPosition));

    const QString& question = m.QuestionText[ViewPosition];
    const QString& yes = m.YesAnswer[ViewPosition];
    const QString& no = m.NoAnswer[ViewPosition];
    Label2->setText(QuestionCaption(question));
    Label3->setText(Browser::answerCaption(yes));
    Label4->setText(Browser::answerCaption(no));

    Slider1->setMaximum(m.PositionCount);
    Slider1->setMinimum(1);
    const int spacing = Browser::tickSpacing(m.PositionCount);
    Slider1->setTickInterval(spacing);
    // An interval of 0 does not hide the marks, since QSlider then picks a spacing of its own.
    // With fewer than 14 positions they are therefore switched off here.
    Slider1->setTickPosition(spacing > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
    Slider1->setPageStep(Browser::SliderPageStep);
    Slider1->setSingleStep(Browser::SliderSingleStep);

    Command1->setEnabled(true);
    // The two "go to" buttons work only when the answer is a link. Whether that link leads to an
    // existing position is checked on the click, in followLink.
    Command2->setEnabled(IsLink(yes));
    Command3->setEnabled(IsLink(no));
    // A text that is a deletion marker cannot be retyped, and each of the three texts is judged on
    // its own.
    Command4->setEnabled(!isDeletionMarker(question));
    Command5->setEnabled(!isDeletionMarker(yes));
    Command6->setEnabled(!isDeletionMarker(no));
    // Disabling these at the last and the first position keeps the handlers' steps of one inside
    // the range, as the handlers do no check themselves.
    Command7->setEnabled(ViewPosition != m.PositionCount);
    Command8->setEnabled(ViewPosition != 1);
    Command9->setEnabled(true);
    Command10->setEnabled(false);
    Command11->setEnabled(false);
    Command11->setText(tr("&Search again"));

    // At position 1 BackPosition keeps its earlier value. That does no harm, as the caption and
    // the enabled state below both test ViewPosition as well.
    if (ViewPosition != 1)
        BackPosition = Browser::backSearch(m, ViewPosition);
    Command12->setText(Browser::backCaption(ViewPosition, BackPosition));
    Command12->setEnabled(ViewPosition != 1 && BackPosition != 0);

    AppWindows::setArrowCursor(this);
}

// ViewPosition is set before the slider, so Slider1_Change finds the same number. The slider is
// silent when its value does not change, so the explicit ShowPosition call is what refreshes the
// window then.
void frmView::navigateTo(qint16 position)
{
    ViewPosition = position;
    Slider1->setValue(position); // raises Slider1_Change when the value moves
    ShowPosition();
}

void frmView::showAt(qint16 position)
{
    // A position out of range is ignored without a message, and the window stays where it is.
    if (position >= 1 && position <= std::min(m.PositionCount, Module1::MaxPositions))
        navigateTo(position);
}

void frmView::followLink(const QString& answer)
{
    // A link to a missing position only brings up the message, and ViewPosition is left alone.
    if (const auto target = Browser::followLink(m, answer)) {
        navigateTo(*target);
        return;
    }
    ui.messageBox(this, Browser::missingPositionText(answer, m.PositionCount),
                  UiServices::Buttons::Ok, UiServices::Icon::Exclamation, tr("Askalot"));
}

void frmView::Command1_Click()
{
    // Closing leads to done, so this button saves the tables too.
    close();
}

void frmView::Command2_Click()
{
    followLink(m.YesAnswer[ViewPosition]);
}

void frmView::Command3_Click()
{
    followLink(m.NoAnswer[ViewPosition]);
}

void frmView::Command4_Click()
{
    editText(KnowledgeEdit::Field::Question);
}

void frmView::Command5_Click()
{
    editText(KnowledgeEdit::Field::YesAnswer);
}

void frmView::Command6_Click()
{
    editText(KnowledgeEdit::Field::NoAnswer);
}

void frmView::editText(KnowledgeEdit::Field field)
{
    // The box is built once, before the loop, so after a refusal it opens again with the stored
    // text and not with the refused reply.
    const KnowledgeEdit::EditBox box = KnowledgeEdit::editBox(m, ViewPosition, field);
    for (;;) {
        const QString reply = ui.inputBox(this, box.prompt, box.title, box.defaultText);
        const Browser::EditReply checked = KnowledgeEdit::checkReply(field, reply);
        if (checked.outcome == Browser::EditReply::Unchanged)
            return;
        if (checked.outcome == Browser::EditReply::Store) {
            KnowledgeEdit::storeText(m, ViewPosition, field, reply);
            // The new text can change more than its caption: an object retyped as a link, such as
            // *450, also enables the matching "go to" button.
            ShowPosition();
            return;
        }
        ui.messageBox(this, checked.message, UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                      Browser::TryAgainTitle);
    }
}

void frmView::Command7_Click()
{
    // The sum is an int, hence the cast back to qint16.
    navigateTo(qint16(ViewPosition + 1));
}

void frmView::Command8_Click()
{
    navigateTo(qint16(ViewPosition - 1));
}

void frmView::Command9_Click()
{
    // The current number is the default, so confirming it unchanged simply shows the same position
    // again.
    const QString reply = ui.inputBox(this, Browser::SelectPrompt, Browser::SelectTitle,
                                      QString::number(ViewPosition));
    const Browser::PositionReply chosen = Browser::readPositionReply(reply, m.PositionCount);
    switch (chosen.outcome) {
    case Browser::PositionReply::Unchanged:
        return;
    case Browser::PositionReply::OutOfRange:
        // Unlike editText, this does not ask again after a bad number; the player has to press the
        // button once more.
        ui.messageBox(this, Browser::OutOfRange, UiServices::Buttons::Ok,
                      UiServices::Icon::Exclamation, Browser::TryAgainTitle);
        return;
    case Browser::PositionReply::Go:
        navigateTo(chosen.position);
        return;
    }
}

void frmView::Command12_Click()
{
    // The position is passed by value, which matters because ShowPosition overwrites BackPosition
    // during the move. It then holds the next step back, so repeated clicks keep following the
    // thread.
    navigateTo(BackPosition);
}

void frmView::Slider1_Change(int value)
{
    // Runs when the player moves the slider and also from inside navigateTo, so it must not call
    // navigateTo itself.
    ViewPosition = qint16(value);
    ShowPosition();
}

void frmView::Slider1_Scroll(int value)
{
    // Only the caption follows the drag. ViewPosition stays put until the thumb is released, so
    // the texts and buttons still belong to the old position.
    showLabel1(Browser::positionCaption(qint16(value)));
}

void frmView::showLabel1(const QString& text)
{
    Label1->setText(text);
    // The hint is read after setText because it depends on the new text. The label returns to its
    // design size when a shorter caption follows a long one.
    const QSize fit = Label1->sizeHint(); // the label grows to fit its text
    Label1->resize(std::max(Design::twips(Label1Width), fit.width()),
                   std::max(Design::twips(Label1Height), fit.height()));
}
