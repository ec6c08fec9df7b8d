// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "ui/GuideWindow.h"

#include "ui/AppDialog.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/UiServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The key the desktop names, or the usual one where it names none.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, QKeySequence usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The usual key is added beside the desktop's own, not just in place of them: where the
    // desktop names only F3 for finding the next and the usual key is F3, the list stays at one
    // entry; where it names another key, both work.
    if (!keys.contains(usual))
        keys.append(usual);
    return keys;
}

// The browser above a find bar that starts hidden. Shortcuts, typing and Enter lead to find(),
// which keeps no position of its own: the browser's selection is both the last match and the place
// the next find starts from. Clicked links go through follow(). The parts are children of the
// window and are deleted with it.
class Guide : public AppDialog
{
public:
    Guide(const QString& file, UiServices& services, QWidget* owner)
        : AppDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
        , ui(services)
        , folder(QFileInfo(file).absoluteDir())
        , browser(new QTextBrowser(this))
        , findBar(new QWidget(this))
        , findText(new QLineEdit(findBar))
        , findStatus(new QLabel(findBar))
    {
        setObjectName(QStringLiteral("GuideWindow"));
        setWindowTitle(QCoreApplication::translate("GuideWindow", "Player's guide"));
        // Closing deletes the window, so it has to be made with new, and a pointer kept by the
        // caller dangles after that.
        setAttribute(Qt::WA_DeleteOnClose);

        browser->setObjectName(QStringLiteral("Browser"));
        browser->setAccessibleName(windowTitle());
        // With this off the browser still reports a click through anchorClicked but loads nothing
        // itself, which leaves the choice to follow().
        browser->setOpenLinks(false);
        // An absolute address, since follow() resolves the links of the page against it.
        browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        connect(browser, &QTextBrowser::anchorClicked, this, &Guide::follow);

        auto* findLabel = new QLabel(QCoreApplication::translate("GuideWindow", "&Find:"), findBar);
        findLabel->setBuddy(findText);
        findText->setObjectName(QStringLiteral("FindText"));
        findText->setClearButtonEnabled(true);
        findStatus->setObjectName(QStringLiteral("FindStatus"));
        // Room for what it tells from the start, so that the field keeps its width.
        findStatus->setText(notFound());
        // Measured while the text is in the label, so the order of set, measure and clear matters.
        findStatus->setMinimumWidth(findStatus->sizeHint().width());
        findStatus->clear();
        auto* findRow = new QHBoxLayout(findBar);
        findRow->setContentsMargins(0, 0, 0, 0);
        findRow->addWidget(findLabel);
        findRow->addWidget(findText, 1);
        findRow->addWidget(findStatus);
        findBar->setObjectName(QStringLiteral("FindBar"));
        // Hidden is also a state that find() reads: the first F3 opens the bar instead of
        // searching.
        findBar->hide();
        // Typing finds from where the last find began; Enter and F3 find the next, with Shift
        // the one before.
        connect(findText, &QLineEdit::textEdited, this, [this] { find(From::Start); });
        connect(findText, &QLineEdit::returnPressed, this, [this] { find(From::Next); });
        // The filter sees a key before the field does, which lets it take Shift+Enter before
        // returnPressed would start a find forwards.
        findText->installEventFilter(this);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser, 1);
        layout->addWidget(findBar);

        auto* open = new QShortcut(this);
        open->setKeys(standardKeys(QKeySequence::Find, QKeySequence(Qt::CTRL | Qt::Key_F)));
        connect(open, &QShortcut::activated, this, &Guide::openFindBar);
        auto* next = new QShortcut(this);
        next->setKeys(standardKeys(QKeySequence::FindNext, QKeySequence(Qt::Key_F3)));
        connect(next, &QShortcut::activated, this, [this] { find(From::Next); });
        auto* previous = new QShortcut(this);
        previous->setKeys(
            standardKeys(QKeySequence::FindPrevious, QKeySequence(Qt::SHIFT | Qt::Key_F3)));
        connect(previous, &QShortcut::activated, this, [this] { find(From::Previous); });

        // As large as a page of the guide reads well, but never larger than the screen of the
        // window it belongs to.
        QSize wanted = Design::twipsSize(10500, 10500);
        // Without an owner the primary screen counts; with no screen at all the wanted size
        // stands. An available area of 1920 by 1000 bounds the window to 1728 by 900.
        if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
            wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
        // The minimum is applied last and so wins over the bound of the screen.
        resize(wanted.expandedTo(minimumSizeHint()));
        // Focus on the page lets the arrow and page keys scroll it at once.
        browser->setFocus();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == findText && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Esc clears the find first; on an empty field it closes the window.
            if (key->matches(QKeySequence::Cancel) && !findText->text().isEmpty()) {
                // Both have to go, or "Not found" would stand beside an empty field. Returning
                // true keeps Esc from the field and the dialog; on an empty field this branch is
                // passed over and the key goes on.
                findText->clear();
                findStatus->clear();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ShiftModifier)) {
                find(From::Previous);
                return true;
            }
        }
        return AppDialog::eventFilter(watched, event);
    }

private:
    // Start searches from the beginning of the selection, Next from its end, and Previous
    // backwards from its beginning.
    enum class From { Start, Next, Previous };

    static QString notFound() { return QCoreApplication::translate("GuideWindow", "Not found"); }

    void openFindBar()
    {
        findBar->show();
        findText->setFocus(Qt::ShortcutFocusReason);
        // Selected whole, so that typing replaces the last search while Enter repeats it.
        findText->selectAll();
    }

    // Finds the text of the find bar, round past the end (or the beginning) of the guide.
    void find(From from)
    {
        if (!findBar->isVisible()) {
            openFindBar();
            return;
        }
        const QString text = findText->text();
        // Cleared before the test for an empty text, so that deleting the last letter also removes
        // an old "Not found".
        findStatus->clear();
        if (text.isEmpty())
            return;
        QTextDocument::FindFlags flags;
        if (from == From::Previous)
            flags |= QTextDocument::FindBackward;
        QTextCursor at = browser->textCursor();
        // A longer text may match in the same place: with "gu" selected at 10 to 12, typing "i"
        // searches from 10 and can select 10 to 13, where a search from 12 would pass it by. The
        // cursor is a copy, so the page's selection does not move yet.
        if (from == From::Start)
            at.setPosition(at.selectionStart());
        QTextCursor found = browser->document()->find(text, at, flags);
        if (found.isNull()) {
            // A fresh cursor stands at the beginning, right for going forwards; backwards needs
            // the end. This second pass covers the whole guide, so a single match is found again
            // each time.
            QTextCursor round(browser->document());
            if (from == From::Previous)
                round.movePosition(QTextCursor::End);
            found = browser->document()->find(text, round, flags);
        }
        if (found.isNull()) {
            findStatus->setText(notFound());
            return;
        }
        // Selecting the match also sets where the next find starts; after a failed find the old
        // selection stays.
        browser->setTextCursor(found);
        browser->ensureCursorVisible();
    }

    // A link within the guide's own folder is followed here; any other goes to the desktop.
    void follow(const QUrl& link)
    {
        // A bare "#part" becomes the current page with that fragment. toLocalFile() leaves the
        // fragment out, so the test of the ending below still sees ".html".
        const QUrl url = browser->source().resolved(link);
        if (url.isLocalFile()) {
            const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
            const bool page = path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
                              path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
            // The slash keeps out neighbours that share the beginning of the name: for a folder
            // /doc/guide, /doc/guide-old/a.html is not inside.
            if (page && path.startsWith(folder.absolutePath() + u'/')) {
                browser->setSource(url);
                return;
            }
        }
        // Pictures and other files that are not pages come here too, even from the guide's folder.
        if (QDesktopServices::openUrl(url))
            return;
        ui.messageBox(this,
                      QCoreApplication::translate(
                          "GuideWindow",
                          "The link could not be opened: the desktop has no program to "
                          "show it.\r\nIt leads to %1")
                          .arg(url.toDisplayString(QUrl::PreferLocalFile)),
                      UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                      QCoreApplication::translate("GuideWindow", "Player's guide"));
    }

    // Held by reference: it has to outlive the window, which needs it when a link fails to open.
    UiServices& ui;
    // Taken from the first page and never changed, so that a page in a subfolder can still link
    // back up to the others.
    QDir folder;
    QTextBrowser* browser;
    // Has to stay declared before the field and the status label, which take it as their parent
    // while the members are initialised.
    QWidget* findBar;
    QLineEdit* findText;
    QLabel* findStatus;
};

} // namespace

namespace GuideWindow {

QDialog* create(const QString& file, UiServices& ui, QWidget* owner)
{
    return new Guide(file, ui, owner);
}

} // namespace GuideWindow
