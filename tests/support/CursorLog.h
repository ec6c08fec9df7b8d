// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QWidget>

// Records a window's mouse pointer each time it is set to another shape.
class CursorLog : public QObject
{
public:
    explicit CursorLog(QWidget* window)
        : watched(window)
    {
        window->installEventFilter(this);
    }
    QList<Qt::CursorShape> shapes;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched && event->type() == QEvent::CursorChange &&
            (shapes.isEmpty() || shapes.last() != watched->cursor().shape()))
            shapes << watched->cursor().shape();
        return false;
    }

private:
    QWidget* watched;
};
