// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "learn/frmAdd.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "learn/Learning.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/FittingLabel.h"
#include "ui/KnowledgeSave.h"
#include "ui/UiServices.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using Design::twipsRect;

frmAdd::frmAdd(Module1& module, UiServices& services, QWidget* parent)
    : QWidget(parent, AppWindows::fixedWindowFlags(AppWindows::Minimize::Yes))
    , m(module)
    , ui(services)
    , Label1(new QLabel(tr("What was the object?"), this))
    , Text1(new QLineEdit(this))
    , Label4(new QLabel(this))
    , Label2(new FittingLabel(this))
    , Text2(new QLineEdit(this))
    , Command1(new QPushButton(tr("Add"), this))
    , Command2(new QPushButton(tr("Exit"), this))
{
    setObjectName(QStringLiteral("frmAdd"));
    setWindowTitle(tr("Add item"));
    setFixedSize(Design::twipsSize(7050, 3150));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Design::font(Design::SansSerif, 8.25));
    createControls();

    connect(Text1, &QLineEdit::textChanged, this, &frmAdd::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmAdd::Text2_Change);
    connect(Command1, &QPushButton::clicked, this, &frmAdd::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAdd::Command2_Click);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    // "Exit" is the cancel button: Esc clicks it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Command2, &QPushButton::click);
    // Neither button is the default, but Enter presses the one that has the focus.
    AppWindows::pressButtonsWithEnter(this);
    // Where the desktop places new windows, but never partly off the screen.
    AppWindows::keepOnScreen(this);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();
}

void frmAdd::createControls()
{
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(90, 90, 4875, 195));

    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(90, 360, 6855, 285));
    Text1->setMaxLength(int(MaxObjectLength));
    Label1->setBuddy(Text1); // a screen reader names the box by its label

    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setText(
        tr("Note: type the object in the form 'a ......' or 'an ........', or make it a plural.  "
           "E.G. 'a cow', 'an umbrella', or 'grass'.  Not: 'cow', or 'umbrella'."));
    Label4->setGeometry(twipsRect(90, 720, 6675, 465));
    Text1->setAccessibleDescription(Label4->text());
    Label4->setWordWrap(true);
    Label4->setFont(Design::font(Design::SansSerif, 8.25, true));
    QPalette red = Label4->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label4->setPalette(red);

    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(Learning::NoObjectPrompt);
    Label2->setGeometry(twipsRect(90, 1350, 6855, 465));
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setEnabled(false);

    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(90, 1890, 6855, 285));
    Text2->setMaxLength(int(MaxQuestionLength));
    Text2->setEnabled(false);
    Text2->setAccessibleName(Label2->text());

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(2250, 2610, 1095, 375));
    Command1->setEnabled(false);
    Command1->setAutoDefault(false);

    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(3420, 2610, 1005, 375));
    Command2->setAutoDefault(false);
}

bool frmAdd::eventFilter(QObject* watched, QEvent* event)
{
    // The focus leaving a box for another control of this window; not the whole window losing
    // it to a box it shows, or the box coming back would be offered again and again.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == Text1)
                Text1_LostFocus();
            else if (watched == Text2)
                Text2_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmAdd::refuseUnusable(QLineEdit* box, QString& lastUsable)
{
    QString why = unstorableReason(box->text());
    if (why.isEmpty() && box == Text1)
        why = Learning::unusableObjectReason(box->text());
    if (why.isEmpty()) {
        lastUsable = box->text();
        return false;
    }
    box->setText(lastUsable); // raises the change event again, with a usable text
    ui.messageBox(this, why, UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                  tr("Try again"));
    return true;
}

void frmAdd::Text1_Change()
{
    if (refuseUnusable(Text1, storable1))
        return;
    const bool any = !Text1->text().isEmpty();
    Label2->setEnabled(any);
    Label2->setText(Learning::distinguishingPrompt(Text1->text(), m.PendingAnswer));
    Text2->setAccessibleName(Label2->text());
    Text2->setEnabled(any);
}

void frmAdd::Text2_Change()
{
    if (refuseUnusable(Text2, storable2))
        return;
    Command1->setEnabled(!Text2->text().isEmpty());
}

void frmAdd::trim(QLineEdit* box)
{
    const QString trimmed = Learning::trimSpaces(box->text());
    if (trimmed != box->text())
        box->setText(trimmed);
}

void frmAdd::Text1_LostFocus()
{
    trim(Text1);
    const QString object = Text1->text();
    const auto suggestion = Learning::suggestedEntry(object);
    if (!suggestion)
        return;
    const auto answer = ui.messageBox(this, Learning::recommendationText(object, *suggestion),
                                      UiServices::Buttons::YesNo, UiServices::Icon::Exclamation,
                                      tr("Change entry"));
    if (answer == UiServices::Answer::Yes)
        Text1->setText(*suggestion); // cut to the box's limit
}

void frmAdd::Text2_LostFocus()
{
    trim(Text2);
}

void frmAdd::Command1_Click()
{
    // Whatever brought the click, the boxes have been left by now: their trimming and the
    // form check come first.
    if (Text1->hasFocus() || Text2->hasFocus())
        Command1->setFocus(Qt::OtherFocusReason);

    // Told before the player is asked anything: with a full memory the window stays for the
    // player to leave, unless the last lesson can be taken back in the game window to make
    // room; a guess no lesson can be made from goes back to a new game.
    if (const auto why = Learning::refusal(m)) {
        ui.messageBox(this, Learning::refusalMessage(*why, m), UiServices::Buttons::Ok,
                      UiServices::Icon::Exclamation, tr("Askalot"));
        if (*why == Learning::Refusal::OutsideTheFile || !Learning::undoRefusal(m)) {
            emit gameWanted();
            close();
        }
        return;
    }

    // An object the game knows elsewhere: the player may have answered a question the other
    // way than the game expects. No leaves everything as it is, the question's "?" included.
    if (const auto known = Learning::knownObject(m, Text1->text())) {
        const auto teach =
            ui.messageBox(this, Learning::knownObjectMessage(m, *known), UiServices::Buttons::YesNo,
                          UiServices::Icon::Question, tr("Known object"));
        if (teach != UiServices::Answer::Yes)
            return;
    }

    QString question = Text2->text();
    if (Learning::stripTrailingQuestionMark(question))
        Text2->setText(question);
    const QString object = Text1->text();

    const auto answer = ui.messageBox(this, Learning::confirmationText(question, object),
                                      UiServices::Buttons::YesNoCancel, UiServices::Icon::Question,
                                      tr("Add - Step 2"));
    if (answer == UiServices::Answer::Cancel)
        return;

    const auto lesson =
        Learning::insertPosition(m, question, object, answer == UiServices::Answer::Yes);
    if (!std::holds_alternative<Learning::Lesson>(lesson))
        return; // not reached: nothing changes the tables while the box is up
    KnowledgeSave::saveTables(m, ui, this); // the lesson stays for this run even when not saved
    emit gameWanted();
    close();
}

void frmAdd::Command2_Click()
{
    close();
}
