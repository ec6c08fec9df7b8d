// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreePicture.h"

#include "tree/TreeFolding.h"
#include "tree/TreeLayout.h"
#include "tree/TreePictureItems.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using Kind = KnowledgeTree::Kind;
using Side = KnowledgeTree::Side;

// Sizes at full zoom, in pixels of the picture's font.
constexpr qreal Margin = 16;
constexpr qreal PadX = 6;
constexpr qreal PadY = 3;
constexpr qreal RowGap = 6;
constexpr qreal ColumnGap = 44; // room for the edge's label
constexpr qreal MaxBoxWidth = 300;
constexpr qreal MarkWidth = 14; // the fold mark at a question's right end
constexpr qreal MaxZoom = 4.0;
constexpr qreal ZoomStep = 1.25;
// Below this share of the normal size a box's text is hard to read: the boxes are drawn
// without texts and the larger branches keep labels of the normal size.
constexpr qreal ReadableShare = 0.7;
// Room kept round a node that a move brings into view, in pixels of the screen.
constexpr int ViewMargin = 12;
// Of the labels kept when zoomed out: those tried, from the largest branch on.
constexpr std::size_t MostLabels = 400;

// Where an edge turns from its question's row to its answer's, past the widest box of the
// question's column; its label stands above its last stretch, right of that turn.
constexpr qreal EdgeBend = 8;
constexpr qreal LabelPad = 3;
// Zoomed out, a box at least this many pixels high on the screen shows its number.
constexpr qreal LeastNumberHeight = 8;

// Blends a over b, by share of a.
QColor mix(const QColor& a, const QColor& b, qreal share)
{
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

} // namespace

TreePicture::Colours TreePicture::fixedColours()
{
    Colours c;
    c.yes = QColor(0x15, 0x65, 0xc0); // blue
    c.no = QColor(0xd8, 0x43, 0x15);  // orange-red; blue and orange stay apart for most eyes
    c.path = QColor(0x6a, 0x1b, 0x9a);
    c.hit = QColor(0xff, 0xee, 0x58);
    c.hitText = QColor(0x20, 0x20, 0x20);
    c.question = QColor(0xf3, 0xf6, 0xfa);
    c.object = QColor(0xff, 0xff, 0xff);
    c.retired = QColor(0x90, 0x90, 0x90);
    c.retiredFill = QColor(0xee, 0xee, 0xee);
    c.broken = QColor(0xc6, 0x28, 0x28);
    c.border = QColor(0x60, 0x6a, 0x74);
    c.shape = QColor(0x90, 0xa4, 0xae);
    c.count = QColor(0x55, 0x5f, 0x68);
    c.text = QColor(0x20, 0x20, 0x20);
    c.markFill = Qt::white;
    c.labelFill = QColor(0xff, 0xff, 0xff, 0xe6);
    c.selection = QColor(0x30, 0x8c, 0xc6);
    return c;
}

TreePicture::Colours TreePicture::paletteColours() const
{
    // The desktop's colours for the boxes and texts; the marks keep their own hues, lighter on
    // a dark background.
    const QPalette& p = palette();
    const QColor base = p.color(QPalette::Base);
    const QColor text = p.color(QPalette::Text);
    const bool dark = base.lightnessF() < 0.5;
    Colours c = fixedColours();
    if (dark) {
        c.yes = QColor(0x64, 0xb5, 0xf6);
        c.no = QColor(0xff, 0x8a, 0x65);
        c.path = QColor(0xce, 0x93, 0xd8);
        c.broken = QColor(0xef, 0x53, 0x50);
    }
    c.object = base;
    c.question = mix(p.color(QPalette::AlternateBase), base, 0.5);
    c.text = text;
    c.retired = p.color(QPalette::Disabled, QPalette::Text);
    c.retiredFill = mix(text, base, 0.08);
    c.border = mix(text, base, 0.6);
    c.shape = mix(text, base, 0.35);
    c.count = mix(text, base, 0.7);
    c.markFill = base;
    c.labelFill = base;
    c.labelFill.setAlpha(0xe6);
    c.selection = p.color(QPalette::Highlight);
    return c;
}

TreePicture::TreePicture(const Module1& module, QWidget* parent)
    : QGraphicsView(parent)
    , m(module)
    , scene(new QGraphicsScene(this))
{
    setScene(scene);
    // The picture keeps what the player looks at where it stands itself, on a zoom and on a
    // new size; what stands at the normal size is drawn over it all, so every scroll redraws.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
    // The keys go to the picture, which is named, not to its viewport (whose policy passes on
    // to its proxy, the picture: so first).
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAccessibleName(tr("Picture of the tree"));
}

QString TreePicture::label(int node) const
{
    const KnowledgeTree::Node& n = tree->node(node);
    const QString text = tree->shownText(m, node);
    return n.kind == Kind::Question ? tr("%1. %2").arg(n.position).arg(text) : text;
}

QString TreePicture::countText(int node) const
{
    const int count = folding->objectsBelow(node);
    return count == 1 ? tr("1 object") : tr("%1 objects").arg(count);
}

bool TreePicture::folded(int node) const
{
    return folding && folding->isQuestion(node) && !folding->isOpen(node);
}

bool TreePicture::isShown(int node) const
{
    return node >= 0 && node < int(live.position.size()) && live.position[std::size_t(node)] >= 0;
}

qreal TreePicture::estimatedWidth(QStringView text) const
{
    const QFontMetricsF fm(boxFont);
    qreal width = 0;
    for (QChar c : text)
        width += c.unicode() < advances.size() ? advances[c.unicode()] : fm.horizontalAdvance(c);
    return width;
}

void TreePicture::setTree(const KnowledgeTree* shown, const TreeFolding* folds)
{
    tree = shown;
    folding = folds;
    // The window's own family at the desktop's normal size of text, never smaller.
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont wanted(QFontInfo(font()).family());
    wanted.setPointSizeF(std::max(desktop.pointSizeF(), font().pointSizeF()));
    const qreal least = QFontMetricsF(desktop).height();
    if (const qreal h = QFontMetricsF(wanted).height(); h > 0 && h < least)
        wanted.setPointSizeF(wanted.pointSizeF() * least / h);
    if (boxFont != wanted || advances.empty()) {
        const QFontMetricsF fm(wanted);
        advances.resize(256);
        for (char16_t c = 0; c < 256; ++c)
            advances[c] = fm.horizontalAdvance(QChar(c));
    }
    boxFont = wanted;
    edgeFont = boxFont;
    edgeFont.setPointSizeF(std::max<qreal>(1.0, boxFont.pointSizeF() * 0.85));
    countFont = edgeFont;
    countFont.setItalic(true);
    selectedNode = -1;
    boxes.assign(std::size_t(tree ? tree->size() : 0), Box{});
    widths.assign(boxes.size(), 0.0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].label = label(int(i));
        widths[i] = estimatedWidth(boxes[i].label);
    }
    scene->clear();
    edgesItem = new TreePictureEdges(*this);
    scene->addItem(edgesItem);
    items.assign(boxes.size(), nullptr);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        items[i] = new TreePictureBox(*this, int(i));
        items[i]->setFlag(QGraphicsItem::ItemHasNoContents, !boxesDrawn);
        scene->addItem(items[i]);
    }
    live = layOut(folding);
    placeItems();
    slack = QSize();
    scale = std::clamp(scale, minimumZoom(), MaxZoom);
    updateScrollBars();
    viewport()->update();
}

void TreePicture::placeItems()
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool shown = live.position[i] >= 0;
        if (shown) {
            items[i]->setRect(live.rects[i]);
            // From the estimated width, which is quick for every box.
            const bool cut = widths[i] > textRoom(live, int(i)).width() + 0.5;
            items[i]->setToolTip(cut ? wholeText(int(i)) : QString());
        }
        items[i]->setVisible(shown);
    }
    if (edgesItem)
        edgesItem->setArea(QRectF(QPointF(), live.size));
}

void TreePicture::paintItemBox(QPainter& painter, int node, qreal lod) const
{
    Paint how;
    how.colours = &liveColours;
    paintBox(painter, live, node, lod, how);
}

void TreePicture::paintItemEdges(QPainter& painter, const QRectF& exposed, qreal lod) const
{
    Paint how;
    how.colours = &liveColours;
    paintEdges(painter, live, exposed, lod, how);
    if (readable(lod))
        return;
    // Too small to read, the boxes are blocks of colour drawn here in one go: two thousand
    // items drawn one by one cost twice the time.
    for (int i : live.shown) {
        if (live.rects[std::size_t(i)].adjusted(-4, -4, 4, 4).intersects(exposed))
            paintBox(painter, live, i, lod, how);
    }
}

TreePicture::Layout TreePicture::layOut(const TreeFolding* folds, bool wrapped) const
{
    Layout layout;
    const auto n = std::size_t(tree ? tree->size() : 0);
    layout.rects.assign(n, QRectF());
    layout.position.assign(n, -1);
    layout.folded = folds != nullptr;
    layout.wrapped = wrapped;
    if (n == 0)
        return layout;
    if (folds) {
        layout.shown = folds->shownNodes();
    } else {
        layout.shown.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            layout.shown[i] = int(i);
    }
    for (std::size_t i = 0; i < layout.shown.size(); ++i)
        layout.position[std::size_t(layout.shown[i])] = int(i);

    const QFontMetricsF fm(boxFont);
    const QFontMetricsF counts(countFont);
    const QFontMetricsF edges(edgeFont);
    const qreal height = std::ceil(fm.height() + 2 * PadY);
    const qreal pitch = height + RowGap;
    std::vector<qreal> heights(n, height);
    std::vector<qreal> columns; // the widest box of each depth
    for (int i : layout.shown) {
        const auto depth = std::size_t(tree->node(i).depth);
        const bool question = tree->node(i).kind == Kind::Question;
        qreal width = std::min(MaxBoxWidth, std::ceil(widths[std::size_t(i)] + 2 * PadX + 2));
        if (wrapped && widths[std::size_t(i)] + 2 * PadX + 2 > MaxBoxWidth) {
            // A long text on as many lines as it needs, in a box of the widest kind.
            const qreal room = MaxBoxWidth - 2 * PadX - 2;
            const QRectF lines =
                fm.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap | Qt::AlignLeft,
                                boxes[std::size_t(i)].label);
            width = std::max(width, std::ceil(lines.width() + 2 * PadX + 2));
            heights[std::size_t(i)] = std::max(height, std::ceil(lines.height() + 2 * PadY));
        }
        if (question)
            width += MarkWidth;
        if (folds && folds->isQuestion(i) && !folds->isOpen(i))
            width += std::ceil(counts.horizontalAdvance(countText(i))) + PadX;
        layout.rects[std::size_t(i)] = QRectF(0, 0, width, heights[std::size_t(i)]);
        if (columns.size() <= depth)
            columns.resize(depth + 1, 0.0);
        columns[depth] = std::max(columns[depth], width);
    }
    std::vector<double> rows;
    if (wrapped) {
        std::vector<double> extents(n, 1.0);
        for (int i : layout.shown)
            extents[std::size_t(i)] = (heights[std::size_t(i)] + RowGap) / pitch;
        rows = TreeLayout::rows(*tree, folds, extents);
    } else {
        rows = folds ? TreeLayout::rows(*tree, *folds) : TreeLayout::rows(*tree);
    }
    // Room between the columns for the turn of the edges and the longer of their labels.
    const qreal label =
        std::max(edges.horizontalAdvance(tr("yes")), edges.horizontalAdvance(tr("no")));
    layout.gap = std::max(ColumnGap, std::ceil(EdgeBend + 2 * LabelPad + label + 4));
    std::vector<qreal> left(columns.size());
    layout.columnRight.assign(columns.size(), 0.0);
    qreal x = Margin;
    for (std::size_t d = 0; d < columns.size(); ++d) {
        left[d] = x;
        layout.columnRight[d] = x + columns[d];
        x += columns[d] + layout.gap;
    }
    qreal top = Margin;
    for (int i : layout.shown) {
        QRectF& rect = layout.rects[std::size_t(i)];
        const qreal middle = Margin + height / 2 + rows[std::size_t(i)] * pitch;
        rect.moveTo(left[std::size_t(tree->node(i).depth)], middle - rect.height() / 2);
        top = std::min(top, rect.top());
    }
    qreal bottom = 0;
    for (int i : layout.shown) {
        QRectF& rect = layout.rects[std::size_t(i)];
        rect.translate(0, Margin - top);
        bottom = std::max(bottom, rect.bottom());
    }
    layout.size = QSizeF(x - layout.gap + Margin, bottom + Margin);

    // The labels kept when zoomed out go to the nodes with the most shown below them.
    std::vector<int> below(n, 0);
    for (auto v = layout.shown.rbegin(); v != layout.shown.rend(); ++v) {
        const KnowledgeTree::Node& node = tree->node(*v);
        int count = 1;
        if (node.kind == Kind::Question && layout.position[std::size_t(node.yes)] >= 0)
            count += below[std::size_t(node.yes)] + below[std::size_t(node.no)];
        below[std::size_t(*v)] = count;
    }
    layout.labelled = layout.shown;
    const std::size_t kept = std::min(MostLabels, layout.labelled.size());
    std::partial_sort(layout.labelled.begin(), layout.labelled.begin() + std::ptrdiff_t(kept),
                      layout.labelled.end(), [&](int a, int b) {
                          const int ba = below[std::size_t(a)], bb = below[std::size_t(b)];
                          return ba != bb ? ba > bb : a < b;
                      });
    layout.labelled.resize(kept);
    return layout;
}

QPolygonF TreePicture::edgePath(const Layout& layout, int node) const
{
    const KnowledgeTree::Node& n = tree->node(node);
    if (n.parent < 0 || layout.position[std::size_t(node)] < 0)
        return {};
    // Along the question's row to past its column, across the free room to the answer's row,
    // and along that into the answer.
    const QRectF& from = layout.rects[std::size_t(n.parent)];
    const QRectF& to = layout.rects[std::size_t(node)];
    const qreal turn = layout.columnRight[std::size_t(tree->node(n.parent).depth)] + EdgeBend;
    const qreal y0 = from.center().y();
    const qreal y1 = to.center().y();
    return QPolygonF(
        {QPointF(from.right(), y0), QPointF(turn, y0), QPointF(turn, y1), QPointF(to.left(), y1)});
}

QRectF TreePicture::edgeLabelRect(const Layout& layout, int node) const
{
    const KnowledgeTree::Node& n = tree->node(node);
    if (n.parent < 0 || layout.position[std::size_t(node)] < 0)
        return {};
    const QFontMetricsF fm(edgeFont);
    const QString text = n.side == Side::Yes ? tr("yes") : tr("no");
    const QRectF& to = layout.rects[std::size_t(node)];
    const qreal width = std::ceil(fm.horizontalAdvance(text));
    const qreal height = std::ceil(fm.height());
    // Above the edge's last stretch, clear of its line.
    return QRectF(to.left() - LabelPad - width, to.center().y() - 3 - height, width, height);
}

QRectF TreePicture::boxRect(int node) const
{
    return isShown(node) ? live.rects[std::size_t(node)] : QRectF();
}

QPolygonF TreePicture::edgePath(int node) const
{
    return isShown(node) ? edgePath(live, node) : QPolygonF();
}

QRectF TreePicture::edgeLabelRect(int node) const
{
    return isShown(node) ? edgeLabelRect(live, node) : QRectF();
}

QRectF TreePicture::textRoom(const Layout& layout, int node) const
{
    const QRectF& r = layout.rects[std::size_t(node)];
    QRectF inside = r.adjusted(PadX, 0, -PadX, 0);
    if (tree->node(node).kind == Kind::Question)
        inside.setRight(inside.right() - MarkWidth);
    if (layout.folded && folded(node)) {
        const qreal width = std::ceil(QFontMetricsF(countFont).horizontalAdvance(countText(node)));
        inside.setRight(inside.right() - width - PadX);
    }
    return inside;
}

QString TreePicture::wholeText(int node) const
{
    QString text = boxes[std::size_t(node)].label;
    if (folded(node))
        text = tr("%1 (folded, %2)").arg(text, countText(node));
    return text;
}

QString TreePicture::toolTipAt(QPoint point) const
{
    const int node = nodeAt(point);
    if (node < 0)
        return {};
    // Readable, a box tells in its own tool tip what it cuts short; too small, every box does.
    return readable(scale) ? items[std::size_t(node)]->toolTip() : wholeText(node);
}

void TreePicture::relayout(int node)
{
    untouched = false;
    if (!tree)
        return;
    const bool keep = isShown(node);
    const QRect before = keep ? viewportRect(node) : QRect();
    live = layOut(folding);
    placeItems();
    slack = QSize();
    scale = std::clamp(scale, minimumZoom(), MaxZoom);
    updateScrollBars();
    if (keep && isShown(node)) {
        // A picture that shrank keeps room beyond its end for as long as the node needs it
        // where it stood, so that folding never moves what the player is looking at.
        const QRect after = viewportRect(node);
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        const int across = h->value() + after.left() - before.left();
        const int down = v->value() + after.top() - before.top();
        slack = QSize(std::max(0, across - h->maximum()), std::max(0, down - v->maximum()));
        if (!slack.isNull())
            updateScrollBars();
        h->setValue(across);
        v->setValue(down);
    }
    if (selectedNode >= 0 && !isShown(selectedNode))
        setSelected(-1);
    viewport()->update();
}

void TreePicture::setHits(const std::vector<int>& hits)
{
    for (Box& box : boxes)
        box.marks &= quint8(~Hit);
    for (int hit : hits)
        boxes[std::size_t(hit)].marks |= Hit;
    viewport()->update();
}

void TreePicture::setPath(const KnowledgeTree::GamePath& path)
{
    for (Box& box : boxes)
        box.marks &= quint8(Hit);
    for (const KnowledgeTree::Step& step : path.steps) {
        boxes[std::size_t(step.question)].marks |= OnPath;
        boxes[std::size_t(step.answer)].marks |= TakenEdge;
    }
    if (path.current >= 0)
        boxes[std::size_t(path.current)].marks |= GameHere;
    viewport()->update();
}

void TreePicture::setSelected(int node)
{
    if (node < -1 || node >= int(boxes.size()))
        node = -1;
    if (node == selectedNode)
        return;
    selectedNode = node;
    describeSelection();
    viewport()->update();
}

void TreePicture::describeSelection()
{
    QString text;
    if (selectedNode >= 0) {
        text = boxes[std::size_t(selectedNode)].label;
        if (folded(selectedNode))
            text = tr("%1 (folded, %2)").arg(text, countText(selectedNode));
    }
    setAccessibleDescription(text);
}

qreal TreePicture::fitScale() const
{
    if (live.size.isEmpty())
        return 1.0;
    // The room without scroll bars, which the picture does not need once it fits; a hair
    // less, so that rounding never asks for one.
    const QSize room = maximumViewportSize();
    return std::min(
        {(room.width() - 1) / live.size.width(), (room.height() - 1) / live.size.height(), 1.0});
}

qreal TreePicture::minimumZoom() const
{
    return std::min(fitScale(), 0.1);
}

bool TreePicture::readable(qreal zoom) const
{
    return zoom >= ReadableShare - 1e-9;
}

qreal TreePicture::textHeight() const
{
    return QFontMetricsF(boxFont).height() * scale;
}

QPointF TreePicture::origin() const
{
    // Centred by the view while it is smaller, scrolled otherwise.
    return viewportTransform().map(QPointF(0, 0));
}

void TreePicture::updateScrollBars()
{
    // The boxes draw themselves while they can be read; the edges' item draws them smaller.
    // They stay in the scene's index for the pointer either way.
    const bool drawn = readable(scale);
    if (drawn != boxesDrawn) {
        boxesDrawn = drawn;
        for (TreePictureBox* item : items)
            item->setFlag(QGraphicsItem::ItemHasNoContents, !drawn);
    }
    setTransform(QTransform::fromScale(scale, scale));
    setRenderHint(QPainter::Antialiasing, scale >= 0.5);
    // The room kept beyond the end, in pixels of the view, is part of the scene.
    setSceneRect(QRectF(0, 0, live.size.width() + slack.width() / scale,
                        live.size.height() + slack.height() / scale));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

bool TreePicture::inView(int node) const
{
    return isShown(node) && viewport()->rect().intersects(viewportRect(node));
}

void TreePicture::setZoom(qreal factor, QPointF anchor)
{
    untouched = false;
    factor = std::clamp(factor, minimumZoom(), MaxZoom);
    if (live.size.isEmpty() || factor == scale)
        return;
    const bool keepSelection = inView(selectedNode);
    const QPointF at = (anchor - origin()) / scale; // the picture's point under the anchor
    scale = factor;
    slack = QSize();
    updateScrollBars();
    const QSize room = viewport()->size();
    const qreal x = std::max(0.0, (room.width() - live.size.width() * scale) / 2);
    const qreal y = std::max(0.0, (room.height() - live.size.height() * scale) / 2);
    horizontalScrollBar()->setValue(int(std::lround(at.x() * scale + x - anchor.x())));
    verticalScrollBar()->setValue(int(std::lround(at.y() * scale + y - anchor.y())));
    if (keepSelection)
        scrollToShow(selectedNode);
    viewport()->update();
}

void TreePicture::zoomIn()
{
    const QPointF anchor = inView(selectedNode) ? QRectF(viewportRect(selectedNode)).center()
                                                : QRectF(viewport()->rect()).center();
    setZoom(scale * ZoomStep, anchor);
}

void TreePicture::zoomOut()
{
    const QPointF anchor = inView(selectedNode) ? QRectF(viewportRect(selectedNode)).center()
                                                : QRectF(viewport()->rect()).center();
    setZoom(scale / ZoomStep, anchor);
}

void TreePicture::fitToWindow()
{
    setZoom(fitScale(), QRectF(viewport()->rect()).center());
}

QRect TreePicture::viewportRect(int node) const
{
    if (!isShown(node))
        return {};
    const QRectF& r = live.rects[std::size_t(node)];
    const QPointF o = origin();
    return QRectF(o + r.topLeft() * scale, r.size() * scale).toAlignedRect();
}

QRect TreePicture::foldMarkRect(int node) const
{
    if (!isShown(node) || tree->node(node).kind != Kind::Question)
        return {};
    const QRectF& r = live.rects[std::size_t(node)];
    const QRectF mark(r.right() - MarkWidth, r.top(), MarkWidth, r.height());
    const QPointF o = origin();
    return QRectF(o + mark.topLeft() * scale, mark.size() * scale).toAlignedRect();
}

int TreePicture::nodeAt(QPoint point) const
{
    const QPointF at = (QPointF(point) - origin()) / scale;
    // A box too small to hit takes clicks a few pixels around it.
    const qreal slack = std::max(0.0, 3.0 / scale - 3.0);
    const QRectF near(at.x() - slack, at.y() - slack, 2 * slack + 1e-6, 2 * slack + 1e-6);
    int found = -1;
    for (QGraphicsItem* item : scene->items(near, Qt::IntersectsItemBoundingRect)) {
        const auto* box = dynamic_cast<const TreePictureBox*>(item);
        if (!box || !isShown(box->node()))
            continue;
        const int node = box->node();
        // The first in walk order, as boxes never overlap but their margins may.
        if (live.rects[std::size_t(node)].adjusted(-slack, -slack, slack, slack).contains(at) &&
            (found < 0 || live.position[std::size_t(node)] < live.position[std::size_t(found)]))
            found = node;
    }
    return found;
}

void TreePicture::ensureVisible(int node)
{
    if (!tree || node < 0 || node >= int(boxes.size()))
        return;
    if (!isShown(node))
        emit revealRequested(node);
    if (!isShown(node))
        return;
    if (!readable(scale))
        setZoom(1.0, viewportRect(node).center());
    scrollToShow(node);
}

void TreePicture::scrollToShow(int node)
{
    if (node != initialNode)
        untouched = false;
    if (!isShown(node))
        return;
    QRect r = viewportRect(node);
    if (node != 0) // the edge's "yes" or "no" stands to its left
        r.setLeft(r.left() - int(std::ceil(live.gap * scale)));
    r.adjust(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
    const QRect room = viewport()->rect();
    // Where the box fits but not with its label, the box is what must show whole.
    if (const QRect box =
            viewportRect(node).adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
        r.width() > room.width() && box.width() <= room.width())
        r.setLeft(std::min(r.right() - room.width() + 1, box.left()));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Too wide or too high for the view: its start is what shows.
    if (r.width() > room.width() || r.left() < room.left())
        h->setValue(h->value() + r.left() - room.left());
    else if (r.right() > room.right())
        h->setValue(h->value() + r.right() - room.right());
    if (r.height() > room.height() || r.top() < room.top())
        v->setValue(v->value() + r.top() - room.top());
    else if (r.bottom() > room.bottom())
        v->setValue(v->value() + r.bottom() - room.bottom());
}

void TreePicture::showInitially(int node)
{
    initialNode = node;
    initialPending = true;
    if (isVisible())
        applyInitialView();
}

void TreePicture::applyInitialView()
{
    if (!initialPending || viewport()->width() <= 1)
        return;
    initialPending = false;
    untouched = true;
    scale = 1.0;
    slack = QSize();
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (!isShown(initialNode))
        return;
    // The node whole with the way to it; where both do not fit, the node a fifth in from the
    // left, so that what is unfolded below it shows on its right. In the middle from top to
    // bottom.
    const QRect r = viewportRect(initialNode);
    const int width = viewport()->width();
    const int across = r.right() + ViewMargin <= width ? 0 : std::max(0, r.left() - width / 5);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + across);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + r.center().y() -
                                  viewport()->height() / 2);
    scrollToShow(initialNode);
    viewport()->update();
}

void TreePicture::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    scale = std::clamp(scale, minimumZoom(), MaxZoom);
    updateScrollBars();
    // Until the player moves, the first view follows the size the window settles at.
    if (untouched && initialNode >= 0)
        initialPending = true;
    applyInitialView();
}

void TreePicture::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Once for each paint: the desktop's colours as they are now, for every item.
    liveColours = paletteColours();
    painter->fillRect(rect, palette().color(QPalette::Base));
}

void TreePicture::drawForeground(QPainter* painter, const QRectF&)
{
    painter->save();
    painter->resetTransform();
    const QRectF visible = QRectF(QPointF(-origin()) / scale, QSizeF(viewport()->size()) / scale);
    if (!readable(scale)) {
        paintNumbers(*painter, live, visible, liveColours);
        paintLabels(*painter);
    }
    if (hasFocus()) {
        // The keyboard is here: a frame round the picture, in the desktop's colour for it.
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen frame(palette().color(QPalette::Highlight), 2);
        frame.setJoinStyle(Qt::MiterJoin);
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

void TreePicture::paintNumbers(QPainter& painter, const Layout& layout, const QRectF& visible,
                               const Colours& colours) const
{
    const qreal least = LeastNumberHeight / scale;
    if (live.rects.empty() || QFontMetricsF(boxFont).height() + 2 * PadY < least)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF o = origin();
    for (int i : layout.shown) {
        const QRectF& r = layout.rects[std::size_t(i)];
        if (!r.intersects(visible))
            continue;
        const QRectF box(o + r.topLeft() * scale, r.size() * scale);
        if (box.height() < LeastNumberHeight || box.width() < LeastNumberHeight)
            continue;
        QFont font = boxFont;
        font.setPixelSize(std::max(6, int(box.height() - 2)));
        const QFontMetricsF fm(font);
        const KnowledgeTree::Node& n = tree->node(i);
        const QString text =
            n.kind == Kind::Question
                ? QString::number(n.position)
                : fm.elidedText(boxes[std::size_t(i)].label, Qt::ElideRight, box.width() - 2);
        painter.setFont(font);
        painter.setPen(boxes[std::size_t(i)].marks & Hit ? colours.hitText : colours.text);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void TreePicture::paintLabels(QPainter& painter) const
{
    // At the normal size beside their boxes, the largest branches first, each where no label
    // stands yet.
    const Colours colours = paletteColours();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(boxFont);
    const QFontMetricsF fm(boxFont);
    const QRect room = viewport()->rect();
    std::vector<QRectF> taken;
    for (int node : live.labelled) {
        const QRect box = viewportRect(node);
        const QString text =
            fm.elidedText(boxes[std::size_t(node)].label, Qt::ElideRight, MaxBoxWidth - 2 * PadX);
        const qreal width = fm.horizontalAdvance(text) + 2 * PadX;
        const qreal height = fm.height() + 2;
        const QRectF place(box.left(), box.center().y() - height / 2, width, height);
        if (!room.intersects(place.toAlignedRect()))
            continue;
        const QRectF spaced = place.adjusted(-2, -2, 2, 2);
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const QRectF& other) { return other.intersects(spaced); }))
            continue;
        taken.push_back(spaced);
        painter.setPen(QPen(node == selectedNode ? colours.selection : colours.border, 1));
        painter.setBrush(colours.labelFill);
        painter.drawRect(place);
        painter.setPen(colours.text);
        painter.drawText(place.adjusted(PadX, 0, -PadX, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

QSizeF TreePicture::renderSize(bool wholeTree) const
{
    if (!tree)
        return {};
    return layOut(wholeTree ? nullptr : folding, true).size;
}

void TreePicture::render(QPainter& painter, bool wholeTree, bool withPath) const
{
    if (!tree)
        return;
    const Layout layout = layOut(wholeTree ? nullptr : folding, true);
    const Colours colours = fixedColours();
    // From the start in the picture's own font, which an SVG names for every part.
    painter.setFont(boxFont);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(), layout.size), Qt::white);
    Paint how;
    how.allTexts = true;
    how.marks = false;
    how.path = withPath;
    how.foldMarks = false;
    how.colours = &colours;
    paintPicture(painter, layout, QRectF(QPointF(), layout.size), 1.0, how);
}

void TreePicture::paintPicture(QPainter& painter, const Layout& layout, const QRectF& visible,
                               qreal zoom, const Paint& how) const
{
    if (!tree || layout.shown.empty())
        return;
    paintEdges(painter, layout, visible, zoom, how);
    for (int i : layout.shown) {
        if (layout.rects[std::size_t(i)].adjusted(-4, -4, 4, 4).intersects(visible))
            paintBox(painter, layout, i, zoom, how);
    }
}

quint8 TreePicture::marksOf(int node, const Paint& how) const
{
    quint8 marks = boxes[std::size_t(node)].marks;
    if (!how.marks)
        marks &= quint8(~Hit);
    if (!how.path)
        marks &= quint8(Hit);
    return marks;
}

void TreePicture::paintEdges(QPainter& painter, const Layout& layout, const QRectF& visible,
                             qreal zoom, const Paint& how) const
{
    if (!tree || layout.shown.empty())
        return;
    const Colours& c = *how.colours;
    const bool texts = how.allTexts || readable(zoom);
    const auto seen = [&](const QRectF& r) {
        return r.intersects(visible);
    };
    const auto marksOf = [&](int node) {
        return this->marksOf(node, how);
    };
    // Edges first, gathered by how they are drawn.
    QList<QLineF> yes, no, yesTaken, noTaken;
    for (std::size_t k = 1; k < layout.shown.size(); ++k) {
        const int i = layout.shown[k];
        const KnowledgeTree::Node& n = tree->node(i);
        const QPolygonF line = edgePath(layout, i);
        if (line.size() < 4 || !seen(line.boundingRect().adjusted(-2, -2, 2, 2)))
            continue;
        const bool taken = (marksOf(i) & TakenEdge) && (marksOf(n.parent) & OnPath);
        QList<QLineF>& into =
            n.side == Side::Yes ? (taken ? yesTaken : yes) : (taken ? noTaken : no);
        for (qsizetype p = 1; p < line.size(); ++p)
            into << QLineF(line[p - 1], line[p]);
    }
    const bool cosmetic = zoom < 1.0;
    auto pen = [&](const QColor& colour, qreal width) {
        QPen p(colour, cosmetic ? std::max(1.0, width * zoom * 1.5) : width);
        p.setCosmetic(cosmetic);
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    };
    painter.setPen(pen(c.yes, 1.5));
    painter.drawLines(yes);
    painter.setPen(pen(c.no, 1.5));
    painter.drawLines(no);
    // Zoomed out, the game's way shows in its own colour.
    painter.setPen(pen(texts ? c.yes : c.path, 3));
    painter.drawLines(yesTaken);
    painter.setPen(pen(texts ? c.no : c.path, 3));
    painter.drawLines(noTaken);

    if (!texts)
        return;
    painter.setFont(edgeFont);
    const QString yesText = tr("yes");
    const QString noText = tr("no");
    for (std::size_t k = 1; k < layout.shown.size(); ++k) {
        const int i = layout.shown[k];
        const QRectF place = edgeLabelRect(layout, i);
        if (!seen(place))
            continue;
        const bool isYes = tree->node(i).side == Side::Yes;
        painter.setPen(isYes ? c.yes : c.no);
        painter.drawText(place, Qt::AlignRight | Qt::AlignBottom | Qt::TextDontClip,
                         isYes ? yesText : noText);
    }
}

void TreePicture::paintBox(QPainter& painter, const Layout& layout, int i, qreal zoom,
                           const Paint& how) const
{
    const Colours& c = *how.colours;
    const bool texts = how.allTexts || readable(zoom);
    const auto rect = [&](int node) -> const QRectF& {
        return layout.rects[std::size_t(node)];
    };
    const auto isFolded = [&](int node) {
        return layout.folded && folded(node);
    };
    if (!texts) {
        // The shape alone: a small block, a marked one in its colour and never too small.
        const quint8 marks = marksOf(i, how);
        QColor colour = isFolded(i) ? c.border : c.shape;
        QRectF r = rect(i);
        const bool chosen = how.marks && i == selectedNode;
        if (marks & (Hit | GameHere | OnPath) || chosen) {
            colour = chosen ? c.selection : marks & Hit ? QColor(0xf9, 0xa8, 0x25) : c.path;
            const qreal least = 4.0 / zoom;
            if (r.height() < least)
                r.adjust(0, (r.height() - least) / 2, 0, (least - r.height()) / 2);
        }
        painter.fillRect(r, colour);
        return;
    }
    const QFontMetricsF fm(boxFont);
    const Box& box = boxes[std::size_t(i)];
    const QRectF& r = rect(i);
    const quint8 marks = marksOf(i, how);
    const KnowledgeTree::Node& n = tree->node(i);
    const bool question = n.kind == Kind::Question;
    const bool folds = question && isFolded(i);
    QColor fill = question ? c.question : c.object;
    if (n.retired)
        fill = c.retiredFill;
    if (marks & Hit)
        fill = c.hit;
    QPen border(n.kind == Kind::BrokenLink ? c.broken : c.border, 1);
    if (n.kind == Kind::Reference || n.kind == Kind::BrokenLink)
        border.setStyle(Qt::DashLine);
    if (marks & (OnPath | GameHere)) {
        border.setColor(c.path);
        border.setWidth(marks & GameHere ? 4 : 3);
    }
    painter.setPen(border);
    painter.setBrush(fill);
    const qreal radius = question ? 1.5 : 6.0;
    painter.drawRoundedRect(r, radius, radius);
    if (how.marks && i == selectedNode) {
        QPen focus(c.selection, 3);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(r.adjusted(-3, -3, 3, 3), radius + 2, radius + 2);
    }
    const QRectF inside = textRoom(layout, i);
    if (folds) {
        const QString count = countText(i);
        const qreal width = std::ceil(QFontMetricsF(countFont).horizontalAdvance(count));
        const QRectF place(inside.right() + PadX, r.top(), width, r.height());
        painter.setFont(countFont);
        painter.setPen(marks & Hit ? c.hitText : c.count);
        painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter, count);
    }
    if (question && how.foldMarks) {
        // A small square with a plus to unfold, a minus to fold.
        const qreal side = std::min(r.height() - 2 * PadY, MarkWidth - 4);
        const QRectF mark(r.right() - MarkWidth / 2 - side / 2 - 1, r.center().y() - side / 2, side,
                          side);
        painter.setPen(QPen(c.border, 1));
        painter.setBrush(c.markFill);
        painter.drawRect(mark);
        const QPointF m = mark.center();
        const qreal arm = side / 2 - 2;
        painter.setPen(QPen(c.text, 1));
        painter.drawLine(QPointF(m.x() - arm, m.y()), QPointF(m.x() + arm, m.y()));
        if (folds)
            painter.drawLine(QPointF(m.x(), m.y() - arm), QPointF(m.x(), m.y() + arm));
    }
    painter.setFont(boxFont);
    painter.setPen(n.retired                    ? c.retired
                   : n.kind == Kind::BrokenLink ? c.broken
                   : marks & Hit                ? c.hitText
                                                : c.text);
    if (layout.wrapped) {
        // Whole, on as many lines as the box was made for.
        painter.drawText(inside.adjusted(0, PadY, 0, -PadY),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, box.label);
        return;
    }
    if (!box.shown)
        box.shown = fm.elidedText(box.label, Qt::ElideRight,
                                  std::min(inside.width(), MaxBoxWidth - 2 * PadX - 2));
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, *box.shown);
}

void TreePicture::wheelEvent(QWheelEvent* event)
{
    // Shift and the wheel scroll; the wheel alone zooms about the pointer.
    if (event->modifiers() & Qt::ShiftModifier) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    setZoom(scale * std::pow(ZoomStep, steps / 120.0), event->position());
    event->accept();
}

void TreePicture::mousePressEvent(QMouseEvent* event)
{
    untouched = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int node = nodeAt(at);
    if (node >= 0) {
        setSelected(node);
        emit nodeSelected(node);
        if (foldMarkRect(node).adjusted(-2, -2, 2, 2).contains(at))
            emit foldRequested(node, folded(node), false);
        return;
    }
    // Dragging the background moves the picture.
    panning = true;
    panFrom = at;
    scrollFrom = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void TreePicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!panning)
        return;
    const QPoint moved = event->position().toPoint() - panFrom;
    horizontalScrollBar()->setValue(scrollFrom.x() - moved.x());
    verticalScrollBar()->setValue(scrollFrom.y() - moved.y());
}

void TreePicture::mouseReleaseEvent(QMouseEvent*)
{
    if (panning) {
        panning = false;
        viewport()->unsetCursor();
    }
}

void TreePicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int node = nodeAt(at);
    if (event->button() != Qt::LeftButton || node < 0)
        return;
    // A double click on the fold mark is two clicks on it, not a wish to edit.
    if (foldMarkRect(node).adjusted(-2, -2, 2, 2).contains(at))
        emit foldRequested(node, folded(node), false);
    else
        emit nodeActivated(node);
}

void TreePicture::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    viewport()->update();
}

void TreePicture::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    viewport()->update();
}

void TreePicture::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

bool TreePicture::viewportEvent(QEvent* event)
{
    // Readable, the items show their own tool tips.
    if (event->type() == QEvent::ToolTip && !readable(scale)) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const int node = nodeAt(help->pos());
            QToolTip::showText(help->globalPos(), text, viewport(), viewportRect(node));
        }
        return true;
    }
    return QGraphicsView::viewportEvent(event);
}

void TreePicture::chooseByKey(int node)
{
    if (node < 0)
        return;
    setSelected(node);
    ensureVisible(node);
    emit nodeSelected(node);
}

void TreePicture::keyPressEvent(QKeyEvent* event)
{
    untouched = false;
    if (!tree || tree->isEmpty() || live.shown.empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The keys of a tree view, as the outline has them: Up and Down to the row above and
    // below, Left folds or goes to the question above, Right unfolds or goes into the answers.
    const int at = isShown(selectedNode) ? selectedNode : -1;
    if (at < 0 && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
            chooseByKey(0);
            return;
        default:
            break;
        }
    }
    const int place = at >= 0 ? live.position[std::size_t(at)] : 0;
    const bool question = at >= 0 && tree->node(at).kind == Kind::Question;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selectedNode >= 0)
            emit nodeActivated(selectedNode);
        return;
    case Qt::Key_Up:
        chooseByKey(live.shown[std::size_t(std::max(0, place - 1))]);
        return;
    case Qt::Key_Down:
        chooseByKey(live.shown[std::size_t(std::min(int(live.shown.size()) - 1, place + 1))]);
        return;
    case Qt::Key_Left:
        if (question && !folded(at))
            emit foldRequested(at, false, false);
        else
            chooseByKey(tree->node(at).parent);
        return;
    case Qt::Key_Right:
        if (question && folded(at))
            emit foldRequested(at, true, false);
        else if (question)
            chooseByKey(tree->node(at).yes);
        return;
    case Qt::Key_Plus:
        if (question)
            emit foldRequested(at, true, false);
        return;
    case Qt::Key_Minus:
        if (question)
            emit foldRequested(at, false, false);
        return;
    case Qt::Key_Asterisk:
        if (question)
            emit foldRequested(at, true, true);
        return;
    case Qt::Key_Slash:
        if (question)
            emit foldRequested(at, false, true);
        return;
    case Qt::Key_Home:
        chooseByKey(live.shown.front());
        return;
    case Qt::Key_End:
        chooseByKey(live.shown.back());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
