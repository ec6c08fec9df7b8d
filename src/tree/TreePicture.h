// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "tree/KnowledgeTree.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QPainter;
struct Module1;

// The knowledge tree drawn sideways: position 1 on the left, each question's yes answer above
// and its no answer below it, one column for each depth. It is laid out once for each tree
// (TreeLayout's tidy drawing) and only scaled and scrolled afterwards. Yes and no edges differ
// in colour and carry a "yes" or "no" label. Zoomed out far, the boxes are drawn without their
// texts, so the shape of 1000 positions shows at once.
class TreePicture : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TreePicture(const Module1& module, QWidget* parent = nullptr);

    // Lays tree out (which must outlive the picture or the next call); nothing is selected.
    void setTree(const KnowledgeTree* tree);
    void setHits(const std::vector<int>& hits);
    void setPath(const KnowledgeTree::GamePath& path);

    int selected() const { return selectedNode; }
    void setSelected(int node);
    // Scrolls so that node stands in the view, zooming in where it would be too small to read.
    void ensureVisible(int node);

    // The first view of a tree, once the picture has its size: all of it where it is still
    // readable that way, otherwise node at full size.
    void showInitially(int node);

    qreal zoom() const { return scale; }
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    // Zooms to factor, keeping the point at anchor (in the viewport) where it is.
    void setZoom(qreal factor, QPointF anchor);

    // The size of the whole picture at full size, and where node is shown in the viewport.
    QSizeF pictureSize() const { return size; }
    QRect viewportRect(int node) const;
    int nodeAt(QPoint viewportPoint) const;

    // The width of node's text in the picture's font, before a long one is cut short.
    qreal textWidth(int node) const { return widths[std::size_t(node)]; }

    // The whole picture at full size, every text drawn, as for saving.
    void render(QPainter& painter) const;

signals:
    void nodeSelected(int node); // by the player, with the mouse or the keys
    void nodeActivated(int node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Box
    {
        QRectF rect;
        QString label; // the node's whole text
        // The text as it fits in the box, cut when the box is first drawn: box and font are in
        // picture units, so the cut holds at every zoom until the next layout.
        mutable std::optional<QString> shown;
        quint8 marks = 0;
    };
    enum Mark : quint8 { Hit = 1, OnPath = 2, GameHere = 4, TakenEdge = 8 };

    QString label(int node) const;
    // The width of text in the picture's font, from the widths of its characters: quick enough
    // for every node of a large tree, and within a pixel or two of the shaped text.
    qreal estimatedWidth(QStringView text) const;
    qreal fitScale() const;
    qreal minimumZoom() const;
    // Where the picture's origin stands in the viewport: centred while it is smaller.
    QPointF origin() const;
    void updateScrollBars();
    void applyInitialView();
    void chooseByKey(int node);
    void paintPicture(QPainter& painter, const QRectF& visible, qreal zoom, bool allTexts) const;
    void describeSelection();

    const Module1& m;
    const KnowledgeTree* tree = nullptr;
    QFont boxFont;
    QFont edgeFont;
    std::vector<Box> boxes;
    std::vector<qreal> widths;
    std::vector<qreal> advances; // of the characters up to U+00FF in the picture's font
    QSizeF size;
    qreal scale = 1.0;
    int selectedNode = -1;
    int initialNode = -1;
    bool initialPending = false;
    bool panning = false;
    QPoint panFrom;
    QPoint scrollFrom;
};
