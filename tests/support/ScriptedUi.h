// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/QtUiServices.h"

#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Boxes answered from a script. Each expected box names its kind, title, text, buttons and
// icon (or the input box's prompt and default) and the answer to give; any other box, a box
// out of order and script left over are failures that done() and report() tell. The settings
// store is the real one, which tests redirect into a temporary folder.
class ScriptedUi : public QtUiServices
{
public:
    using Action = std::function<void()>;

    // The action, if any, runs while the box is up: the moment to look at the windows behind.
    ScriptedUi& expectMessage(const QString& title, const QString& text, Buttons buttons, Icon icon,
                              Answer answer = Answer::Ok, Action during = {});
    // A box whose text matches pattern, for texts that carry a reason from the system.
    ScriptedUi& expectMessageMatching(const QString& title, const QRegularExpression& pattern,
                                      Buttons buttons, Icon icon, Answer answer = Answer::Ok);
    ScriptedUi& expectInput(const QString& title, const QString& prompt, const QString& defaultText,
                            const QString& reply, Action during = {});
    // The file dialog for saving: the file chosen, or the empty text for Cancel, and the filter
    // chosen with it (empty: the one the dialog starts with). A reply without an ending is
    // given the filter's, as the dialog does. choices are those the box must offer, by their
    // texts in order, each left as checked says.
    ScriptedUi& expectSaveFile(const QString& title, const QString& reply,
                               const QString& filter = {}, const QList<SaveChoice>& choices = {},
                               Action during = {});

    // The file dialog for opening: the file chosen, or the empty text for Cancel.
    ScriptedUi& expectOpenFile(const QString& title, const QString& reply, Action during = {});

    Answer messageBox(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                      const QString& title) override;
    // Answered as messageBox, the answer Enter would give recorded in enterAnswers.
    Answer messageBoxWithDefault(QWidget* owner, const QString& prompt, Buttons buttons, Icon icon,
                                 const QString& title, Answer enterAnswer) override;
    QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                         const QString& filters, QString* selectedFilter = nullptr,
                         QList<SaveChoice>* choices = nullptr) override;
    // Qt's own box is not shown: only where it was asked for is kept.
    void aboutQt(QWidget* owner) override { aboutQtOwners << owner; }
    QList<QPointer<QWidget>> aboutQtOwners;
    QString openFileName(QWidget* owner, const QString& title, const QString& filters) override;

    // Every expected box came, in order, as scripted, and no other.
    bool done() const { return failures.isEmpty() && script.isEmpty(); }
    QString report() const;
    int shownCount() const { return shown; }
    // The window each box came up over, in order.
    QList<QPointer<QWidget>> owners;
    // The text of each message box, in order, whether it was expected or not.
    QStringList messageTexts;
    // The answer Enter gives on each message box, in order: Yes where a box has it, unless the
    // caller named another.
    QList<Answer> enterAnswers;
    // What each file dialog offered: the suggested file and the filters.
    QStringList suggestedFiles;
    QStringList fileFilters;
    // The choices each file dialog offered, as they stood when it came up.
    QList<QList<SaveChoice>> offeredChoices;
    void clear();

private:
    struct Box
    {
        bool input = false;
        bool file = false;
        bool open = false; // a file dialog for opening
        QString title;
        QString text;
        QRegularExpression pattern;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::Information;
        Answer answer = Answer::Ok;
        QString defaultText;
        QString reply;
        QString filter;
        QList<SaveChoice> choices;
        Action during;
    };
    static QString describe(const Box& box);

    QList<Box> script;
    QStringList failures;
    int shown = 0;
};

#define VERIFY_SCRIPT(ui) QVERIFY2((ui).done(), qPrintable((ui).report()))
