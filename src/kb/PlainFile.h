// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A plain file (a link to one included) opened for reading, or why not. A named pipe would
// block the open until some writer came, and a device could be read for ever, so nothing else
// is opened; and as a pipe could take the file's place between the look and the open, the open
// does not wait either. Used for the knowledge file and the settings file alike.
struct PlainFile
{
    int fd = -1; // the caller closes it
    bool missing = false;
    int error = 0;   // when it is there but cannot be opened
    QString kind;    // what it is when it is not a plain file
    qint64 size = 0; // when it is open

    bool isOpen() const { return fd >= 0; }
};

PlainFile openPlainFile(const QString& fileName);
