// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreePictureItems.h"

#include "tree/TreePicture.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// Round a box: the selection's frame and the thickest border.
constexpr qreal Around = 6;

} // namespace

TreePictureBox::TreePictureBox(const TreePicture& owner, int node)
    : picture(owner)
    , number(node)
{
    // Stacks the boxes above the edges' item, whose constructor leaves its Z at the default 0.
    setZValue(1);
}

void TreePictureBox::setRect(const QRectF& rect)
{
    // The bounds depend on the size alone, so a box that merely moves needs only setPos.
    if (rect.size() != size) {
        // Must come before size changes, as the scene's index still holds the item under its old
        // bounds.
        prepareGeometryChange();
        size = rect.size();
    }
    setPos(rect.topLeft());
}

QRectF TreePictureBox::boundingRect() const
{
    // In the item's own coordinates: a box of 100 by 20 gives 112 by 32, from (-6, -6).
    return QRectF(QPointF(), size).adjusted(-Around, -Around, Around, Around);
}

void TreePictureBox::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // The layout's rectangles are in scene coordinates: for an item at (300, 40) this brings the
    // layout's (300, 40) back to the item's corner. A shift leaves the level of detail as it was.
    painter->translate(-pos());
    picture.paintItemBox(*painter, number,
                         option->levelOfDetailFromTransform(painter->worldTransform()));
}

TreePictureEdges::TreePictureEdges(const TreePicture& owner)
    : picture(owner)
{
    // Without this flag exposedRect would be the whole bounding rectangle, and each repaint would
    // go over all the edges.
    setFlag(ItemUsesExtendedStyleOption);
}

void TreePictureEdges::setArea(const QRectF& area)
{
    if (area != room) {
        prepareGeometryChange();
        room = area;
    }
}

void TreePictureEdges::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    picture.paintItemEdges(*painter, option->exposedRect,
                           option->levelOfDetailFromTransform(painter->worldTransform()));
}
