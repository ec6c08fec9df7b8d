// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/AppWindows.h"

#include "app/BuildConfig.h"
#include "app/Installation.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// Centres its window on the first show, once the window's frame is known, then goes.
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
            AppWindows::centreOnScreen(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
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

void showModal(QWidget* window, QWidget* owner)
{
    if (owner)
        window->setParent(owner, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);

    QPointer<QWidget> guard(window);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    if (guard)
        loop.exec(QEventLoop::DialogExec);
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreWhenShown(QWidget* window)
{
    new CentreOnFirstShow(window);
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

void setUpApplication()
{
    // The name is also the window class the desktop entry's StartupWMClass names.
    QGuiApplication::setApplicationName(QStringLiteral("Askalot"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::Version));
    QGuiApplication::setDesktopFileName(desktopFileName());
    QGuiApplication::setWindowIcon(programIcon());
    Installation::loadTranslations(*qApp, QLocale());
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
