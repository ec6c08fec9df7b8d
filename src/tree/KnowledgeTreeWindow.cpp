// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "tree/KnowledgeTreeWindow.h"

#include "kb/Module1.h"
#include "tree/TreeOutlineModel.h"
#include "tree/TreePicture.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/UiServices.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// A PNG keeps its texts at the normal size; a picture that would need more pixels than this
// is refused with a word on how to make it smaller.
constexpr qreal MaxPngPixels = 64.0 * 1024 * 1024;
constexpr qreal MaxPngSide = 32767;
// When the window opens, the questions this many levels below the game's position are unfolded.
constexpr int OpenLevels = 3;

// Where the width of the outline is kept between openings.
const QString SettingsApplication = QStringLiteral("Askalot");
const QString SettingsSection = QStringLiteral("Knowledge tree");
const QString OutlineWidthKey = QStringLiteral("Outline width");

} // namespace

KnowledgeTreeWindow::KnowledgeTreeWindow(Module1& module, UiServices& services, QWidget* parent)
    : AppDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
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

    // A map wants room: most of the screen of the window it belongs to, at least as large as the
    // design asks, but never larger than that screen.
    QSize wanted = Design::twipsSize(12600, 8400);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        wanted = wanted.expandedTo(room * 0.85).boundedTo(room * 0.9);
    }
    resize(wanted.expandedTo(minimumSizeHint()));

    rebuild(0);
    followedNode = picture->selected();
}

KnowledgeTreeWindow::~KnowledgeTreeWindow() = default;

bool KnowledgeTreeWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in the search clears it first; on an empty search it closes the window.
    if (watched == searchField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel) &&
        !searchField->text().isEmpty()) {
        searchField->clear();
        return true;
    }
    if (watched == outline && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = outline->currentIndex();
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                 Qt::ShiftModifier | Qt::MetaModifier));
        const bool question = current.isValid() && model->hasChildren(current);
        switch (key->key()) {
        case Qt::Key_Asterisk: // a whole branch unfolds with * and folds with /
        case Qt::Key_Slash:
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                break;
            fold(model->nodeAt(current), key->key() == Qt::Key_Asterisk, true);
            return true;
        // Left folds or goes to the question above, Right unfolds or goes into the answers,
        // as in the picture; the view's own keys would scroll across first.
        case Qt::Key_Left:
            if (!plain || !current.isValid())
                break;
            if (question && outline->isExpanded(current))
                outline->collapse(current);
            else if (current.parent().isValid())
                outline->setCurrentIndex(current.parent());
            return true;
        case Qt::Key_Right:
            if (!plain || !current.isValid())
                break;
            if (question && !outline->isExpanded(current))
                outline->expand(current);
            else if (question)
                outline->setCurrentIndex(model->index(0, 0, current));
            return true;
        default:
            break;
        }
    }
    if (watched == outline->viewport() && event->type() == QEvent::Resize)
        fitOutlineWidth();
    return AppDialog::eventFilter(watched, event);
}

void KnowledgeTreeWindow::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    if (!firstShow)
        return;
    firstShow = false;
    // The outline as wide as the player left it last time.
    bool ok = false;
    const int width =
        ui.readSetting(SettingsApplication, SettingsSection, OutlineWidthKey, QString()).toInt(&ok);
    const int total = splitter->width() - splitter->handleWidth();
    if (ok && width > 0 && total > 0) {
        const int kept = std::clamp(width, outline->minimumSizeHint().width(),
                                    std::max(outline->minimumSizeHint().width(),
                                             total - picture->minimumSizeHint().width()));
        splitter->setSizes({kept, total - kept});
    }
}

void KnowledgeTreeWindow::done(int result)
{
    // A store that cannot be used costs only the width next time.
    if (outlineMoved)
        ui.saveSetting(SettingsApplication, SettingsSection, OutlineWidthKey,
                       QString::number(outline->width()));
    AppDialog::done(result);
}

void KnowledgeTreeWindow::createControls()
{
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setAccessibleName(tr("Search"));
    searchField->setPlaceholderText(tr("part of a question or an object"));
    searchField->setClearButtonEnabled(true);
    searchLabel->setBuddy(searchField);
    searchField->installEventFilter(this);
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
    // As wide as the view, wider where deep rows need room for their indentation, with a scroll
    // bar across that follows the selection; a text that does not fit ends in an ellipsis and
    // shows whole in its tool tip.
    outline->header()->setStretchLastSection(false);
    outline->header()->setSectionResizeMode(QHeaderView::Fixed);
    outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outline->setTextElideMode(Qt::ElideRight);
    outline->installEventFilter(this);
    outline->viewport()->installEventFilter(this);

    picture = new TreePicture(m, this);
    picture->setObjectName(QStringLiteral("picture"));

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(outline);
    splitter->addWidget(picture);
    splitter->setStretchFactor(0, 1);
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
                // After the view's own scrolling, which puts a wide row's start at the left.
                followAcross(current);
                if (syncing)
                    return;
                const int node = model->nodeAt(current);
                picture->setSelected(node);
                picture->ensureVisible(node);
            });
    connect(outline, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!syncing)
            fold(model->nodeAt(index), true, false);
    });
    connect(outline, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!syncing)
            fold(model->nodeAt(index), false, false);
    });
    connect(splitter, &QSplitter::splitterMoved, this, [this] { outlineMoved = true; });
    connect(outline, &QTreeView::activated, this,
            [this](const QModelIndex& index) { activate(model->nodeAt(index)); });
    connect(picture, &TreePicture::nodeSelected, this, &KnowledgeTreeWindow::selectInOutline);
    connect(picture, &TreePicture::nodeActivated, this, &KnowledgeTreeWindow::activate);
    connect(picture, &TreePicture::foldRequested, this, &KnowledgeTreeWindow::fold);
    connect(picture, &TreePicture::revealRequested, this, &KnowledgeTreeWindow::reveal);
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
    // The questions unfolded before, by position, stay unfolded in the new walk.
    std::vector<qint16> unfolded;
    const bool first = folding.size() == 0;
    for (int i = 0; i < folding.size(); ++i) {
        if (folding.isQuestion(i) && folding.isOpen(i))
            unfolded.push_back(tree.node(i).position);
    }
    tree = KnowledgeTree::build(m);
    path = tree.gamePath(m);
    folding.reset(tree);

    int node = keep > 0 ? tree.fullNode(keep) : -1;
    if (node < 0)
        node = path.current >= 0 ? path.current : (tree.isEmpty() ? -1 : 0);
    if (first) {
        // Where the game stands, the way to it and what lies a few questions below it.
        folding.openAround(std::max(node, 0), OpenLevels);
    } else {
        for (qint16 position : unfolded)
            folding.setOpen(tree.fullNode(position), true);
        folding.reveal(node);
    }

    picture->setTree(&tree, &folding);
    picture->setPath(path);
    model->setFolding(&folding);
    figures->setText(KnowledgeTree::figuresText(tree.figures()));
    search(searchField->text());
    select(node);
    if (!following)
        picture->showInitially(node);
}

void KnowledgeTreeWindow::fitOutlineWidth()
{
    // Room for the deepest row's indentation, its side and a readable share of its text;
    // never narrower than the view.
    int deepest = 0;
    if (searchField->text().isEmpty()) {
        for (int i : folding.shownNodes())
            deepest = std::max(deepest, tree.node(i).depth);
    } else {
        for (int i : hits)
            deepest = std::max(deepest, tree.node(i).depth);
    }
    const QFontMetrics fm(outline->font());
    const int text = fm.horizontalAdvance(QLatin1Char('x')) * 28;
    const int wanted = outline->indentation() * (deepest + 1) + text;
    outline->header()->resizeSection(0, std::max(wanted, outline->viewport()->width()));
}

void KnowledgeTreeWindow::foldOutline()
{
    syncing = true;
    if (!searchField->text().isEmpty() || !folding.anyFolded()) {
        outline->expandAll();
    } else {
        outline->collapseAll();
        // Parents before their answers, as the walk has them.
        for (int i : folding.shownNodes()) {
            if (folding.isQuestion(i) && folding.isOpen(i))
                outline->expand(model->indexOf(i));
        }
    }
    syncing = false;
    fitOutlineWidth();
}

void KnowledgeTreeWindow::fold(int node, bool unfold, bool below)
{
    if (node < 0 || node >= folding.size() || !folding.isQuestion(node))
        return;
    if (below)
        folding.setOpenBelow(node, unfold);
    else if (!folding.setOpen(node, unfold))
        return;

    syncing = true;
    const QModelIndex index = model->indexOf(node);
    if (below && node == 0 && searchField->text().isEmpty()) {
        if (unfold) {
            outline->expandAll();
        } else {
            outline->collapseAll();
        }
    } else if (below && unfold) {
        outline->expandRecursively(index);
    } else if (below) {
        for (int i = node; i < folding.subtreeEnd(node); ++i) {
            if (folding.isQuestion(i))
                outline->collapse(model->indexOf(i));
        }
    } else if (index.isValid()) {
        outline->setExpanded(index, unfold);
    }
    syncing = false;
    model->foldChanged(node, below);
    picture->relayout(node);
    fitOutlineWidth();
    // What was selected under a question that folded gives way to the question.
    if (!picture->isShown(picture->selected()) || !folding.isShown(picture->selected()))
        select(node);
    else
        picture->ensureVisible(picture->selected());
}

void KnowledgeTreeWindow::reveal(int node)
{
    if (!folding.reveal(node))
        return;
    if (searchField->text().isEmpty()) {
        syncing = true;
        std::vector<int> above;
        for (int up = folding.parentOf(node); up >= 0; up = folding.parentOf(up))
            above.push_back(up);
        for (auto up = above.rbegin(); up != above.rend(); ++up) {
            outline->expand(model->indexOf(*up));
            model->foldChanged(*up, false);
        }
        syncing = false;
    }
    picture->relayout(picture->selected());
    fitOutlineWidth();
}

void KnowledgeTreeWindow::followAcross(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The row's fold mark and its first words in view, its start at the left when it is not.
    QScrollBar* across = outline->horizontalScrollBar();
    const QRect row = outline->visualRect(index);
    const int start = row.left() - outline->indentation();
    const int least =
        outline->indentation() + outline->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 10;
    if (start < 0 || start + least > outline->viewport()->width())
        across->setValue(across->value() + start);
}

void KnowledgeTreeWindow::search(const QString& text)
{
    hits = tree.search(m, text);
    currentHit = -1;
    const int selected = picture->selected();
    model->show(&tree, hits, !text.isEmpty(), path);
    foldOutline();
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
    select(hits[std::size_t(currentHit)], true);
    showHitCount();
}

void KnowledgeTreeWindow::select(int node, bool unfoldIt)
{
    if (node >= 0 && node < folding.size())
        reveal(node);
    picture->setSelected(node);
    if (unfoldIt)
        fold(node, true, false);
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
        followAcross(index);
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
        select(n.full, true);
        return;
    }
    openEditor(tree.editPosition(node));
}

void KnowledgeTreeWindow::openEditor(qint16 position)
{
    emit editorWanted(position);
}

void KnowledgeTreeWindow::followGame()
{
    const int selected = picture->selected();
    const bool own = selected >= 0 && selected < tree.size() && selected != followedNode;
    const KnowledgeTree::Node was = own ? tree.node(selected) : KnowledgeTree::Node{};
    following = true;
    rebuild(0);
    following = false;
    followedNode = picture->selected();
    if (!own)
        return;
    // The same question, or the same answer of the same question, in the walk as it now is.
    int node = tree.fullNode(was.position);
    if (node >= 0 && was.kind != KnowledgeTree::Kind::Question)
        node = was.side == KnowledgeTree::Side::Yes ? tree.node(node).yes : tree.node(node).no;
    if (node >= 0)
        select(node);
}

void KnowledgeTreeWindow::showKnowledge(qint16 keep)
{
    AppWindows::setWaitCursor(this);
    rebuild(keep);
    AppWindows::setArrowCursor(this);
}

void KnowledgeTreeWindow::savePicture()
{
    // What to draw, asked only where there is a choice.
    bool wholeTree = true;
    if (folding.anyFolded()) {
        const UiServices::Answer answer = ui.messageBox(
            this,
            tr("Save the tree as it is folded now?\r\nNo saves the whole tree, "
               "every question unfolded."),
            UiServices::Buttons::YesNoCancel, UiServices::Icon::Question, tr("Save picture"));
        if (answer == UiServices::Answer::Cancel)
            return;
        wholeTree = answer == UiServices::Answer::No;
    }
    bool withPath = false;
    if (!path.steps.empty()) {
        const UiServices::Answer answer = ui.messageBox(
            this, tr("Mark the way of the game in progress in the picture?"),
            UiServices::Buttons::YesNoCancel, UiServices::Icon::Question, tr("Save picture"));
        if (answer == UiServices::Answer::Cancel)
            return;
        withPath = answer == UiServices::Answer::Yes;
    }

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
    const QString error = writePicture(name, wholeTree, withPath);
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

namespace {

// Why a picture must not be written at fileName, or the empty text: only a new name or a
// plain file, in a folder of a file system that holds files. The pseudo file systems of the
// kernel (/proc, /sys and their like) take writes as commands and may block a reader.
QString pictureTargetProblem(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status
    {
    };
    if (::lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return QCoreApplication::translate("KnowledgeTreeWindow",
                                           "It is not a plain file; choose a new name.");
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    struct stat place
    {
    };
    if (::stat(folder.constData(), &place) != 0 || !S_ISDIR(place.st_mode))
        return {}; // the save tells why
    struct statfs disk
    {
    };
    if (::statfs(folder.constData(), &disk) == 0) {
        switch (disk.f_type) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case PSTOREFS_MAGIC:
        case BPF_FS_MAGIC:
        case EFIVARFS_MAGIC:
            return QCoreApplication::translate(
                "KnowledgeTreeWindow",
                "Its folder belongs to the system and holds no files; choose another folder.");
        default:
            break;
        }
    }
    return {};
}

} // namespace

QString KnowledgeTreeWindow::writePicture(const QString& fileName, bool wholeTree,
                                          bool withPath) const
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool svg = suffix == QStringLiteral("svg");
    if (!svg && suffix != QStringLiteral("png"))
        return tr("A picture is saved as SVG or PNG: let its name end in .svg or .png.");
    const QSizeF size = picture->renderSize(wholeTree);
    if (size.isEmpty())
        return tr("There is no tree to draw.");
    if (const QString problem = pictureTargetProblem(fileName); !problem.isEmpty())
        return problem;

    // The picture is made in memory first, so that a file that cannot be written tells why.
    QByteArray bytes;
    if (svg) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size.toSize());
        generator.setViewBox(QRectF(QPointF(), size));
        generator.setTitle(tr("Knowledge tree"));
        generator.setDescription(KnowledgeTree::figuresText(tree.figures()));
        QPainter painter;
        if (!painter.begin(&generator))
            return tr("The picture could not be drawn.");
        picture->render(painter, wholeTree, withPath);
        painter.end();
    } else {
        // As many pixels to a unit as the screen has, so that texts keep the normal size.
        const qreal ratio = picture->devicePixelRatioF();
        const QSizeF pixels = size * ratio;
        if (pixels.width() * pixels.height() > MaxPngPixels || pixels.width() > MaxPngSide ||
            pixels.height() > MaxPngSide)
            return tr("At a readable size the picture would be %1 by %2 pixels, too large for a "
                      "PNG. Save it as SVG, or fold part of the tree and save it as it is "
                      "folded.")
                .arg(std::ceil(pixels.width()))
                .arg(std::ceil(pixels.height()));
        QImage image(pixels.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        if (image.isNull())
            return tr("There is not enough memory for a picture this large.");
        QPainter painter(&image);
        painter.scale(ratio, ratio);
        picture->render(painter, wholeTree, withPath);
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return tr("The PNG picture could not be made.");
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Written and flushed here, where the system's reason (a full disk, say) is still known.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}
