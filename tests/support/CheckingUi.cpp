// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/CheckingUi.h"

#include "kb/KnowledgeBase.h"
#include "support/ModalWatcher.h"
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

// Long questions and objects of ordinary words, at the lengths the boxes allow.
const QStringList LongQuestions = {
    u"Is it something that you would usually find in a kitchen or a dining room"_s,
    u"Would you be able to carry it home from the shop all by yourself with ease"_s,
    u"Does it make a noise when somebody switches it on or when it starts moving"_s,
    u"Was it made by people in a factory, or does it grow somewhere in the world"_s,
    u"Can you buy one in a supermarket, a market stall or a small corner shop"_s,
};
// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what lets other files link to this one.
const QString LongObject = u"a very old wooden rocking chair from my grandmother's house"_s;

namespace {

// The texts an input box's field must show whole: the longest questions of ordinary words, an
// object of the longest length, and the measure of the longest text, a question of 'n's.
QStringList fieldProblems(const QLineEdit* field)
{
    // The style works out the text area from an option, not from the widget alone. initFrom leaves
    // lineWidth at 0, so the frame has to be filled in by hand or the room would come out too
    // wide.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    // A line edit draws its text two pixels in from each side of its contents.
    const int room = field->style()
                         ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                         .marginsRemoved(field->textMargins())
                         .width() -
                     4;
    const QFontMetrics fm(field->font());
    QStringList problems;
    // The texts are only measured, never put in the field, so its default text stays as it was.
    for (const QString& text :
         LongQuestions + QStringList{LongObject, QString(MaxQuestionLength, u'n')}) {
        // A text exactly as wide as the room still fits: with contents 304 pixels wide and no text
        // margins, room is 300, so 300 passes and 301 is a problem.
        if (fm.horizontalAdvance(text) > room) {
            problems << u"the input box's field shows %1 pixels of \"%2\", which needs %3"_s.arg(
                QString::number(room), text, QString::number(fm.horizontalAdvance(text)));
        }
    }
    return problems;
}

} // namespace

// Message boxes are real ones here: each is checked while it is up and then answered.
QString CheckingUi::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                             const QString& defaultText)
{
    // Taken before the box opens, so each call uses up one reply, even if its box is never seen.
    // Replies of "" and "cat" cancel the first box and enter "cat" in the second.
    const QString reply = replies.isEmpty() ? QString() : replies.takeFirst();
    ModalWatcher watcher([this, reply](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) {
            problems << u"a window that is not an input box came up"_s;
            return;
        }
        // The checks come before the answer, while the dialog is still up and laid out.
        problems << clippedTexts(dialog);
        if (auto* field = dialog->findChild<QLineEdit*>())
            problems << fieldProblems(field);
        else
            problems << u"input box \"%1\" has no field"_s.arg(dialog->windowTitle());
        titles << dialog->windowTitle();
        if (reply.isEmpty()) {
            dialog->reject();
        } else {
            // This replaces the default text, and must come before accept(), which closes the
            // dialog with the value it then holds.
            dialog->setTextValue(reply);
            dialog->accept();
        }
    });
    const QString given = QtUiServices::inputBox(owner, prompt, title, defaultText);
    // Without this a box that never came up would leave problems empty and look like a pass. The
    // title is the caller's, as there is no dialog to ask.
    if (!watcher.ran())
        problems << u"input box \"%1\" was not seen"_s.arg(title);
    // What the real box gave back, not the scripted reply, so the base class's own handling of the
    // result is tested too.
    return given;
}

UiServices::Answer CheckingUi::messageBox(QWidget* owner, const QString& prompt, Buttons buttons,
                                          Icon icon, const QString& title)
{
    const Answer answer = answers.isEmpty() ? Answer::Ok : answers.takeFirst();
    ModalWatcher watcher([this, answer, title](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            problems << u"a window that is not a message box came up"_s;
            return;
        }
        problems << clippedTexts(box);
        titles << box->windowTitle();
        const QMessageBox::StandardButton button = answer == Answer::Yes      ? QMessageBox::Yes
                                                   : answer == Answer::No     ? QMessageBox::No
                                                   : answer == Answer::Cancel ? QMessageBox::Cancel
                                                                              : QMessageBox::Ok;
        // button() is null when the box was not made with that button: a Yes/No box reached with
        // answers empty is asked for OK, and that is recorded as a problem.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            problems << u"box \"%1\" has no button to give the answer"_s.arg(title);
    });
    const Answer given = QtUiServices::messageBox(owner, prompt, buttons, icon, title);
    if (!watcher.ran())
        problems << u"box \"%1\" was not seen"_s.arg(title);
    return given;
}
