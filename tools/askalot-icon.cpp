// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// askalot-icon SVG SIZE PNG: renders the program's icon into a square PNG of SIZE pixels.
//
// It reads only the small part of SVG that the icon is drawn with: <rect>, <circle> and <path>
// (absolute M, L, C, Q and Z), filled with a colour or a vertical/horizontal linear gradient
// (<linearGradient> with <stop>s, in the shape's own box), stroked with a width, round or butt
// ends and joins. Anything else is refused with a message, so that a change to the drawing
// that this tool cannot show fails the build instead of giving a wrong picture.

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Failure
{
    QString message;
};

[[noreturn]] void fail(const QString& message)
{
    throw Failure{message};
}

double number(const QXmlStreamAttributes& attributes, QLatin1StringView name, double fallback = 0)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    bool ok = false;
    const double value = attributes.value(name).toDouble(&ok);
    if (!ok)
        fail(u"attribute "_s + QString(name) + u" is not a plain number"_s);
    return value;
}

QColor colour(QStringView text)
{
    const QColor c = QColor::fromString(text);
    if (!c.isValid())
        fail(u"colour "_s + text + u" is not #rrggbb or a colour name"_s);
    return c;
}

// Path data with absolute commands only; numbers separated by spaces or commas.
QPainterPath pathData(QStringView data)
{
    QPainterPath path;
    QList<double> numbers;
    QChar command;
    auto flush = [&] {
        if (command.isNull())
            return;
        auto need = [&](qsizetype n) {
            if (numbers.size() % n != 0 || (numbers.isEmpty() && n > 0))
                fail(u"path command "_s + command + u" has the wrong count of numbers"_s);
        };
        if (command == u'M') {
            need(2);
            path.moveTo(numbers[0], numbers[1]);
            for (qsizetype i = 2; i < numbers.size(); i += 2)
                path.lineTo(numbers[i], numbers[i + 1]);
        } else if (command == u'L') {
            need(2);
            for (qsizetype i = 0; i < numbers.size(); i += 2)
                path.lineTo(numbers[i], numbers[i + 1]);
        } else if (command == u'Q') {
            need(4);
            for (qsizetype i = 0; i < numbers.size(); i += 4)
                path.quadTo(numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]);
        } else if (command == u'C') {
            need(6);
            for (qsizetype i = 0; i < numbers.size(); i += 6)
                path.cubicTo(numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3],
                             numbers[i + 4], numbers[i + 5]);
        } else if (command == u'Z') {
            if (!numbers.isEmpty())
                fail(u"path command Z takes no numbers"_s);
            path.closeSubpath();
        } else {
            fail(u"path command "_s + command + u" is not one of M L Q C Z"_s);
        }
        numbers.clear();
    };

    qsizetype i = 0;
    while (i < data.size()) {
        const QChar c = data[i];
        if (c.isSpace() || c == u',') {
            ++i;
        } else if (c.isLetter()) {
            flush();
            command = c;
            ++i;
        } else {
            qsizetype end = i + 1;
            while (end < data.size() && (data[end].isDigit() || data[end] == u'.'))
                ++end;
            bool ok = false;
            numbers << data.sliced(i, end - i).toDouble(&ok);
            if (!ok || command.isNull())
                fail(u"path data is not understood near: "_s + data.sliced(i).left(12));
            i = end;
        }
    }
    flush();
    return path;
}

class Renderer
{
public:
    Renderer(QPainter& painter)
        : p(painter)
    {}

    void run(QXmlStreamReader& xml, int size)
    {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                element(xml, size);
            else if (xml.isEndElement() && xml.name() == u"linearGradient")
                gradientId.clear();
        }
        if (xml.hasError())
            fail(xml.errorString());
    }

private:
    void element(QXmlStreamReader& xml, int size)
    {
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == u"svg") {
            const QList<QStringView> box = a.value("viewBox"_L1).split(u' ', Qt::SkipEmptyParts);
            if (box.size() != 4 || box[0] != u"0" || box[1] != u"0" || box[2] != box[3])
                fail(u"the viewBox must be a square from 0 0"_s);
            p.scale(size / box[2].toDouble(), size / box[3].toDouble());
        } else if (name == u"defs") {
        } else if (name == u"linearGradient") {
            gradientId = a.value("id"_L1).toString();
            QLinearGradient g(number(a, "x1"_L1), number(a, "y1"_L1), number(a, "x2"_L1, 1),
                              number(a, "y2"_L1));
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            gradients.insert(gradientId, g);
        } else if (name == u"stop") {
            if (gradientId.isEmpty())
                fail(u"a stop outside a linearGradient"_s);
            gradients[gradientId].setColorAt(number(a, "offset"_L1),
                                             colour(a.value("stop-color"_L1)));
        } else if (name == u"rect") {
            QPainterPath path;
            path.addRoundedRect(QRectF(number(a, "x"_L1), number(a, "y"_L1), number(a, "width"_L1),
                                       number(a, "height"_L1)),
                                number(a, "rx"_L1), number(a, "ry"_L1, number(a, "rx"_L1)));
            draw(path, a);
        } else if (name == u"circle") {
            QPainterPath path;
            const double r = number(a, "r"_L1);
            path.addEllipse(QPointF(number(a, "cx"_L1), number(a, "cy"_L1)), r, r);
            draw(path, a);
        } else if (name == u"path") {
            draw(pathData(a.value("d"_L1)), a);
        } else {
            fail(u"element <"_s + name + u"> is not drawn by this tool"_s);
        }
    }

    QBrush paint(QStringView value)
    {
        if (value.isEmpty() || value == u"none")
            return Qt::NoBrush;
        if (value.startsWith(u"url(#") && value.endsWith(u')')) {
            const QString id = value.sliced(5, value.size() - 6).toString();
            if (!gradients.contains(id))
                fail(u"no gradient "_s + id);
            return QBrush(gradients[id]);
        }
        return QBrush(colour(value));
    }

    void draw(const QPainterPath& path, const QXmlStreamAttributes& a)
    {
        static const QSet<QString> known = {u"x"_s,
                                            u"y"_s,
                                            u"width"_s,
                                            u"height"_s,
                                            u"rx"_s,
                                            u"ry"_s,
                                            u"cx"_s,
                                            u"cy"_s,
                                            u"r"_s,
                                            u"d"_s,
                                            u"fill"_s,
                                            u"stroke"_s,
                                            u"id"_s,
                                            u"stroke-width"_s,
                                            u"stroke-linecap"_s,
                                            u"stroke-linejoin"_s};
        for (const QXmlStreamAttribute& attribute : a) {
            if (!known.contains(attribute.name().toString()))
                fail(u"attribute "_s + attribute.name() + u" is not drawn by this tool"_s);
        }

        p.fillPath(path, paint(a.hasAttribute("fill"_L1) ? a.value("fill"_L1) : u"#000000"));
        const QBrush stroke = paint(a.value("stroke"_L1));
        if (stroke.style() == Qt::NoBrush)
            return;
        QPen pen(stroke, number(a, "stroke-width"_L1, 1));
        const QStringView cap = a.value("stroke-linecap"_L1);
        pen.setCapStyle(cap == u"round"    ? Qt::RoundCap
                        : cap == u"square" ? Qt::SquareCap
                                           : Qt::FlatCap);
        const QStringView join = a.value("stroke-linejoin"_L1);
        pen.setJoinStyle(join == u"round"   ? Qt::RoundJoin
                         : join == u"bevel" ? Qt::BevelJoin
                                            : Qt::MiterJoin);
        p.strokePath(path, pen);
    }

    QPainter& p;
    QHash<QString, QLinearGradient> gradients;
    QString gradientId;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: askalot-icon SVG SIZE PNG\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    const QString output = QString::fromLocal8Bit(argv[3]);
    try {
        if (size < 1 || size > 4096)
            fail(u"the size must be from 1 to 4096 pixels"_s);
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly))
            fail(u"cannot read: "_s + file.errorString());
        QXmlStreamReader xml(&file);

        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            Renderer(painter).run(xml, size);
        }
        if (!image.save(output, "PNG"))
            fail(u"cannot write "_s + output);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "askalot-icon: %s: %s\n", argv[1], qPrintable(failure.message));
        return 1;
    }
    return 0;
}
