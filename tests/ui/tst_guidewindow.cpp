// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The player's guide in the program's own window: the guide the build writes from the README,
// with its pictures; finding a text; links inside the guide and to the outside.
#include "support/UrlCatcher.h"
#include "support/WindowFixture.h"
#include "ui/GuideWindow.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

// The names of the pictures the page shows, in order.
QStringList pictures(const QTextDocument& document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names << format.toImageFormat().name();
        }
    }
    return names;
}

} // namespace

class tst_GuideWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup() { FINISH_FIXTURE(); }

    void showsTheGuideWithItsPicturesAndEscCloses_data();
    void showsTheGuideWithItsPicturesAndEscCloses();
    void ctrlFFindsTextRoundTheGuide();
    void linksInsideStayOutsideGoToTheDesktop();

private:
    QPointer<QWidget> open(const QString& file);
    static QTextBrowser* browser(QWidget* window) { return window->findChild<QTextBrowser*>(); }
};

QPointer<QWidget> tst_GuideWindow::open(const QString& file)
{
    QPointer<QWidget> window(GuideWindow::create(file, *ui));
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void tst_GuideWindow::showsTheGuideWithItsPicturesAndEscCloses_data()
{
    QTest::addColumn<QString>("guide");
    QTest::newRow("installed") << QStringLiteral(ASKALOT_INSTALLED_GUIDE);
    QTest::newRow("in the build tree") << QStringLiteral(ASKALOT_BUILT_GUIDE);
}

void tst_GuideWindow::showsTheGuideWithItsPicturesAndEscCloses()
{
    QFETCH(QString, guide);
    QVERIFY2(QFileInfo(guide).isFile(), qPrintable(guide));
    QPointer<QWidget> window = open(guide);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Player's guide"_s);
    QTextDocument* page = browser(window)->document();

    // The first heading, as a heading.
    const QTextBlock first = page->begin();
    QCOMPARE(first.text(), u"Askalot"_s);
    QCOMPARE(first.blockFormat().headingLevel(), 1);
    QVERIFY(page->toPlainText().contains(u"How to play"_s));
    // Nothing of the part for developers.
    QVERIFY(!page->toPlainText().contains(u"Building from source"_s));

    // Its pictures, read from beside the page: the game window first.
    const QStringList names = pictures(*page);
    QVERIFY2(names.size() >= 4, qPrintable(names.join(u", "_s)));
    QCOMPARE(names.first(), u"docs/game-window.png"_s);
    for (const QString& name : names) {
        const QVariant picture = page->resource(QTextDocument::ImageResource, QUrl(name));
        const QImage image = picture.value<QImage>();
        QVERIFY2(!image.isNull() || !picture.value<QPixmap>().isNull(), qPrintable(name));
    }

    // Esc closes it, from the page as from anywhere in it.
    browser(window)->setFocus();
    QTest::keyClick(browser(window), Qt::Key_Escape);
    QTRY_VERIFY(!window);
}

void tst_GuideWindow::ctrlFFindsTextRoundTheGuide()
{
    dir->write(u"guide.html"_s,
               "<html><body><h1>Guide</h1><p>one apple</p><p>two apples</p><p>a pear</p>"
               "</body></html>"_ba);
    QPointer<QWidget> window = open(dir->filePath(u"guide.html"_s));
    QVERIFY(window);
    auto* field = window->findChild<QLineEdit*>(u"FindText"_s);
    auto* status = window->findChild<QLabel*>(u"FindStatus"_s);
    QVERIFY(field && status);
    QVERIFY(!field->isVisible());

    QTest::keyClick(browser(window), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(field->isVisible());
    QTRY_VERIFY(field->hasFocus());
    const auto found = [&] {
        const QTextCursor at = browser(window)->textCursor();
        return std::pair(at.selectedText(), at.block().text());
    };
    // As it is typed, then the next with Enter, round past the end, and back with Shift+Enter.
    QTest::keyClicks(field, u"APPLE"_s);
    QCOMPARE(found(), std::pair(u"apple"_s, u"one apple"_s));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(found(), std::pair(u"apple"_s, u"two apples"_s));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(found(), std::pair(u"apple"_s, u"one apple"_s));
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(found(), std::pair(u"apple"_s, u"two apples"_s));
    QVERIFY(status->text().isEmpty());
    QTest::keyClick(field, Qt::Key_F3);
    QCOMPARE(found(), std::pair(u"apple"_s, u"one apple"_s));

    // A text the guide does not hold is told beside the field; the page stays where it was.
    QTest::keyClicks(field, u"s"_s);
    QCOMPARE(found(), std::pair(u"apples"_s, u"two apples"_s));
    QTest::keyClicks(field, u" and pears"_s);
    QCOMPARE(status->text(), u"Not found"_s);
    QCOMPARE(found().second, u"two apples"_s);
    // Esc clears the find first; a second Esc closes the window.
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->text(), QString());
    QCOMPARE(status->text(), QString());
    QTest::qWait(50);
    QVERIFY(window && window->isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!window);
}

void tst_GuideWindow::linksInsideStayOutsideGoToTheDesktop()
{
    QVERIFY(QDir().mkpath(dir->filePath(u"guide"_s)));
    dir->write(u"guide/index.html"_s,
               "<html><body><p><a href=\"more.html\">more</a> "
               "<a href=\"https://example.org/askalot\">web</a></p></body></html>"_ba);
    dir->write(u"guide/more.html"_s, "<html><body><p>The second page</p></body></html>"_ba);
    QPointer<QWidget> window = open(dir->filePath(u"guide/index.html"_s));
    QVERIFY(window);
    QTextBrowser* page = browser(window);
    // A click on the last letter of the link's text.
    const auto click = [page](const QString& text) {
        const QTextCursor link = page->document()->find(text);
        QVERIFY(!link.isNull());
        const QRect end = page->cursorRect(link);
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {},
                          QPoint(end.left() - 3, end.center().y()));
    };

    {
        // Outside: to the desktop's browser, and the guide stays where it is.
        UrlCatcher desktop(u"https"_s);
        click(u"web"_s);
        QTRY_COMPARE(desktop.opened, QList<QUrl>{QUrl(u"https://example.org/askalot"_s)});
        QVERIFY(page->toPlainText().startsWith(u"more"_s));
    }
    // A desktop with no browser: the player is told where the link leads.
    ui->expectMessage(u"Player's guide"_s,
                      u"The link could not be opened: the desktop has no program to show "
                      "it.\r\nIt leads to https://example.org/askalot"_s,
                      Buttons::Ok, Icon::Exclamation);
    click(u"web"_s);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(ui->owners.value(0), window.data());

    // Inside the guide: followed in the window.
    click(u"more"_s);
    QTRY_COMPARE(page->toPlainText(), u"The second page"_s);
    window->close();
    QTRY_VERIFY(!window);
}

QTEST_MAIN(tst_GuideWindow)
#include "tst_guidewindow.moc"
