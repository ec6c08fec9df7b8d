// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

// Stops the run with the broken rule and the input's texts, so that libFuzzer keeps the input.
[[noreturn]] void broken(const char* rule, const QString& a = {}, const QString& b = {});

inline void require(bool holds, const char* rule, const QString& a = {}, const QString& b = {})
{
    if (!holds)
        broken(rule, a, b);
}

// A text from the fuzzer's bytes: either bytes of the knowledge file's character set, or raw
// UTF-16 units (surrogates and all), as a text box may hand them over.
QString consumeText(FuzzedDataProvider& data, std::size_t maxBytes = 200);
