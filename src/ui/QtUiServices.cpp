// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/QtUiServices.h"

#include "kb/KnowledgeBase.h"
#include "kb/SettingsStore.h"
#include "ui/AppWindows.h"
#include "ui/NameIconProvider.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QShowEvent>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

namespace {

// A box comes up over its owner and wholly on the screen, placed as the program's own windows
// are, once it knows its size: the toolkit's own placement misses the screen's edge by the width
// of the frame.
template <typename Box>
class PlacedBox : public Box
{
public:
    using Box::Box;

protected:
    void showEvent(QShowEvent* event) override
    {
        Box::showEvent(event);
        if (!event->spontaneous())
            AppWindows::placeOver(this, this->parentWidget());
    }
};

QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QMessageBox::Icon boxIcon(UiServices::Icon icon)
{
    switch (icon) {
    case UiServices::Icon::Stop:
        return QMessageBox::Critical;
    case UiServices::Icon::Question:
        return QMessageBox::Question;
    case UiServices::Icon::Exclamation:
        return QMessageBox::Warning;
    case UiServices::Icon::Information:
        return QMessageBox::Information;
    case UiServices::Icon::Program:
        return QMessageBox::NoIcon; // its own picture, set on the box
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(UiServices::Buttons buttons)
{
    switch (buttons) {
    case UiServices::Buttons::Ok:
        return QMessageBox::Ok;
    case UiServices::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case UiServices::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

UiServices::Answer answerFor(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return UiServices::Answer::Yes;
    case QMessageBox::No:
        return UiServices::Answer::No;
    case QMessageBox::Cancel:
        return UiServices::Answer::Cancel;
    default:
        return UiServices::Answer::Ok;
    }
}

} // namespace

int QtUiServices::fieldWidthForLongestText(const QLineEdit* field)
{
    // A line edit draws its text two pixels in from each side of its contents.
    constexpr int TextInset = 2;
    const QFontMetrics fm(field->font());
    const QMargins margins = field->textMargins();
    const QSize text(fm.horizontalAdvance(QString(MaxQuestionLength, u'n')) + 2 * TextInset +
                         margins.left() + margins.right(),
                     fm.height() + margins.top() + margins.bottom());
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width();
}

UiServices::Answer QtUiServices::messageBox(QWidget* owner, const QString& prompt, Buttons buttons,
                                            Icon icon, const QString& title)
{
    // Taken at once, so that a box shown while this one is up has Yes again.
    const Answer enterAnswer = std::exchange(nextEnterAnswer, Answer::Yes);
    PlacedBox<QMessageBox> box(boxIcon(icon), title, displayText(prompt), boxButtons(buttons),
                               owner);
    box.setTextFormat(Qt::PlainText); // texts typed by the player must never become markup
    if (icon == Icon::Program)
        box.setIconPixmap(AppWindows::programIcon().pixmap(64));
    if (buttons != Buttons::Ok) {
        box.setDefaultButton(enterAnswer == Answer::No       ? QMessageBox::No
                             : enterAnswer == Answer::Cancel ? QMessageBox::Cancel
                                                             : QMessageBox::Yes);
    }
    return answerFor(box.exec());
}

UiServices::Answer QtUiServices::messageBoxWithDefault(QWidget* owner, const QString& prompt,
                                                       Buttons buttons, Icon icon,
                                                       const QString& title, Answer enterAnswer)
{
    // Through messageBox, which a class made from this one may show otherwise.
    nextEnterAnswer = enterAnswer;
    const Answer answer = messageBox(owner, prompt, buttons, icon, title);
    nextEnterAnswer = Answer::Yes;
    return answer;
}

QString QtUiServices::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                               const QString& defaultText)
{
    PlacedBox<QInputDialog> dialog(owner);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultText);
    // Wide enough to show the longest text that any box takes, and with it the title.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(fieldWidthForLongestText(field));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

namespace {

// The first ending a filter of QFileDialog's form names: "svg" for "SVG picture (*.svg)".
QString firstEnding(const QString& filter)
{
    const qsizetype open = filter.indexOf(QStringLiteral("(*."));
    if (open < 0)
        return {};
    const qsizetype from = open + 3;
    qsizetype to = from;
    while (to < filter.size() && filter.at(to).isLetterOrNumber())
        ++to;
    return filter.mid(from, to - from);
}

} // namespace

QString QtUiServices::saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                   const QString& filters, QString* selectedFilter,
                                   QList<SaveChoice>* choices)
{
    // The dialog asks itself before it replaces a file. It judges files by their names only,
    // so that no file in the folder shown is read. The toolkit's own dialog, which takes the
    // icons, the choices and the ending of a bare name before it asks; a desktop's dialog may
    // ask about the name as typed.
    NameIconProvider icons;
    QFileDialog dialog(owner, title, QFileInfo(suggested).absolutePath(), filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList offered = filters.split(QStringLiteral(";;"));
    QString startFilter = selectedFilter ? *selectedFilter : QString();
    if (startFilter.isEmpty()) {
        // The kind the suggested name ends in.
        const QString ending = QFileInfo(suggested).suffix();
        for (const QString& filter : offered) {
            if (!ending.isEmpty() && firstEnding(filter).compare(ending, Qt::CaseInsensitive) == 0)
                startFilter = filter;
        }
    }
    if (!startFilter.isEmpty())
        dialog.selectNameFilter(startFilter);
    // The ending is added to a bare name before the dialog looks for a file of that name.
    dialog.setDefaultSuffix(firstEnding(dialog.selectedNameFilter()));
    QList<QCheckBox*> boxes;
    if (choices && !choices->isEmpty()) {
        // The choices below the name and the kind.
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        auto* column = new QVBoxLayout;
        for (const SaveChoice& choice : *choices) {
            auto* box = new QCheckBox(choice.text, &dialog);
            box->setChecked(choice.checked);
            column->addWidget(box);
            boxes << box;
        }
        if (grid)
            grid->addLayout(column, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dialog.layout())
            dialog.layout()->addItem(column);
    }
    dialog.selectFile(QFileInfo(suggested).fileName());
    // The name's ending follows the kind chosen, as the default for a bare name does.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QString ending = firstEnding(filter);
        dialog.setDefaultSuffix(ending);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name || ending.isEmpty())
            return;
        const QString typed = name->text();
        const qsizetype dot = typed.lastIndexOf(u'.');
        if (dot <= 0)
            return;
        const QString old = typed.mid(dot + 1);
        for (const QString& other : offered) {
            if (firstEnding(other).compare(old, Qt::CaseInsensitive) == 0) {
                name->setText(typed.left(dot + 1) + ending);
                return;
            }
        }
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    if (choices) {
        for (qsizetype i = 0; i < boxes.size(); ++i)
            (*choices)[i].checked = boxes[i]->isChecked();
    }
    return dialog.selectedFiles().value(0);
}

QString QtUiServices::openFileName(QWidget* owner, const QString& title, const QString& filters)
{
    // As for saving: the dialog judges files by their names, and reads none it shows. It opens
    // in the player's home folder, where files from others arrive.
    NameIconProvider icons;
    QFileDialog dialog(owner, title, QDir::homePath(), filters);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString QtUiServices::readSetting(const QString& application, const QString& section,
                                  const QString& key, const QString& defaultValue, QString* failure)
{
    return SettingsStore::read(application, section, key, defaultValue, failure);
}

bool QtUiServices::saveSetting(const QString& application, const QString& section,
                               const QString& key, const QString& value, QString* failure)
{
    return SettingsStore::save(application, section, key, value, failure);
}

void QtUiServices::aboutQt(QWidget* owner)
{
    QMessageBox::aboutQt(owner);
}
