// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable, or removes it when value is null, for as long as the object
// lives.
class EnvironmentChange
{
public:
    EnvironmentChange(const char* name, const QByteArray* value)
        : name(name)
        , previous(qgetenv(name))
        , wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentChange()
    {
        if (wasSet)
            qputenv(name, previous);
        else
            qunsetenv(name);
    }
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

private:
    const char* name;
    QByteArray previous;
    bool wasSet;
};
