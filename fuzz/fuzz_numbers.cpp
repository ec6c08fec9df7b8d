// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Any text after a link's star, or as the stored start count: a defined number, positions within
// the tables, and the lenient reading's own rules.
#include "FuzzSupport.h"

#include "editor/Browser.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "kb/StartupCounter.h"

#include <cmath>
#include <cstdint>

namespace {

// Feeds one text through the lenient number reader and what is built on it: link targets, the
// position typed into the editor and the start count. The number read first is the yardstick, and
// the later results are compared with it or with its rounding to 16 bits. Where the sign bit is
// compared too, 0.0 and -0.0 count as different.
bool same(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

QString withoutBlanks(QString text)
{
    text.remove(u' ');
    text.remove(u'\t');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const QString text = consumeText(provider);
    // Drawn after the text; when no bytes are left it is 1, the low end of the range.
    const auto positionCount = provider.ConsumeIntegralInRange<qint16>(1, Module1::MaxPositions);

    const LenientNumber number = readLenientNumber(text);
    require(!std::isnan(number.value), "a number read as NaN", text);
    require(number.hasDigits || same(number.value, 0.0), "no digit but not 0", text);
    // Blanks are skipped wherever they stand, so "1 2" has to read the same as "12".
    require(same(readLenientNumber(withoutBlanks(text)).value, number.value),
            "blanks changed the number", text);
    require(same(readLenientNumber(QString(text + u'x')).value, number.value),
            "a character after the number changed it", text);
    // An infinite value has no round trip to check. Plain == is used here, so -0.0 may come back
    // as 0.0.
    if (std::isfinite(number.value)) {
        const QString shown = formatNumber(number.value);
        require(readLenientNumber(shown).value == number.value, "the shown number reads back other",
                text, shown);
    }

    const QString link = u'*' + text;
    require(IsLink(link), "a star does not make a link", link);
    require(same(linkNumber(link), number.value), "the link's number is not the text's", link);

    const qint16 target = LinkTarget(link);
    const auto rounded = roundToInt16(number.value);
    // A number that does not fit in 16 bits becomes target 0.
    require(target == rounded.value_or(0), "LinkTarget is not the rounded number", link);
    if (rounded) {
        const double off = std::fabs(double(*rounded) - number.value);
        // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, each off by exactly 0.5.
        require(off < 0.5 || (off == 0.5 && *rounded % 2 == 0), "not rounded half to even", link);
    } else {
        require(!std::isfinite(number.value) || std::fabs(number.value) > 32767.0,
                "a 16-bit number was refused", link);
    }
    require(LinkTarget(MakeLink(target)) == target, "MakeLink does not read back", link);

    const qint16 position = linkedPosition(link);
    require(position >= 0 && position <= Module1::MaxPositions, "LinkedPosition outside 0 to 1000",
            link);
    // Anything outside the tables becomes 0: "*7" gives 7, but "*1001" and "*-3" give 0.
    require(position == (target >= 0 && target <= Module1::MaxPositions ? target : 0),
            "LinkedPosition is not the target inside the tables", link);

    // A position number typed into the editor: taken only whole, within the file.
    const std::optional<double> typed = Browser::readPositionNumber(text);
    require(!typed || same(*typed, number.value), "a typed position reads as another number", text);
    const Browser::PositionReply go = Browser::readPositionReply(text, positionCount);
    require((go.outcome == Browser::PositionReply::Unchanged) == text.isEmpty(),
            "only an empty reply changes nothing", text);
    if (go.outcome == Browser::PositionReply::Go) {
        // The range is tested on the number before rounding. With 10 positions, 10.4 would round
        // to 10 but has to be refused.
        require(typed && *typed >= 1.0 && *typed <= positionCount, "went to a number out of range",
                text);
        require(go.position >= 1 && go.position <= positionCount &&
                    go.position == roundToInt16(*typed).value_or(0),
                "went to another position than the one typed", text);
    } else if (go.outcome == Browser::PositionReply::OutOfRange) {
        require(!typed || !(*typed >= 1.0 && *typed <= positionCount),
                "a position within the file was refused", text);
    }

    const qint16 count = StartupCounter::countThisStart(text);
    const double sum = number.value + 1.0;
    // A sum that does not fit is held at the nearer end: a stored 40000 makes 40001, which gives
    // 32767.
    require(count == roundToInt16(sum).value_or(sum < 0 ? -32768 : 32767),
            "the start count is not the stored one plus one, held in 16 bits", text);
    const qint16 kept = StartupCounter::wrap(count);
    require(kept <= 30000, "the start count passed 30000", text);
    if (kept < 32767) {
        require(StartupCounter::countThisStart(StartupCounter::toText(kept)) == kept + 1,
                "the stored count does not read back", text);
    }
    return 0;
}
