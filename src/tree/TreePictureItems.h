// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QGraphicsItem>

class TreePicture;

// A box of the tree's picture: one node, drawn by the picture as its level of detail asks.
class TreePictureBox : public QGraphicsItem
{
public:
    TreePictureBox(const TreePicture& picture, int node);

    int node() const { return number; }
    // Where the box stands in the scene.
    void setRect(const QRectF& rect);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const TreePicture& picture;
    int number;
    QSizeF size;
};

// Every edge of the picture with its "yes" or "no", drawn where the view shows them.
class TreePictureEdges : public QGraphicsItem
{
public:
    explicit TreePictureEdges(const TreePicture& picture);

    void setArea(const QRectF& area);

    QRectF boundingRect() const override { return room; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const TreePicture& picture;
    QRectF room;
};
