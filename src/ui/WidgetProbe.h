// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// For the real-display tests: what a screen reader sees of the shown windows, written on demand
// into a folder the test names in ASKALOT_WIDGET_PROBE. The folder must be the user's own and
// closed to everyone else (no link, mode 0700 or stricter); otherwise, and when the variable is
// unset, there is no probe and the program behaves exactly as without it.
//
// The test asks by creating the file "ask" in the folder; the probe, looking for it every few
// milliseconds, answers with the file "widgets", written whole and renamed into place, and then
// removes "ask". Each line of
// "widgets" is one accessible element of a shown window, its fields separated by tabs:
//   window  role  x  y  width  height  states  name  description
// where window is the X window (or platform window) id of its top-level window, the place is
// global in the screen's pixels, and states is a comma-separated list (focused, checked,
// selected, disabled, expanded, collapsed, default, invisible, or "-"). A widget that offers a
// "selectionRect" property (in its viewport) adds a "Selection" line for it and a "Viewport"
// line for the view it lies in, with its "textHeight" as description.
class WidgetProbe : public QObject
{
    Q_OBJECT

public:
    // The probe that ASKALOT_WIDGET_PROBE asks for, or none.
    static std::unique_ptr<WidgetProbe> fromEnvironment();

    // Whether folder may hold the probe's files: a folder (not a link) owned by this user that
    // no other user can enter or write.
    static bool isPrivateFolder(const QString& folder);

    // The lines described above, for the windows shown now.
    static QString describeShownWindows();

private:
    explicit WidgetProbe(const QString& folder);
    void answerIfAsked();

    QString folder;
    QTimer asked;
};
