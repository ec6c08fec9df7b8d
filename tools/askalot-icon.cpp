// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// askalot-icon SVG SIZE PNG: renders the program's icon into a square PNG of SIZE pixels, with
// Qt SVG's renderer (the SVG Tiny 1.2 that Qt SVG draws). A drawing it cannot read, or one that
// is not square, fails the build instead of giving a wrong picture.

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: askalot-icon SVG SIZE PNG\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    const QString output = QString::fromLocal8Bit(argv[3]);
    const auto fail = [&](const QString& message) {
        std::fprintf(stderr, "askalot-icon: %s: %s\n", argv[1], qPrintable(message));
        return 1;
    };
    if (size < 1 || size > 4096)
        return fail(u"the size must be from 1 to 4096 pixels"_s);

    QSvgRenderer renderer(input);
    if (!renderer.isValid())
        return fail(u"not an SVG drawing that Qt SVG can render"_s);
    const QRectF box = renderer.viewBoxF();
    if (box.isEmpty() || box.width() != box.height())
        return fail(u"the drawing's viewBox is not square"_s);

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!image.save(output, "PNG"))
        return fail(u"cannot write "_s + output);
    return 0;
}
