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
class TreeFolding;
struct Module1;

// The knowledge tree drawn sideways: position 1 on the left, each question's yes answer above
// and its no answer below it, one column for each depth. Only what the folding shows is drawn;
// a folded question tells how many objects lie below it, and its fold mark (the small box at
// its right end) folds and unfolds it. The shown nodes are laid out (TreeLayout's tidy drawing)
// whenever the folding changes, and only scaled and scrolled otherwise. Yes and no edges differ
// in colour and carry a "yes" or "no" label. Zoomed out below a readable size, the boxes are
// drawn without their texts, and the questions with the most below them keep a label of the
// normal size where it has room, so the shape of the tree reads with the names of its branches.
class TreePicture : public QAbstractScrollArea
{
    Q_OBJECT
    // For the real-display tests' probe (ui/WidgetProbe): where the selection stands in the
    // viewport, and how high the texts stand.
    Q_PROPERTY(QRect selectionRect READ selectionRect)
    Q_PROPERTY(qreal textHeight READ textHeight)

public:
    explicit TreePicture(const Module1& module, QWidget* parent = nullptr);

    // Lays tree out as folding shows it (both must outlive the picture or the next call);
    // nothing is selected.
    void setTree(const KnowledgeTree* tree, const TreeFolding* folding);
    // Lays the shown nodes out again after the folding changed, keeping node (when it is still
    // shown) where it stands in the view.
    void relayout(int node);
    void setHits(const std::vector<int>& hits);
    void setPath(const KnowledgeTree::GamePath& path);

    int selected() const { return selectedNode; }
    void setSelected(int node);
    // Scrolls just enough that node, whole with its label and a margin, stands in the view,
    // zooming in first where its text would be too small to read. A node folded away is
    // revealed first (revealRequested).
    void ensureVisible(int node);

    // The first view of a tree, once the picture has its size: at the normal size of text,
    // node in view with what lies near it.
    void showInitially(int node);

    qreal zoom() const { return scale; }
    // The keys and buttons zoom about the selection while it is in view, else the middle.
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    // Zooms to factor, keeping the point at anchor (in the viewport) where it is, and the
    // selection in view when it was.
    void setZoom(qreal factor, QPointF anchor);

    // The size of the shown picture at full size, and where node is shown in the viewport
    // (empty when it is folded away).
    QSizeF pictureSize() const { return live.size; }
    QRect viewportRect(int node) const;
    QRect selectionRect() const { return viewportRect(selectedNode); }
    // The fold mark of a question in the viewport; empty for an answer.
    QRect foldMarkRect(int node) const;
    int nodeAt(QPoint viewportPoint) const;
    bool isShown(int node) const;
    // How high a box's text stands on the screen at the present zoom, in pixels.
    qreal textHeight() const;
    // The family and size the texts are drawn in at full size.
    const QFont& pictureFont() const { return boxFont; }

    // The width of node's text in the picture's font, before a long one is cut short.
    qreal textWidth(int node) const { return widths[std::size_t(node)]; }

    // A picture for saving, at full size and every text drawn, without the search's marks or
    // the selection: of the tree as it is folded now or of the whole tree, with the game's way
    // or without it.
    QSizeF renderSize(bool wholeTree) const;
    void render(QPainter& painter, bool wholeTree, bool withPath) const;

signals:
    void nodeSelected(int node); // by the player, with the mouse or the keys
    void nodeActivated(int node);
    // The player asks to unfold (or fold) node, or with below all questions under it as well.
    void foldRequested(int node, bool unfold, bool below);
    void revealRequested(int node);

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
        QString label; // the node's whole text
        // The text as it fits in the box, cut when the box is first drawn: box and font are in
        // picture units, so the cut holds at every zoom until the next tree.
        mutable std::optional<QString> shown;
        quint8 marks = 0;
    };
    enum Mark : quint8 { Hit = 1, OnPath = 2, GameHere = 4, TakenEdge = 8 };

    // Where the nodes stand at full size; only the shown ones have a place.
    struct Layout
    {
        std::vector<QRectF> rects;
        std::vector<int> shown;    // in walk order
        std::vector<int> position; // by node: its place in shown, -1 when hidden
        std::vector<int> labelled; // shown nodes, most shown below them first
        QSizeF size;
    };
    struct Paint
    {
        bool allTexts = false; // every text, whatever the zoom
        bool marks = true;     // the search's hits and the selection
        bool path = true;      // the game's way
        bool foldMarks = true;
    };

    QString label(int node) const;
    QString countText(int node) const;
    bool folded(int node) const;
    // The width of text in the picture's font, from the widths of its characters: quick enough
    // for every node of a large tree, and within a pixel or two of the shaped text.
    qreal estimatedWidth(QStringView text) const;
    Layout layOut(const TreeFolding* folding) const;
    qreal fitScale() const;
    qreal minimumZoom() const;
    bool readable(qreal zoom) const;
    // Where the picture's origin stands in the viewport: centred while it is smaller.
    QPointF origin() const;
    void updateScrollBars();
    void applyInitialView();
    void chooseByKey(int node);
    // Scrolls just enough that node's box with its label and a margin shows.
    void scrollToShow(int node);
    bool inView(int node) const;
    void paintPicture(QPainter& painter, const Layout& layout, const QRectF& visible, qreal zoom,
                      const Paint& how) const;
    void paintLabels(QPainter& painter) const;
    void describeSelection();

    const Module1& m;
    const KnowledgeTree* tree = nullptr;
    const TreeFolding* folding = nullptr;
    QFont boxFont;
    QFont edgeFont;
    QFont countFont;
    std::vector<Box> boxes;
    std::vector<qreal> widths;
    std::vector<qreal> advances; // of the characters up to U+00FF in the picture's font
    Layout live;
    QSize slack; // room kept beyond the picture's end after it shrank, in pixels of the view
    qreal scale = 1.0;
    int selectedNode = -1;
    int initialNode = -1;
    bool initialPending = false;
    bool untouched = false; // the first view, not moved since
    bool panning = false;
    QPoint panFrom;
    QPoint scrollFrom;
};
