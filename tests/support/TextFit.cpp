// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/TextFit.h"

#include "ui/FittingButton.h"
#include "ui/FittingLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString sizeText(QSize size)
{
    return u"%1x%2"_s.arg(size.width()).arg(size.height());
}

QString name(const QWidget* widget)
{
    // Built from the widget outwards, each parent put in front, as in "Dialog/frame/QLabel". The
    // walk ends at the nearest window, so the owner of a dialog is not part of the name.
    QString path;
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A widget without an object name is shown by its class.
        const QString part = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        path = path.isEmpty() ? part : part + u'/' + path;
    }
    return path;
}

// The part of widget's rectangle that its parents do not cut off, in its own coordinates.
QRect visibleRect(const QWidget* widget)
{
    // The rectangle shrinks at each parent up to the window. A label 100 pixels wide placed at x =
    // 60 in a frame 120 wide keeps 60 visible pixels: the frame's left edge maps to -60 in the
    // label, so the frame ends there at 60.
    QRect visible = widget->rect();
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        visible &= QRect(widget->mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    return visible;
}

// Gathers the entries for one window. The methods for each kind of control work out the size a
// text needs and the room it has, and most leave the comparison to need().
class Checker
{
public:
    QStringList problems;

    void need(const QWidget* widget, const QString& text, QSize needed, QRect room)
    {
        // Only sizes are compared, and an exact fit passes. A control wholly cut off has an empty
        // room and so is reported for any text with a size.
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return;
        problems << u"%1: \"%2\" needs %3, has %4"_s.arg(name(widget), text, sizeText(needed),
                                                         sizeText(room.size()));
    }

    void label(const QLabel* label)
    {
        if (label->text().isEmpty())
            return;
        // A fitting label may draw in another font than the one set on it, so the font it really
        // shows is the one to measure.
        QFont font = label->font();
        if (auto* fitting = qobject_cast<const FittingLabel*>(label)) {
            // An elided label gets this single entry; measuring it as well would report the same
            // text twice.
            if (fitting->isElided()) {
                problems << u"%1: \"%2\" is cut short even in the smallest font"_s.arg(
                    name(label), label->text());
                return;
            }
            font = fitting->shownFont();
        }
        const QRect room = label->contentsRect() & visibleRect(label);
        const QFontMetrics fm(font);
        // A label with a buddy shows its "&" as the underline of the access key.
        const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) |
                          (label->buddy() ? Qt::TextShowMnemonic : 0);
        const int horizontal = int(label->alignment() & Qt::AlignHorizontal_Mask);
        // The height of 100000 leaves the text free to grow downwards, so a text that wraps to
        // three lines in a label with room for two comes out too high and is reported.
        const QRect bounds = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                             flags | horizontal | Qt::AlignTop, label->text());
        // A wrapped text may use the whole width; a single line needs its own width.
        need(label, label->text(),
             {label->wordWrap() ? std::min(bounds.width(), room.width()) : bounds.width(),
              bounds.height()},
             room);
    }

    void button(const QAbstractButton* button)
    {
        if (button->text().isEmpty())
            return;
        // The style works out the contents and indicator areas from this option, so it has to
        // carry the button's state, text and icon.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QFont font = button->font();
        if (auto* fitting = qobject_cast<const FittingButton*>(button)) {
            bool cut = false;
            // shownFont() tells through cut whether the text is still too large; such a button
            // gets one entry and is not measured.
            font = fitting->shownFont(&cut);
            if (cut) {
                problems << u"%1: \"%2\" does not fit even in the smallest font"_s.arg(
                    name(button), button->text());
                return;
            }
        }
        const QFontMetrics fm(font);
        // With the mnemonic flag the "&" of an access key adds no width: "&Yes" measures as "Yes".
        QSize needed = fm.size(Qt::TextShowMnemonic, button->text());
        // The icon takes its own width and 4 pixels from the text's room, so a 16 pixel icon adds
        // 20. Its height is not checked.
        if (!button->icon().isNull())
            needed.rwidth() += button->iconSize().width() + 4;
        const QRect visible = visibleRect(button);
        QStyle* style = button->style();
        // A push button has no indicator, so it is done after its text.
        if (qobject_cast<const QPushButton*>(button)) {
            need(button, button->text(), needed,
                 style->subElementRect(QStyle::SE_PushButtonContents, &option, button) & visible);
            return;
        }
        // Every button that is neither a push button nor a radio button is measured as a check
        // box.
        const bool radio = qobject_cast<const QRadioButton*>(button);
        const QRect contents = style->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        need(button, button->text(), needed, contents & visible);
        // The indicator's full size is held against its visible part, so one that is partly cut
        // off is reported even where the text fits.
        const QRect indicator = style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                            : QStyle::SE_CheckBoxIndicator,
                                                      &option, button);
        need(button, button->text() + u" (indicator)"_s, indicator.size(), indicator & visible);
    }

    void lineEdit(const QLineEdit* edit)
    {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // A box without a frame gets a line width of 0, so that the style takes off no border that
        // is not drawn.
        option.lineWidth =
            edit->hasFrame()
                ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                : 0;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins()) &
                               visibleRect(edit);
        // The contents can scroll sideways, so only the height of one line counts; the width of 1
        // merely asks that some part be visible.
        need(edit, u"(a line of text)"_s, {1, QFontMetrics(edit->font()).height()}, contents);
    }

    void groupBox(const QGroupBox* box)
    {
        if (box->title().isEmpty())
            return;
        // QGroupBox keeps its own initStyleOption() protected, so the option is filled by hand.
        // The style places the caption from this text, alignment and flatness.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        need(box, box->title(), QFontMetrics(box->font()).size(Qt::TextShowMnemonic, box->title()),
             label & visibleRect(box));
    }

    void menuBar(const QMenuBar* bar)
    {
        // The titles are actions rather than child widgets, so they have to be walked here.
        for (QAction* action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            const QRect place = bar->actionGeometry(action);
            const QSize needed =
                QFontMetrics(bar->font()).size(Qt::TextShowMnemonic, action->text());
            need(bar, action->text(), needed, place & visibleRect(bar));
        }
    }

    void menu(const QMenu* menu)
    {
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            QString text = action->text();
            // The shortcut is joined by a tab and the tab expanded, so that one measurement covers
            // both columns. The entry still names the action's text alone.
            if (!action->shortcut().isEmpty())
                text += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
            const QSize needed =
                QFontMetrics(menu->font()).size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text);
            need(menu, action->text(), needed, menu->actionGeometry(action) & menu->rect());
        }
    }

    // The title bar: the toolkit's own estimate for message boxes, the title's width in the
    // title bar's font and 50 pixels for the buttons beside it.
    void title(const QWidget* window)
    {
        // Qt::Popup includes the Window bit, so the whole mask is compared; testing for any common
        // bit would leave out ordinary windows too.
        if (window->windowTitle().isEmpty() || (window->windowFlags() & Qt::Popup) == Qt::Popup)
            return;
        const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
        const int needed = fm.horizontalAdvance(window->windowTitle()) + 50;
        // A title 180 pixels wide needs 230: a window of 230 passes, one of 229 is reported.
        if (needed > window->width()) {
            problems << u"%1: title \"%2\" needs %3 pixels, the window is %4 wide"_s.arg(
                name(window), window->windowTitle(), QString::number(needed),
                QString::number(window->width()));
        }
    }

    // Fitting labels and fitting buttons go through the branches of their base classes, which tell
    // them apart again. A widget of no listed kind is passed over.
    void widget(const QWidget* w)
    {
        if (auto* l = qobject_cast<const QLabel*>(w))
            label(l);
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            button(b);
        else if (auto* e = qobject_cast<const QLineEdit*>(w))
            lineEdit(e);
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            groupBox(g);
        else if (auto* mb = qobject_cast<const QMenuBar*>(w))
            menuBar(mb);
        else if (auto* m = qobject_cast<const QMenu*>(w))
            menu(m);
    }
};

} // namespace

QStringList clippedTexts(QWidget* window)
{
    // Sizes are read as they stand, so the window must have been laid out before the call.
    Checker checker;
    checker.title(window);
    checker.widget(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Menus and dialogs owned by the window are windows themselves and need a call of their
        // own. isVisibleTo() leaves out hidden controls, yet counts those that would appear if a
        // hidden window were shown.
        if (child->isWindow() || !child->isVisibleTo(window))
            continue;
        checker.widget(child);
    }
    return checker.problems;
}
