// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/KnowledgeTreeWindow.h"

#include "kb/Module1.h"
#include "tree/TreeOutlineModel.h"
#include "tree/TreePicture.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// A PNG holds the whole picture, made smaller where it would need more pixels than this.
constexpr qreal MaxPngPixels = 16.0 * 1024 * 1024;
constexpr qreal MaxPngSide = 16384;

} // namespace

KnowledgeTreeWindow::KnowledgeTreeWindow(Module1& module, UiServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m(module)
    , ui(services)
{
    setObjectName(QStringLiteral("KnowledgeTreeWindow"));
    setWindowTitle(tr("Knowledge tree"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Design::font(Design::SansSerif, 8.25));
    createControls();
    createActions();
    AppWindows::closeWithEscape(this);
    AppWindows::pressButtonsWithEnter(this);

    // As large as the design asks, but never larger than the screen.
    QSize wanted = Design::twipsSize(12600, 8400);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(wanted.expandedTo(minimumSizeHint()));

    rebuild(0);
}

KnowledgeTreeWindow::~KnowledgeTreeWindow() = default;

void KnowledgeTreeWindow::createControls()
{
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setAccessibleName(tr("Search"));
    searchField->setPlaceholderText(tr("part of a question or an object"));
    searchField->setClearButtonEnabled(true);
    searchLabel->setBuddy(searchField);
    hitCount = new QLabel(this);
    hitCount->setObjectName(QStringLiteral("hitCount"));
    // Room for the longest count, so that the field does not jump as the count changes: every
    // node found, which is the first question and two answers to each position shown in full.
    const int mostNodes = 2 * Module1::MaxPositions + 1;
    hitCount->setMinimumWidth(hitCount->fontMetrics().horizontalAdvance(
        tr("%1 of %2 found").arg(mostNodes).arg(mostNodes)));

    model = new TreeOutlineModel(m, this);
    model->setFont(font());
    outline = new QTreeView(this);
    outline->setObjectName(QStringLiteral("outline"));
    outline->setAccessibleName(tr("Outline of the tree"));
    outline->setModel(model);
    outline->setHeaderHidden(true);
    outline->setUniformRowHeights(true);
    outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outline->setSelectionMode(QAbstractItemView::SingleSelection);
    // As wide as its widest row, with a scroll bar across for the deep ones; the width is
    // worked out from the picture's, as measuring every row in the view takes too long.
    outline->header()->setStretchLastSection(false);
    outline->header()->setSectionResizeMode(QHeaderView::Fixed);
    outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    picture = new TreePicture(m, this);
    picture->setObjectName(QStringLiteral("picture"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(outline);
    splitter->addWidget(picture);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    zoomInButton = new QPushButton(tr("Zoom &in"), this);
    zoomInButton->setObjectName(QStringLiteral("zoomIn"));
    zoomOutButton = new QPushButton(tr("Zoom &out"), this);
    zoomOutButton->setObjectName(QStringLiteral("zoomOut"));
    fitButton = new QPushButton(tr("&Fit to window"), this);
    fitButton->setObjectName(QStringLiteral("fitToWindow"));
    saveButton = new QPushButton(tr("Save &picture\u2026"), this);
    saveButton->setObjectName(QStringLiteral("savePicture"));
    for (QPushButton* button : {zoomInButton, zoomOutButton, fitButton, saveButton})
        button->setAutoDefault(false);

    figures = new QLabel(this);
    figures->setObjectName(QStringLiteral("figures"));
    figures->setAccessibleName(tr("Figures of the tree"));
    figures->setWordWrap(true);
    figures->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(searchField, 1);
    searchRow->addWidget(hitCount);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* button : {zoomInButton, zoomOutButton, fitButton, saveButton})
        buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttonRow);
    layout->addWidget(figures);

    setTabOrder(searchField, outline);
    setTabOrder(outline, picture);
    setTabOrder(picture, zoomInButton);
    setTabOrder(zoomInButton, zoomOutButton);
    setTabOrder(zoomOutButton, fitButton);
    setTabOrder(fitButton, saveButton);

    connect(searchField, &QLineEdit::textChanged, this, &KnowledgeTreeWindow::search);
    connect(searchField, &QLineEdit::returnPressed, this, [this] { stepHit(+1); });
    connect(outline->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (syncing)
                    return;
                const int node = model->nodeAt(current);
                picture->setSelected(node);
                picture->ensureVisible(node);
            });
    connect(outline, &QTreeView::activated, this,
            [this](const QModelIndex& index) { activate(model->nodeAt(index)); });
    connect(picture, &TreePicture::nodeSelected, this, &KnowledgeTreeWindow::selectInOutline);
    connect(picture, &TreePicture::nodeActivated, this, &KnowledgeTreeWindow::activate);
    connect(zoomInButton, &QPushButton::clicked, picture, &TreePicture::zoomIn);
    connect(zoomOutButton, &QPushButton::clicked, picture, &TreePicture::zoomOut);
    connect(fitButton, &QPushButton::clicked, picture, &TreePicture::fitToWindow);
    connect(saveButton, &QPushButton::clicked, this, &KnowledgeTreeWindow::savePicture);
}

void KnowledgeTreeWindow::createActions()
{
    auto add = [this](const char* name, const QList<QKeySequence>& keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        QList<QKeySequence> distinct; // the standard keys may already be among them
        for (const QKeySequence& key : keys) {
            if (!key.isEmpty() && !distinct.contains(key))
                distinct << key;
        }
        action->setShortcuts(distinct);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    add("findAction", {QKeySequence::Find}, [this] {
        searchField->setFocus(Qt::ShortcutFocusReason);
        searchField->selectAll();
    });
    add("nextHitAction", {QKeySequence(Qt::Key_F3)}, [this] { stepHit(+1); });
    add("previousHitAction", {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] { stepHit(-1); });
    add("zoomInAction",
        {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        [this] { picture->zoomIn(); });
    add("zoomOutAction", {QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        [this] { picture->zoomOut(); });
    add("fitAction", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { picture->fitToWindow(); });
    add("saveAction", {QKeySequence::Save}, [this] { savePicture(); });
}

void KnowledgeTreeWindow::rebuild(qint16 keep)
{
    tree = KnowledgeTree::build(m);
    path = tree.gamePath(m);
    picture->setTree(&tree);
    picture->setPath(path);
    fitOutlineWidth();
    figures->setText(KnowledgeTree::figuresText(tree.figures()));
    search(searchField->text());

    int node = keep > 0 ? tree.fullNode(keep) : -1;
    if (node < 0)
        node = path.current >= 0 ? path.current : (tree.isEmpty() ? -1 : 0);
    select(node);
    picture->showInitially(node);
}

void KnowledgeTreeWindow::fitOutlineWidth()
{
    // A row: its indentation, the side, the text (maybe in bold) and the mark of the game.
    const QFontMetricsF fm(outline->font());
    const qreal side = std::max(fm.horizontalAdvance(tr("Yes: %1").arg(QString())),
                                fm.horizontalAdvance(tr("No: %1").arg(QString())));
    const qreal mark = fm.horizontalAdvance(tr("  (this game: yes, then no)"));
    std::vector<char> onPath(std::size_t(tree.size()), 0);
    for (const KnowledgeTree::Step& step : path.steps)
        onPath[std::size_t(step.question)] = 1;
    if (path.current >= 0)
        onPath[std::size_t(path.current)] = 1;
    qreal widest = 0;
    for (int i = 0; i < tree.size(); ++i) {
        const qreal row = outline->indentation() * (tree.node(i).depth + 1) + side +
                          picture->textWidth(i) * 1.15 + (onPath[std::size_t(i)] ? mark : 0.0);
        widest = std::max(widest, row);
    }
    outline->header()->resizeSection(0, int(std::ceil(widest)) + 16);
}

void KnowledgeTreeWindow::search(const QString& text)
{
    hits = tree.search(m, text);
    currentHit = -1;
    const int selected = picture->selected();
    model->show(&tree, hits, !text.isEmpty(), path);
    outline->expandAll();
    picture->setHits(hits);
    selectInOutline(selected);
    showHitCount();
}

void KnowledgeTreeWindow::showHitCount()
{
    QString text;
    if (!searchField->text().isEmpty()) {
        const int count = int(hits.size());
        if (count == 0)
            text = tr("Not found");
        else if (currentHit < 0)
            text = tr("%1 found").arg(count);
        else
            text = tr("%1 of %2 found").arg(currentHit + 1).arg(count);
    }
    hitCount->setText(text);
    hitCount->setAccessibleName(text);
}

void KnowledgeTreeWindow::stepHit(int by)
{
    const int count = int(hits.size());
    if (count == 0)
        return;
    if (currentHit < 0)
        currentHit = by > 0 ? 0 : count - 1;
    else
        currentHit = ((currentHit + by) % count + count) % count;
    select(hits[std::size_t(currentHit)]);
    showHitCount();
}

void KnowledgeTreeWindow::select(int node)
{
    picture->setSelected(node);
    picture->ensureVisible(node);
    selectInOutline(node);
}

void KnowledgeTreeWindow::selectInOutline(int node)
{
    syncing = true;
    const QModelIndex index = model->indexOf(node);
    if (index.isValid()) {
        outline->setCurrentIndex(index);
        outline->scrollTo(index);
    } else {
        outline->selectionModel()->clearCurrentIndex();
        outline->clearSelection();
    }
    syncing = false;
}

void KnowledgeTreeWindow::activate(int node)
{
    if (node < 0 || node >= tree.size())
        return;
    const KnowledgeTree::Node& n = tree.node(node);
    if (n.kind == KnowledgeTree::Kind::Reference) {
        select(n.full);
        return;
    }
    openEditor(tree.editPosition(node));
}

void KnowledgeTreeWindow::openEditor(qint16 position)
{
    QPointer<KnowledgeTreeWindow> self(this);
    emit editorWanted(position);
    if (!self)
        return;
    // The editor saved the tables as it closed; show them as they now are.
    AppWindows::setWaitCursor(this);
    rebuild(position);
    AppWindows::setArrowCursor(this);
}

void KnowledgeTreeWindow::savePicture()
{
    QString suggested = lastPicture;
    if (suggested.isEmpty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        suggested = QDir(folder).filePath(tr("knowledge-tree.svg"));
    }
    const QString svgFilter = tr("SVG picture (*.svg)");
    const QString pngFilter = tr("PNG picture (*.png)");
    QString chosenFilter;
    QString name = ui.saveFileName(this, tr("Save picture"), suggested,
                                   svgFilter + QStringLiteral(";;") + pngFilter, &chosenFilter);
    if (name.isEmpty())
        return;
    // A name without an ending takes that of the kind of picture chosen in the box.
    if (QFileInfo(name).suffix().isEmpty())
        name += chosenFilter == pngFilter ? QStringLiteral(".png") : QStringLiteral(".svg");
    AppWindows::setWaitCursor(this);
    const QString error = writePicture(name);
    AppWindows::setArrowCursor(this);
    if (error.isEmpty()) {
        lastPicture = name;
        return;
    }
    ui.messageBox(this,
                  tr("The picture could not be saved as %1:\r\n%2")
                      .arg(QDir::toNativeSeparators(name), error),
                  UiServices::Buttons::Ok, UiServices::Icon::Exclamation, tr("Save picture"));
}

QString KnowledgeTreeWindow::writePicture(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool svg = suffix == QStringLiteral("svg");
    if (!svg && suffix != QStringLiteral("png"))
        return tr("A picture is saved as SVG or PNG: let its name end in .svg or .png.");
    const QSizeF size = picture->pictureSize();
    if (size.isEmpty())
        return tr("There is no tree to draw.");

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size.toSize());
        generator.setViewBox(QRectF(QPointF(), size));
        generator.setTitle(tr("Knowledge tree"));
        generator.setDescription(KnowledgeTree::figuresText(tree.figures()));
        QPainter painter;
        if (!painter.begin(&generator))
            return tr("The picture could not be drawn.");
        picture->render(painter);
        painter.end();
    } else {
        const qreal scale = std::min({1.0, std::sqrt(MaxPngPixels / (size.width() * size.height())),
                                      MaxPngSide / size.width(), MaxPngSide / size.height()});
        QImage image((size * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        if (image.isNull())
            return tr("There is not enough memory for a picture this large.");
        QPainter painter(&image);
        painter.scale(scale, scale);
        picture->render(painter);
        painter.end();
        if (!image.save(&file, "PNG"))
            return file.error() != QFileDevice::NoError ? file.errorString()
                                                        : tr("The PNG picture could not be made.");
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
