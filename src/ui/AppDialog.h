// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QKeyEvent;
class UiServices;

// A window of the game's own that belongs to the window that opens it: the editor, the list,
// the knowledge tree and the guide. QDialog closes it with Esc, centres it over its owner when it
// first shows and runs the modal loop where it is shown modal. Besides, Ctrl+W closes it as Esc
// does, and the desktop's key for quitting (Ctrl+Q) ends the program from it.
class AppDialog : public QDialog
{
    Q_OBJECT

public:
    AppDialog(QWidget* parent, Qt::WindowFlags flags);

    // For a window shown beside its owner rather than over it: it comes up where it was left
    // last time (kept through ui under section), wholly on the screen, or else beside its owner
    // where there is room; it keeps its size and place when it closes, and closes with its
    // owner.
    void keepBeside(UiServices& ui, const QString& section);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Return or Enter on the button with the focus presses it, once for each press; anywhere
    // else it presses nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void quit();

    UiServices* placeStore = nullptr;
    QString placeSection;
};
