// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// askalot-guide README STOP HTML: writes the player's guide, the part of the README before its
// heading "## STOP", as a web page that any desktop's browser shows with its pictures (their
// paths stay relative, as in the README).
//
// The Markdown is read by Qt's own reader (GitHub's dialect: tables, code, pictures); the page
// gets a small style sheet of its own in place of the fonts Qt would name.

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QTextDocument>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString StyleSheet = uR"(<style>
body { font-family: sans-serif; line-height: 1.45; max-width: 46em; margin: 1em auto;
       padding: 0 1em; color: #222; background: #fff; }
h1, h2, h3 { margin: 1.2em 0 0.4em; }
img { max-width: 100%; height: auto; }
table { border-collapse: collapse; margin: 0.5em 0; }
td, th { border: 1px solid #bbb; padding: 0.25em 0.6em; vertical-align: top; }
pre, code { font-family: monospace; }
</style>
)"_s;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: askalot-guide README STOP HTML\n");
        return 2;
    }
    // The Markdown reader measures fonts for the spacing of paragraphs and code; no display is
    // needed for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "askalot-guide: %s: %s\n", argv[1], qPrintable(input.errorString()));
        return 1;
    }
    QString markdown = QString::fromUtf8(input.readAll());
    const QString stop = u"## "_s + QString::fromLocal8Bit(argv[2]);
    const QRegularExpression stopLine(u"^"_s + QRegularExpression::escape(stop) + u"[ \t]*$"_s,
                                      QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = stopLine.match(markdown);
    if (!found.hasMatch()) {
        std::fprintf(stderr, "askalot-guide: %s has no heading \"%s\"\n", argv[1],
                     qPrintable(stop));
        return 1;
    }
    markdown.truncate(found.capturedStart());

    QTextDocument document;
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    const QRegularExpression firstHeading(u"^# (.+)$"_s, QRegularExpression::MultilineOption);
    const QString name = firstHeading.match(markdown).captured(1).trimmed();
    document.setMetaInformation(QTextDocument::DocumentTitle, name + u": the player's guide"_s);

    QString html = document.toHtml();
    // Qt names its own default font on the body and sets no space above headings; the style
    // sheet chooses instead.
    html.replace(QRegularExpression(u"<body style=\"[^\"]*\">"_s), u"<body>"_s);
    html.replace(QRegularExpression(u"<h([1-6]) style=\"[^\"]*\">"_s), u"<h\\1>"_s);
    html.replace(u"</head>"_s, StyleSheet + u"</head>"_s);

    QFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "askalot-guide: %s: %s\n", argv[3], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
