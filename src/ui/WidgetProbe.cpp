// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/WidgetProbe.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMetaEnum>
#include <QSaveFile>
#include <QTreeView>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// At most this many elements of one item view: the probe describes what is on the screen, and
// a long outline shows only a screenful.
constexpr int MaxChildren = 400;

// A tab parts the columns and a line feed ends a row, so neither may occur inside a text. Each is
// replaced by one space: a CR LF becomes two.
QString field(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// The words come in the fixed order of the tests, as in "focused,checked". A lone "-" stands for
// no state, so that the column is never empty.
QString statesText(const QAccessible::State& state)
{
    QStringList states;
    if (state.focused)
        states << QStringLiteral("focused");
    if (state.checked)
        states << QStringLiteral("checked");
    if (state.selected)
        states << QStringLiteral("selected");
    if (state.disabled)
        states << QStringLiteral("disabled");
    if (state.expanded)
        states << QStringLiteral("expanded");
    if (state.collapsed)
        states << QStringLiteral("collapsed");
    if (state.defaultButton)
        states << QStringLiteral("default");
    if (state.invisible)
        states << QStringLiteral("invisible");
    return states.isEmpty() ? QStringLiteral("-") : states.join(QLatin1Char(','));
}

// Places in the screen's own pixels, as a click on it is given: Qt's places times the window's
// device pixel ratio.
QRect onScreen(const QRect& place, qreal ratio)
{
    // Corner and size are scaled apart and rounded at the end: 10, 20 with 100 by 30 at a ratio of
    // 1.5 gives 15, 30 with 150 by 45.
    return QRectF(QPointF(place.topLeft()) * ratio, QSizeF(place.size()) * ratio).toRect();
}

// One row of nine columns: window, role, x, y, width, height, states, name, description. The texts
// go into a single arg() call, which replaces the markers in one pass; chained calls would take a
// "%1" inside a name for a marker. Only name and description pass through field(), as the callers
// build role and states from fixed words or numbers.
QString line(WId window, const QString& role, const QRect& place, const QString& states,
             const QString& name, const QString& description)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\n")
        .arg(QString::number(window), role, QString::number(place.x()), QString::number(place.y()),
             QString::number(place.width()), QString::number(place.height()), states, field(name),
             field(description));
}

// The selection a picture offers, and the view it is shown in.
void describeSelection(WId window, qreal ratio, QWidget* widget, QString& out)
{
    // Widgets without this property give an invalid value and add nothing here.
    const QVariant selection = widget->property("selectionRect");
    if (!selection.isValid())
        return;
    QWidget* view = widget;
    // In a scroll area the selection is counted from the viewport's corner, not from that of the
    // area with its frame.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        view = area->viewport();
    const QRect viewRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    // Travels in the description column of the Viewport row; without the property it reads "0.0".
    const QString textHeight = QString::number(widget->property("textHeight").toReal(), 'f', 1);
    out += line(window, QStringLiteral("Viewport"), onScreen(viewRect, ratio), QStringLiteral("-"),
                widget->accessibleName(), textHeight);
    const QRect rect = selection.toRect();
    // The Viewport row is written even without a selection. The selection is moved to its global
    // place before scaling: a viewport at 100, 50 and a selection at 5, 5 give 105, 55, and 210,
    // 110 at a ratio of 2.
    if (!rect.isEmpty())
        out += line(window, QStringLiteral("Selection"),
                    onScreen(rect.translated(viewRect.topLeft()), ratio), QStringLiteral("-"),
                    widget->accessibleName(), widget->accessibleDescription());
}

// The rows of an item view, read from its model: Qt keeps an item view's accessible elements
// up to date only while a screen reader listens, which the probe does not need.
void describeItems(WId window, qreal ratio, QAbstractItemView* view, const QModelIndex& parent,
                   int& budget, QString& out)
{
    const QAbstractItemModel* model = view->model();
    auto* tree = qobject_cast<QTreeView*>(view);
    const QString role = tree                             ? QStringLiteral("TreeItem")
                         : qobject_cast<QListView*>(view) ? QStringLiteral("ListItem")
                                                          : QStringLiteral("Cell");
    const QRect viewport = view->viewport()->rect();
    // The budget is shared with the calls for child rows and counts only rows written; rows out of
    // sight are still visited but cost nothing. Only the first column is read.
    for (int row = 0; row < model->rowCount(parent) && budget > 0; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QRect place = view->visualRect(index);
        if (place.isValid() && viewport.intersects(place)) {
            --budget;
            // The text meant for screen readers comes first, the one displayed only where that is
            // empty.
            QString name = index.data(Qt::AccessibleTextRole).toString();
            if (name.isEmpty())
                name = index.data(Qt::DisplayRole).toString();
            QStringList states;
            if (view->hasFocus() && view->currentIndex() == index)
                states << QStringLiteral("focused");
            if (view->selectionModel() && view->selectionModel()->isSelected(index))
                states << QStringLiteral("selected");
            // A row without children gets neither word, which tells a leaf from a closed branch.
            if (tree && model->hasChildren(index))
                states << (tree->isExpanded(index) ? QStringLiteral("expanded")
                                                   : QStringLiteral("collapsed"));
            const QRect global(view->viewport()->mapToGlobal(place.topLeft()), place.size());
            out += line(window, role, onScreen(global, ratio),
                        states.isEmpty() ? QStringLiteral("-") : states.join(QLatin1Char(',')),
                        name, index.data(Qt::AccessibleDescriptionRole).toString());
        }
        // Outside the test for visibility on purpose of reach: a parent scrolled off the top can
        // have children that are on the screen.
        if (tree && tree->isExpanded(index))
            describeItems(window, ratio, view, index, budget, out);
    }
}

// Writes an element's row before those of its children, depth first, each with the window's id and
// ratio handed down unchanged.
void describe(WId window, qreal ratio, QAccessibleInterface* element, int depth, QString& out)
{
    // Also takes the null that child() may give. The window is depth 0, and the limit ends a tree
    // that nests too deeply or leads back into itself.
    if (!element || !element->isValid() || depth > 40)
        return;
    const QAccessible::State state = element->state();
    // An invisible element is left out with everything below it; the window itself is described
    // regardless.
    if (state.invisible && depth > 0)
        return;
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    // A role without a name in the enum gives null, and its number is written instead.
    const char* role = roles.valueToKey(element->role());
    out += line(window, role ? QString::fromLatin1(role) : QString::number(element->role()),
                onScreen(element->rect(), ratio), statesText(state),
                element->text(QAccessible::Name), element->text(QAccessible::Description));
    // Elements that are not backed by a widget give null here and are passed over.
    if (auto* widget = qobject_cast<QWidget*>(element->object()))
        describeSelection(window, ratio, widget, out);
    // The rows of a view come from its model, and the return keeps its accessible children from
    // being listed as well. A view without a model is walked like other elements.
    if (auto* view = qobject_cast<QAbstractItemView*>(element->object()); view && view->model()) {
        int budget = MaxChildren;
        describeItems(window, ratio, view, view->rootIndex(), budget, out);
        return;
    }
    // This limit holds for each element by itself, not for the whole window.
    const int children = std::min(element->childCount(), MaxChildren);
    for (int i = 0; i < children; ++i)
        describe(window, ratio, element->child(i), depth + 1, out);
}

} // namespace

// Null when the variable is unset or empty, or when the folder is refused; only the refusal gives
// a warning.
std::unique_ptr<WidgetProbe> WidgetProbe::fromEnvironment()
{
    const QString folder = qEnvironmentVariable("ASKALOT_WIDGET_PROBE");
    if (folder.isEmpty())
        return nullptr;
    // A relative path is refused because its meaning would change with the working directory.
    if (!QDir::isAbsolutePath(folder) || !isPrivateFolder(folder)) {
        qWarning("ASKALOT_WIDGET_PROBE is not a private folder of this user; no probe");
        return nullptr;
    }
    return std::unique_ptr<WidgetProbe>(new WidgetProbe(folder));
}

// True only for a real folder owned by this user with no rights for group or others: mode 0700
// passes, 0750 does not. lstat() looks at a symbolic link itself, so a link to such a folder
// fails; so does a path that cannot be looked up.
bool WidgetProbe::isPrivateFolder(const QString& folder)
{
    struct stat status
    {
    };
    const QByteArray path = QFile::encodeName(folder);
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString WidgetProbe::describeShownWindows()
{
    QString out;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The test for a window handle comes before winId(), which would otherwise create a native
        // window as a side effect of looking.
        if (!window->isVisible() || !window->windowHandle())
            continue;
        describe(window->winId(), window->devicePixelRatio(),
                 QAccessible::queryAccessibleInterface(window), 0, out);
    }
    return out;
}

WidgetProbe::WidgetProbe(const QString& folder)
    : folder(folder)
{
    // Looked for rather than watched (inotify): a watch can be refused on a busy machine, and a
    // look costs one stat() a turn.
    asked.setInterval(20);
    // The timer needs the event loop: while the program is busy, a request waits.
    connect(&asked, &QTimer::timeout, this, &WidgetProbe::answerIfAsked);
    asked.start();
}

// The exchange runs through two files in the folder: "ask" appears, the description is written to
// "widgets", and "ask" is removed.
void WidgetProbe::answerIfAsked()
{
    const QString ask = folder + QStringLiteral("/ask");
    // Checked again on every answer: a folder that stopped being private gets nothing.
    if (!QFileInfo::exists(ask) || !isPrivateFolder(folder))
        return;
    // The text goes to a temporary file that commit() puts in place, so a reader finds the former
    // answer or the whole new one, not half of it.
    QSaveFile file(folder + QStringLiteral("/widgets"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(describeShownWindows().toUtf8());
        file.commit();
    }
    // Removed last, so that it does not vanish before the answer is in place. It also goes when
    // the file could not be opened, or the next turn would try again.
    QFile::remove(ask);
}
