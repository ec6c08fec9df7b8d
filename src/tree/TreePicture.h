// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "tree/KnowledgeTree.h"

#include <QColor>
#include <QFont>
#include <QGraphicsView>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QGraphicsScene;
class QPainter;
class TreeFolding;
class TreePictureBox;
class TreePictureEdges;
struct Module1;

// The knowledge tree drawn sideways: position 1 on the left, each question's yes answer above
// and its no answer below it, one column for each depth. Only what the folding shows is drawn;
// a folded question tells how many objects lie below it, and its fold mark (the small box at
// its right end) folds and unfolds it. The shown nodes are laid out (TreeLayout's tidy drawing)
// whenever the folding changes, and only scaled and scrolled otherwise. Yes and no edges differ
// in colour and carry a "yes" or "no" label; an edge runs in the free room between two columns
// only, so it never passes under a box or a label. Zoomed out below a readable size, the boxes
// show their numbers while they are high enough for one, and the questions with the most below
// them keep a label of the normal size where it has room, so the shape of the tree reads with
// the names of its branches; a box's tool tip tells its whole text at any zoom. The live picture
// takes its colours from the palette; a saved one has fixed colours and every text whole.
//
// It is a Graphics View: a scene of one item for each node and one for the edges, so that the
// toolkit scrolls, transforms, culls and hit-tests (through the scene's index), and the items
// draw as the level of detail of the view's transform asks. What stands at the normal size
// whatever the zoom (the names of the branches, the numbers, the focus) is the view's
// foreground. Measured against drawing the same 2000 boxes in one loop of a plain scroll area,
// items drawn one by one cost about twice as much to repaint at fit to window (2 ms against
// 1 ms), so below reading size the boxes, then mere blocks, are drawn by the edges' item in one
// loop and keep their items for the index only. The benchmark's tree rows stay within a frame
// (a zoom step 4 to 9 ms, unfolding or folding all 9 to 14 ms, on a machine under load).
class TreePicture : public QGraphicsView
{
    Q_OBJECT
    // For the real-display tests' probe (ui/WidgetProbe): where the selection stands in the
    // viewport, and how high the texts stand.
    Q_PROPERTY(QRect selectionRect READ selectionRect)
    Q_PROPERTY(qreal textHeight READ textHeight)

public:
    explicit TreePicture(const Module1& module, QWidget* parent = nullptr);

    // As a scroll area asks, not as large as the scene: the window shares its room.
    QSize sizeHint() const override { return QAbstractScrollArea::sizeHint(); }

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

    // Where the shown picture puts node's box, its edge from its question (empty for position
    // 1) and that edge's "yes" or "no", at full size.
    QRectF boxRect(int node) const;
    QPolygonF edgePath(int node) const;
    QRectF edgeLabelRect(int node) const;
    // What the tool tip at a point of the viewport tells: a box's whole text where the box does
    // not show it whole; empty elsewhere.
    QString toolTipAt(QPoint viewportPoint) const;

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
    QSize viewportSizeHint() const override { return QAbstractScrollArea::viewportSizeHint(); }
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class TreePictureBox;
    friend class TreePictureEdges;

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
        std::vector<int> shown;         // in walk order
        std::vector<int> position;      // by node: its place in shown, -1 when hidden
        std::vector<int> labelled;      // shown nodes, most shown below them first
        std::vector<qreal> columnRight; // by depth: where its widest box ends
        qreal gap = 0;                  // between two columns, for the edges and their labels
        bool folded = false;            // laid out as the folding shows it
        bool wrapped = false;           // every text whole, a long one on several lines
        QSizeF size;
    };
    struct Colours
    {
        QColor yes, no, path, hit, hitText, question, object, retired, retiredFill, broken, border,
            shape, count, text, markFill, labelFill, selection;
    };
    struct Paint
    {
        bool allTexts = false; // every text, whatever the zoom
        bool marks = true;     // the search's hits and the selection
        bool path = true;      // the game's way
        bool foldMarks = true;
        const Colours* colours = nullptr;
    };

    QString label(int node) const;
    QString countText(int node) const;
    bool folded(int node) const;
    // The width of text in the picture's font, from the widths of its characters: quick enough
    // for every node of a large tree, and within a pixel or two of the shaped text.
    qreal estimatedWidth(QStringView text) const;
    // As folding shows the tree (all of it when null); wrapped, with every text whole.
    Layout layOut(const TreeFolding* folding, bool wrapped = false) const;
    QPolygonF edgePath(const Layout& layout, int node) const;
    QRectF edgeLabelRect(const Layout& layout, int node) const;
    // The room a box's text has in it, at full size.
    QRectF textRoom(const Layout& layout, int node) const;
    // node's whole text, and its count when it is folded.
    QString wholeText(int node) const;
    static Colours fixedColours();
    Colours paletteColours() const;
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
    // The edges with their labels, and one box, as paintPicture draws them.
    void paintEdges(QPainter& painter, const Layout& layout, const QRectF& visible, qreal zoom,
                    const Paint& how) const;
    void paintBox(QPainter& painter, const Layout& layout, int node, qreal zoom,
                  const Paint& how) const;
    quint8 marksOf(int node, const Paint& how) const;
    void paintLabels(QPainter& painter) const;
    // Zoomed out: each box high enough for it shows its number (a question's) or the start of
    // its text, in pixels of the screen.
    void paintNumbers(QPainter& painter, const Layout& layout, const QRectF& visible,
                      const Colours& colours) const;
    // For the items: the live picture's box of node and its edges, at lod, in the colours of
    // the paint under way.
    void paintItemBox(QPainter& painter, int node, qreal lod) const;
    void paintItemEdges(QPainter& painter, const QRectF& exposed, qreal lod) const;
    // The items where the layout puts them, and the view's scale and scene as they now are.
    void placeItems();
    void describeSelection();

    const Module1& m;
    const KnowledgeTree* tree = nullptr;
    const TreeFolding* folding = nullptr;
    QGraphicsScene* scene = nullptr;
    TreePictureEdges* edgesItem = nullptr;
    std::vector<TreePictureBox*> items; // by node
    Colours liveColours;
    bool boxesDrawn = true; // by their items, at a readable zoom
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
