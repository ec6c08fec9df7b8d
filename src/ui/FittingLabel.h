// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A label for texts that come from the knowledge file or the player: when its text does not
// fit the part of the label that its parent shows, it is drawn in a smaller size of the
// label's font, down to Design::MinimumFitScale of it; past that the text is cut short with "..."
// and the whole of it is the label's tool tip. text() and font() stay as they were set.
class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittingLabel(QWidget* parent = nullptr);

    // The font the text is drawn in, and whether even the smallest one could not hold it.
    QFont shownFont() const;
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect room() const;
    bool fits(const QFont& font, const QRect& room) const;
    void refit() const;

    // What the last fit was worked out for; a change of font starts afresh.
    mutable bool fitted = false;
    mutable QFont shown;
    mutable bool elided = false;
    mutable QString lastText;
    mutable QSize lastRoom;
};
