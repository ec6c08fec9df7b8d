// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/AppWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const QString KeyGuardName = QStringLiteral("keyGuard");
const QString KeepOnScreenName = QStringLiteral("keepOnScreen");

QRect availableArea(const QWidget* window, const QWidget* over)
{
    const QScreen* screen = over ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame the desktop puts around window: nothing until it has been framed.
QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Once the desktop has placed and framed a window that has just been shown, moves it into the
// screen's available area where that place or frame would cut it; it leaves a place that is
// wholly on the screen as it is. The desktop is done once it gives the window the keyboard (or,
// where it does not, a moment after the show); before, while it reparents the window into its
// frame, the window's place is not to be trusted. A move by the player after that stays.
class KeepOnScreen : public QObject
{
public:
    explicit KeepOnScreen(QWidget* window)
        : QObject(window)
        , window(window)
    {
        setObjectName(KeepOnScreenName);
        timer.setSingleShot(true);
        timer.setInterval(1000);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { settle(); });
        window->installEventFilter(this);
        if (window->isVisible())
            start();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            start();
            break;
        case QEvent::WindowActivate:
            if (placing)
                settle();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void start()
    {
        placing = true;
        timer.start();
    }

    void settle()
    {
        moveIn();
        placing = false;
        timer.stop();
    }

    void moveIn()
    {
        const QRect area = availableArea(window, nullptr);
        if (area.isEmpty() || !window->isVisible())
            return;
        const QRect frame = window->frameGeometry();
        const QPoint place = AppWindows::framePlace(frame.size(), frame.center(), area);
        if (place != frame.topLeft())
            window->move(place);
    }

    QWidget* window;
    QTimer timer;
    bool placing = false;
};

// Centres its window on the first show, once the window's size is known, over the window it
// belongs to or, when it belongs to none, on the screen; then goes.
class CentreOnFirstShow : public QObject
{
public:
    explicit CentreOnFirstShow(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            AppWindows::placeOver(window, window->parentWidget());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Return or Enter on the button with the focus clicks it, once for each press.
class EnterPressesButton : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QPushButton*>(watched);
        if (!AppWindows::isRepeat(*key) && button->isEnabled())
            button->click();
        return true;
    }
};

// Remembers, for each key that went down, the window that had the keyboard then; that key's
// repeats and its release reach no other window. A key the program never saw go down (pressed
// before its first window, or in another program) reaches none either.
class KeyGuard : public QObject
{
public:
    explicit KeyGuard(QObject* parent)
        : QObject(parent)
    {
        setObjectName(KeyGuardName);
    }

    // A held key repeats as a release and a press of the same moment, which the toolkit does
    // not always tell from a new press when the two reach it apart.
    bool repeats(const QKeyEvent& key) const
    {
        if (key.isAutoRepeat())
            return true;
        if (key.type() == QEvent::KeyRelease || key.timestamp() == 0)
            return false;
        const auto found = keys.constFind(idOf(key));
        return found != keys.cend() && found->releasedAt == key.timestamp();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
             type != QEvent::KeyRelease) ||
            !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // A key going down is asked first whether the control takes it before a shortcut
        // does, then comes itself; both, and their ways up to the parents, in one window.
        if (type != QEvent::KeyRelease && !repeats(*key)) {
            keys[idOf(*key)].window = window;
            return false;
        }
        Key& held = keys[idOf(*key)];
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            held.releasedAt = key->timestamp();
        if (held.window && held.window == window)
            return false;
        // Taken here, so that no shortcut of this window acts on it either.
        if (type == QEvent::ShortcutOverride)
            key->accept();
        return true;
    }

private:
    struct Key
    {
        QPointer<QWidget> window; // where it went down last
        ulong releasedAt = 0;
    };

    static quint64 idOf(const QKeyEvent& key)
    {
        return (quint64(key.nativeScanCode()) << 32) | quint32(key.key());
    }

    // Kept after the release (the release passes up through the same window); at most one
    // entry for each key of the keyboard.
    QHash<quint64, Key> keys;
};

} // namespace

namespace AppWindows {

Qt::WindowFlags fixedWindowFlags(Minimize minimize)
{
    Qt::WindowFlags flags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize == Minimize::Yes)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

void showModeless(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void showModal(QDialog* dialog, QWidget* owner)
{
    // A dialog of its owner: only then does the desktop learn whose it is, and QDialog centres
    // it over it.
    if (owner && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    keepOnScreen(dialog);
    dialog->exec();
}

QPoint framePlace(QSize frame, QPoint centre, const QRect& area)
{
    QRect place(QPoint(), frame);
    place.moveCenter(centre);
    const int left =
        std::max(area.left(), std::min(place.left(), area.x() + area.width() - frame.width()));
    const int top =
        std::max(area.top(), std::min(place.top(), area.y() + area.height() - frame.height()));
    return {left, top};
}

void placeOver(QWidget* window, const QWidget* over)
{
    const QRect area = availableArea(window, over);
    if (area.isEmpty())
        return;
    // Before the desktop has framed it, the window's frame is taken to be that of the window it
    // goes over, framed by the same desktop.
    QMargins margins = frameMargins(window);
    if (margins.isNull() && over)
        margins = frameMargins(over->window());
    const QRect client(window->geometry().topLeft(), window->size());
    const QSize frame = client.marginsAdded(margins).size();
    const QPoint centre = over ? over->window()->frameGeometry().center() : area.center();
    const QPoint place = framePlace(frame, centre, area);
    window->setGeometry(QRect(place + QPoint(margins.left(), margins.top()), window->size()));
    keepOnScreen(window);
}

void moveOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) {
        // Off every screen: the nearest one.
        qint64 nearest = -1;
        for (const QScreen* s : QGuiApplication::screens()) {
            const QPoint d = s->availableGeometry().center() - frame.center();
            const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                screen = s;
            }
        }
    }
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QSize size = window->size();
    const QMargins margins = frameMargins(window);
    const QSize room = area.marginsRemoved(margins).size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }
    const QPoint place =
        framePlace(window->frameGeometry().size(), window->frameGeometry().center(), area);
    if (place != window->frameGeometry().topLeft())
        window->move(place);
}

void placeBeside(QWidget* window, const QWidget* owner)
{
    const QRect area = availableArea(window, owner);
    if (area.isEmpty())
        return;
    QMargins margins = frameMargins(window);
    if (margins.isNull())
        margins = frameMargins(owner->window());
    const QRect beside = owner->window()->frameGeometry();
    const int right = area.x() + area.width() - (beside.x() + beside.width());
    const int left = beside.x() - area.x();
    const int room = std::max(left, right) - margins.left() - margins.right();
    // Narrower, down to the least it can be, rather than over its owner, whose rows would be
    // hidden; only a window that cannot be so narrow stands partly over it.
    QSize size = window->size();
    const int least = std::max(window->minimumSizeHint().width(), window->minimumWidth());
    if (size.width() > room && room >= least)
        size.setWidth(room);
    size.setHeight(std::min(size.height(), area.height() - margins.top() - margins.bottom()));
    window->resize(size);
    const QSize frame = QRect(QPoint(), size).marginsAdded(margins).size();
    QPoint place(right >= left ? beside.x() + beside.width() : beside.x() - frame.width(),
                 beside.y());
    place = framePlace(frame, QRect(place, frame).center(), area);
    window->move(place);
}

void keepOnScreen(QWidget* window)
{
    if (!window->findChild<QObject*>(KeepOnScreenName, Qt::FindDirectChildrenOnly))
        new KeepOnScreen(window);
}

void centreWhenShown(QWidget* window)
{
    new CentreOnFirstShow(window);
}

bool bringToFront()
{
    QWidget* top = QApplication::activeModalWidget();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || window == top || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip)
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        if (!top)
            top = window;
    }
    if (!top)
        return false;
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    top->activateWindow();
    return true;
}

void pressButtonsWithEnter(QWidget* window)
{
    auto* presser = new EnterPressesButton(window);
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->installEventFilter(presser);
}

bool isRepeat(const QKeyEvent& key)
{
    const QObject* guard =
        qApp ? qApp->findChild<QObject*>(KeyGuardName, Qt::FindDirectChildrenOnly) : nullptr;
    return guard ? static_cast<const KeyGuard*>(guard)->repeats(key) : key.isAutoRepeat();
}

void keepKeysToTheirWindow()
{
    if (!qApp || qApp->findChild<QObject*>(KeyGuardName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new KeyGuard(qApp));
}

QIcon programIcon()
{
    // Window icons need no more than 64 pixels (launchers take theirs from the icon theme), and
    // the built-in PNG reader is asked directly, so that no image plugin is loaded to look at
    // the files first: both keep the start quick.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        const QString name = QString::number(size);
        QImageReader reader(QStringLiteral(":/icons/hicolor/") + name + u'x' + name +
                            QStringLiteral("/apps/" ASKALOT_APP_ID ".png"));
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QString desktopFileName()
{
    return QStringLiteral(ASKALOT_APP_ID);
}

void setWaitCursor(QWidget* window)
{
    window->setCursor(Qt::WaitCursor);
}

void setArrowCursor(QWidget* window)
{
    window->setCursor(Qt::ArrowCursor);
}

} // namespace AppWindows
