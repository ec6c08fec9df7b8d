// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/TreePicture.h"

#include "tree/TreeLayout.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using Kind = KnowledgeTree::Kind;
using Side = KnowledgeTree::Side;

// Sizes at full zoom, in pixels of the design's font.
constexpr qreal Margin = 16;
constexpr qreal PadX = 6;
constexpr qreal PadY = 3;
constexpr qreal RowGap = 6;
constexpr qreal ColumnGap = 44; // room for the edge's label
constexpr qreal MaxBoxWidth = 300;
constexpr qreal MaxZoom = 4.0;
constexpr qreal ZoomStep = 1.25;
// Below this height in pixels a text cannot be read, and the boxes are drawn without it.
constexpr qreal SmallestText = 5.0;
// The first view shows the whole tree when it is still this large.
constexpr qreal ReadableZoom = 0.6;

const QColor YesColour(0x15, 0x65, 0xc0); // blue
const QColor NoColour(0xd8, 0x43, 0x15);  // orange-red; blue and orange stay apart for most eyes
const QColor PathColour(0x6a, 0x1b, 0x9a);
const QColor HitFill(0xff, 0xee, 0x58);
const QColor QuestionFill(0xf3, 0xf6, 0xfa);
const QColor ObjectFill(0xff, 0xff, 0xff);
const QColor RetiredColour(0x90, 0x90, 0x90);
const QColor BrokenColour(0xc6, 0x28, 0x28);
const QColor BorderColour(0x60, 0x6a, 0x74);
const QColor ShapeColour(0x90, 0xa4, 0xae);

} // namespace

TreePicture::TreePicture(const Module1& module, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m(module)
{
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

qreal TreePicture::estimatedWidth(QStringView text) const
{
    const QFontMetricsF fm(boxFont);
    qreal width = 0;
    for (QChar c : text)
        width += c.unicode() < advances.size() ? advances[c.unicode()] : fm.horizontalAdvance(c);
    return width;
}

void TreePicture::setTree(const KnowledgeTree* shown)
{
    tree = shown;
    if (boxFont != font() || advances.empty()) {
        const QFontMetricsF fm(font());
        advances.resize(256);
        for (char16_t c = 0; c < 256; ++c)
            advances[c] = fm.horizontalAdvance(QChar(c));
    }
    boxFont = font();
    edgeFont = font();
    edgeFont.setPointSizeF(std::max<qreal>(1.0, boxFont.pointSizeF() * 0.85));
    selectedNode = -1;
    boxes.assign(std::size_t(tree ? tree->size() : 0), Box{});
    widths.assign(boxes.size(), 0.0);
    size = QSizeF();
    if (!tree || tree->isEmpty()) {
        updateScrollBars();
        viewport()->update();
        return;
    }

    const std::vector<double> rows = TreeLayout::rows(*tree);
    const QFontMetricsF fm(boxFont);
    const qreal height = std::ceil(fm.height() + 2 * PadY);
    const qreal pitch = height + RowGap;
    std::vector<qreal> columns; // the widest box of each depth
    for (int i = 0; i < tree->size(); ++i) {
        const auto depth = std::size_t(tree->node(i).depth);
        Box& box = boxes[std::size_t(i)];
        box.label = label(i);
        widths[std::size_t(i)] = estimatedWidth(box.label);
        // A pixel or two to spare for what shaping adds.
        const qreal width = std::min(MaxBoxWidth, std::ceil(widths[std::size_t(i)] + 2 * PadX + 2));
        box.rect = QRectF(0, Margin + rows[std::size_t(i)] * pitch, width, height);
        if (columns.size() <= depth)
            columns.resize(depth + 1, 0.0);
        columns[depth] = std::max(columns[depth], width);
    }
    std::vector<qreal> left(columns.size());
    qreal x = Margin;
    for (std::size_t d = 0; d < columns.size(); ++d) {
        left[d] = x;
        x += columns[d] + ColumnGap;
    }
    qreal bottom = 0;
    for (int i = 0; i < tree->size(); ++i) {
        QRectF& rect = boxes[std::size_t(i)].rect;
        rect.moveLeft(left[std::size_t(tree->node(i).depth)]);
        bottom = std::max(bottom, rect.bottom());
    }
    size = QSizeF(x - ColumnGap + Margin, bottom + Margin);
    scale = std::clamp(scale, minimumZoom(), MaxZoom);
    updateScrollBars();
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
    setAccessibleDescription(selectedNode >= 0 ? boxes[std::size_t(selectedNode)].label
                                               : QString());
}

qreal TreePicture::fitScale() const
{
    if (size.isEmpty())
        return 1.0;
    const QSize room = viewport()->size();
    return std::min(
        {qreal(room.width()) / size.width(), qreal(room.height()) / size.height(), 1.0});
}

qreal TreePicture::minimumZoom() const
{
    return std::min(fitScale(), 0.1);
}

QPointF TreePicture::origin() const
{
    const QSize room = viewport()->size();
    const qreal x = std::max(0.0, (room.width() - size.width() * scale) / 2);
    const qreal y = std::max(0.0, (room.height() - size.height() * scale) / 2);
    return {x - horizontalScrollBar()->value(), y - verticalScrollBar()->value()};
}

void TreePicture::updateScrollBars()
{
    const QSize room = viewport()->size();
    const int width = int(std::ceil(size.width() * scale));
    const int height = int(std::ceil(size.height() * scale));
    horizontalScrollBar()->setRange(0, std::max(0, width - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, height - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(20);
}

void TreePicture::setZoom(qreal factor, QPointF anchor)
{
    factor = std::clamp(factor, minimumZoom(), MaxZoom);
    if (size.isEmpty() || factor == scale)
        return;
    const QPointF at = (anchor - origin()) / scale; // the picture's point under the anchor
    scale = factor;
    updateScrollBars();
    const QSize room = viewport()->size();
    const qreal x = std::max(0.0, (room.width() - size.width() * scale) / 2);
    const qreal y = std::max(0.0, (room.height() - size.height() * scale) / 2);
    horizontalScrollBar()->setValue(int(std::lround(at.x() * scale + x - anchor.x())));
    verticalScrollBar()->setValue(int(std::lround(at.y() * scale + y - anchor.y())));
    viewport()->update();
}

void TreePicture::zoomIn()
{
    setZoom(scale * ZoomStep, QRectF(viewport()->rect()).center());
}

void TreePicture::zoomOut()
{
    setZoom(scale / ZoomStep, QRectF(viewport()->rect()).center());
}

void TreePicture::fitToWindow()
{
    setZoom(fitScale(), QRectF(viewport()->rect()).center());
}

QRect TreePicture::viewportRect(int node) const
{
    if (node < 0 || node >= int(boxes.size()))
        return {};
    const QRectF& r = boxes[std::size_t(node)].rect;
    const QPointF o = origin();
    return QRectF(o + r.topLeft() * scale, r.size() * scale).toAlignedRect();
}

int TreePicture::nodeAt(QPoint point) const
{
    const QPointF at = (QPointF(point) - origin()) / scale;
    // A box too small to hit takes clicks a few pixels around it.
    const qreal slack = std::max(0.0, 3.0 / scale - 3.0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].rect.adjusted(-slack, -slack, slack, slack).contains(at))
            return int(i);
    }
    return -1;
}

void TreePicture::ensureVisible(int node)
{
    if (node < 0 || node >= int(boxes.size()))
        return;
    if (scale * QFontMetricsF(boxFont).height() < SmallestText)
        setZoom(1.0, viewportRect(node).center());
    const QRect r = viewportRect(node);
    const QRect room = viewport()->rect().adjusted(8, 8, -8, -8);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (r.width() > room.width() || r.left() < room.left())
        h->setValue(h->value() + r.left() - room.left());
    else if (r.right() > room.right())
        h->setValue(h->value() + r.right() - room.right());
    if (r.top() < room.top())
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
    const qreal fit = fitScale();
    if (fit >= ReadableZoom) {
        setZoom(fit, QRectF(viewport()->rect()).center());
    } else {
        setZoom(1.0, QRectF(viewport()->rect()).center());
        ensureVisible(initialNode);
        // The node in the middle, so that what leads to it and from it shows around it.
        const QRect r = viewportRect(initialNode);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left() -
                                        viewport()->width() / 4);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.center().y() -
                                      viewport()->height() / 2);
    }
}

void TreePicture::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    scale = std::clamp(scale, minimumZoom(), MaxZoom);
    updateScrollBars();
    applyInitialView();
}

void TreePicture::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TreePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, scale >= 0.5);
    painter.translate(origin());
    painter.scale(scale, scale);
    const QRectF visible = QRectF(QPointF(-origin()) / scale, QSizeF(viewport()->size()) / scale);
    paintPicture(painter, visible, scale, false);
}

void TreePicture::render(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(), size), Qt::white);
    paintPicture(painter, QRectF(QPointF(), size), 1.0, true);
}

void TreePicture::paintPicture(QPainter& painter, const QRectF& visible, qreal zoom,
                               bool allTexts) const
{
    if (!tree || boxes.empty())
        return;
    const bool texts = allTexts || zoom * QFontMetricsF(boxFont).height() >= SmallestText;
    const auto seen = [&](const QRectF& r) {
        return r.intersects(visible);
    };

    // Edges first, gathered by how they are drawn.
    QList<QLineF> yes, no, yesTaken, noTaken;
    for (int i = 1; i < tree->size(); ++i) {
        const KnowledgeTree::Node& n = tree->node(i);
        const QRectF& from = boxes[std::size_t(n.parent)].rect;
        const QRectF& to = boxes[std::size_t(i)].rect;
        const QLineF line(from.right(), from.center().y(), to.left(), to.center().y());
        if (!seen(QRectF(line.p1(), line.p2()).normalized().adjusted(-2, -2, 2, 2)))
            continue;
        const bool taken = (boxes[std::size_t(i)].marks & TakenEdge) &&
                           (boxes[std::size_t(n.parent)].marks & OnPath);
        (n.side == Side::Yes ? (taken ? yesTaken : yes) : (taken ? noTaken : no)) << line;
    }
    const bool cosmetic = zoom < 1.0;
    auto pen = [&](const QColor& colour, qreal width) {
        QPen p(colour, cosmetic ? std::max(1.0, width * zoom * 1.5) : width);
        p.setCosmetic(cosmetic);
        return p;
    };
    painter.setPen(pen(YesColour, 1.5));
    painter.drawLines(yes);
    painter.setPen(pen(NoColour, 1.5));
    painter.drawLines(no);
    // Zoomed out, the game's way shows in its own colour.
    painter.setPen(pen(texts ? YesColour : PathColour, 4));
    painter.drawLines(yesTaken);
    painter.setPen(pen(texts ? NoColour : PathColour, 4));
    painter.drawLines(noTaken);

    if (!texts) {
        // The shape alone: small blocks, marked ones in their colour and never too small.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            if (!seen(box.rect))
                continue;
            QColor colour = ShapeColour;
            QRectF r = box.rect;
            if (box.marks & (Hit | GameHere | OnPath) || int(i) == selectedNode) {
                colour = int(i) == selectedNode ? palette().color(QPalette::Highlight)
                         : box.marks & Hit      ? QColor(0xf9, 0xa8, 0x25)
                                                : PathColour;
                const qreal least = 4.0 / zoom;
                if (r.height() < least)
                    r.adjust(0, (r.height() - least) / 2, 0, (least - r.height()) / 2);
            }
            painter.fillRect(r, colour);
        }
        return;
    }

    painter.setFont(edgeFont);
    const QFontMetricsF edgeMetrics(edgeFont);
    const QString yesText = tr("yes");
    const QString noText = tr("no");
    for (int i = 1; i < tree->size(); ++i) {
        const QRectF& to = boxes[std::size_t(i)].rect;
        const QRectF place(to.left() - ColumnGap + 2, to.center().y() - edgeMetrics.height(),
                           ColumnGap - 4, edgeMetrics.height());
        if (!seen(place))
            continue;
        const bool isYes = tree->node(i).side == Side::Yes;
        painter.setPen(isYes ? YesColour : NoColour);
        painter.drawText(place, Qt::AlignRight | Qt::AlignBottom, isYes ? yesText : noText);
    }

    painter.setFont(boxFont);
    const QFontMetricsF fm(boxFont);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (!seen(box.rect.adjusted(-4, -4, 4, 4)))
            continue;
        const KnowledgeTree::Node& n = tree->node(int(i));
        QColor fill = n.kind == Kind::Question ? QuestionFill : ObjectFill;
        if (n.retired)
            fill = QColor(0xee, 0xee, 0xee);
        if (box.marks & Hit)
            fill = HitFill;
        QPen border(n.kind == Kind::BrokenLink ? BrokenColour : BorderColour, 1);
        if (n.kind == Kind::Reference || n.kind == Kind::BrokenLink)
            border.setStyle(Qt::DashLine);
        if (box.marks & (OnPath | GameHere)) {
            border.setColor(PathColour);
            border.setWidth(box.marks & GameHere ? 4 : 3);
        }
        painter.setPen(border);
        painter.setBrush(fill);
        const qreal radius = n.kind == Kind::Question ? 1.5 : 6.0;
        painter.drawRoundedRect(box.rect, radius, radius);
        if (int(i) == selectedNode && !allTexts) {
            QPen focus(palette().color(QPalette::Highlight), 3);
            painter.setPen(focus);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.rect.adjusted(-3, -3, 3, 3), radius + 2, radius + 2);
        }
        painter.setPen(n.retired                    ? RetiredColour
                       : n.kind == Kind::BrokenLink ? BrokenColour
                                                    : QColor(0x20, 0x20, 0x20));
        const QRectF inside = box.rect.adjusted(PadX, 0, -PadX, 0);
        if (!box.shown)
            box.shown = fm.elidedText(box.label, Qt::ElideRight, inside.width());
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, *box.shown);
    }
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
    if (event->button() != Qt::LeftButton)
        return;
    const int node = nodeAt(event->position().toPoint());
    if (node >= 0) {
        setSelected(node);
        emit nodeSelected(node);
        return;
    }
    // Dragging the background moves the picture.
    panning = true;
    panFrom = event->position().toPoint();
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
    const int node = nodeAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && node >= 0)
        emit nodeActivated(node);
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
    if (!tree || tree->isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int at = selectedNode >= 0 ? selectedNode : 0;
    const KnowledgeTree::Node& n = tree->node(at);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selectedNode >= 0)
            emit nodeActivated(selectedNode);
        return;
    case Qt::Key_Left: // to the question it answers
        chooseByKey(selectedNode < 0 ? 0 : n.parent);
        return;
    case Qt::Key_Right: // to its yes answer
        chooseByKey(selectedNode < 0 ? 0 : n.yes);
        return;
    case Qt::Key_Up: // from a no answer to the yes answer beside it
    case Qt::Key_Down:
        if (selectedNode < 0 || n.parent < 0) {
            chooseByKey(0);
        } else {
            const KnowledgeTree::Node& parent = tree->node(n.parent);
            chooseByKey(event->key() == Qt::Key_Up ? parent.yes : parent.no);
        }
        return;
    case Qt::Key_Home:
        chooseByKey(0);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
