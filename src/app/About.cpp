// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/About.h"

#include "app/BuildConfig.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/ObjectCount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace About {

// Collects the figures of the loaded tables and sets them, with the version, the website and the
// path of the knowledge file, into the text of the About box. The tables are only read. aboutText
// takes the figures and the path as arguments and looks at neither tables nor file, so its text is
// as current as what it is given.
KnowledgeFigures knowledgeFigures(const Module1& m)
{
    KnowledgeFigures figures;
    const ObjectCount objects = countObjects(m);
    figures.objects = objects.places;
    figures.morePlaces = objects.places - objects.objects;
    // Held within the tables, so the loop cannot run past them and the free positions cannot go
    // negative: a count of 1200 is taken as 1000 and leaves 0 free.
    const qint16 last = qBound<qint16>(0, m.PositionCount, Module1::MaxPositions);
    for (qint16 p = 1; p <= last; ++p) {
        // Compared exactly, unlike the answers, where capitals do not matter.
        if (m.QuestionText[p] != DeletedMarker)
            ++figures.questions;
    }
    figures.freePositions = Module1::MaxPositions - last;
    return figures;
}

QString knowledgeFilePath()
{
    // A relative name is resolved against the working folder at the time of the call.
    return QDir::toNativeSeparators(QFileInfo(KnowledgeFileName).absoluteFilePath());
}

QString aboutText(const KnowledgeFigures& figures, const QString& knowledgeFile)
{
    const QString version = QString::fromLatin1(BuildConfig::Version);
    const QString free = QString::number(figures.freePositions);
    const QString all = QString::number(Module1::MaxPositions);
    // Empty entries become blank lines. With 12 places of which 2 are repeats, the object line
    // reads "Objects: 10 in 12 places".
    const QStringList lines{
        QCoreApplication::translate("About", "Askalot %1").arg(version),
        QString(),
        QCoreApplication::translate("About",
                                    "The guessing game that learns: think of an object, and "
                                    "Askalot asks yes/no questions, guesses, and learns from "
                                    "its mistakes."),
        QString(),
        QCoreApplication::translate("About", "Website: %1")
            .arg(QString::fromLatin1(BuildConfig::Website)),
        QCoreApplication::translate("About", "Released under the MIT licence."),
        QCoreApplication::translate("About", "Written by the Askalot developers."),
        QString(),
        QCoreApplication::translate("About", "What it knows now:"),
        // An object that stands in two places is one object: the places are told beside.
        figures.morePlaces == 0
            ? QCoreApplication::translate("About", "Objects: %1").arg(figures.objects)
            : QCoreApplication::translate("About", "Objects: %1 in %2 places")
                  .arg(figures.objects - figures.morePlaces)
                  .arg(figures.objects),
        QCoreApplication::translate("About", "Questions: %1").arg(figures.questions),
        QCoreApplication::translate("About", "Free positions: %1 of %2").arg(free, all),
        QString(),
        QCoreApplication::translate("About", "Knowledge file: %1").arg(knowledgeFile),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString aboutTitle()
{
    return QCoreApplication::translate("About", "About Askalot");
}

} // namespace About
