// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// A button whose caption, when it does not fit the button in the button's font, is drawn in a
// smaller size of that font, down to Design::MinimumFitScale of it. text() and font() stay as
// they were set.
class FittingButton : public QPushButton
{
    Q_OBJECT

public:
    FittingButton(const QString& text, QWidget* parent = nullptr);

    // The font the caption is drawn in, and whether even the smallest one could not hold it.
    QFont shownFont(bool* cut = nullptr) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
