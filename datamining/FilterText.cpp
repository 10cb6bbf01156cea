// The ".flt" filter file: writer, reader and token scanning.
#include "datamining/FilterText.h"

#include "core/StringPrintf.h"
#include "datamining/CriterionKinds.h"
#include "datamining/CriterionValue.h"
#include "datamining/FilterValues.h"
#include "platform/FileOps.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

namespace qv {
namespace {

// ReadHeading checks the first three words, skips the blank and the "(" after "file", and reads
// 360 as the version. The number must stay equal to kFilterTextVersion.
constexpr const char* kHeading =
    "Quorvantis filter file (360) - ASCII datamining filter\n\nWarning: This is a formatted file and should only "
    "be modified with care.";

// Files older than version 360 number the kinds differently.
constexpr std::array<uint8_t, kCriterionKindCount> kOldKinds = {0, 11, 13, 3, 4, 5, 6, 7, 8, 9, 10, 1, 12, 2, 14};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The written copy of a name or note: a comma, semicolon or line end in it would end a field or a
// line of the file.
std::string FileField(const std::string& text)
{
    std::string field = text;
    for (char& c : field)
        if (c == ',' || c == ';' || IsLineEnd(c))
            c = ' ';
    return field;
}

// An axis that names a position past the filter's criteria is written as 0, which is the same
// value Run gives such an axis on reading.
uint32_t AxisPosition(const DMFilter& filter, int axis)
{
    const uint32_t position = filter.axes[size_t(axis)];
    return position <= filter.criteria.size() ? position : 0;
}

std::string FilterBlock(const DMFilter& filter)
{
    // The fields are written in the order ReadFilterLine reads them back: name, three axes, source
    // kind, note.
    std::string block = StringPrintf("\n\nFILTER %s,%u,%u,%u,%d,%s;\n", FileField(filter.name).c_str(),
                                     AxisPosition(filter, 0), AxisPosition(filter, 1), AxisPosition(filter, 2),
                                     int(filter.sourceKind), FileField(filter.note).c_str());
    // The fields follow ReadCriterionLine's order. The dates and the setting are written as signed
    // numbers and cast back to unsigned on reading, so their bits return unchanged.
    for (const DMCriterion& c : filter.criteria)
        block += StringPrintf("CRITERIA %d,%d,%d,%d,%d,%f,%f,%d,%d,%d;\n", c.kind, c.parameter, c.mode,
                              int32_t(c.setting), int(c.secondSetting), double(c.lower), double(c.upper),
                              int32_t(c.firstDate), int32_t(c.secondDate), c.inverted);
    return block;
}

// Characters up to (not including) the stopping character, at most `maxLength` kept; the position
// ends on the stopping character or the end of the text.
std::string TakeUntil(TextPosition& pos, char stop, size_t maxLength)
{
    // Characters past `maxLength` are still passed over, only not kept, so the position always
    // reaches the stopping character.
    std::string text;
    for (; *pos.at && *pos.at != stop; ++pos.at)
        if (text.size() < maxLength)
            text += *pos.at;
    return text;
}

void SkipWhile(TextPosition& pos, const char* set)
{
    while (*pos.at && std::strchr(set, *pos.at))
        ++pos.at;
}

// The parameter must fit in a byte. For the advanced kind, the low 5 bits pick the stored item and
// the higher bits pick one of 5 variants, whose name must not be empty. For example, 70 gives item
// 6 and variant 2.
bool ValidParameter(uint8_t kind, int32_t parameter)
{
    const CriterionKind* k = CriterionKindOf(kind);
    if (!k || parameter < 0 || parameter > 255)
        return false;
    if (kind != kAdvancedResultKind)
        return parameter < k->parameterCount;
    const int stored = parameter & 0x1F;
    const int item = ShownAdvancedItem(stored);
    if (stored == 13 || item >= kAdvancedItemCount)
        return false;
    const size_t variant = size_t(parameter >> 5);
    if (variant >= 5)
        return false;
    const char* name = AdvancedResultItems()[size_t(item)].variants[variant];
    return name && *name;
}

// Suffixes start at 0: when "Trend" is taken, it tries "Trend 0", then "Trend 1", and so on. The
// loop ends only at a free name.
std::string FreeName(const std::string& name, const std::function<bool(std::string_view)>& taken)
{
    if (!taken(name))
        return name;
    for (int counter = 0;; ++counter) {
        std::string candidate = StringPrintf("%s %d", name.c_str(), counter);
        if (!taken(candidate))
            return candidate;
    }
}

// Reads into the caller's vector and calls the caller's callback by reference, so both must
// outlive the reader. The position is its own copy.
struct FilterReader {
    TextPosition pos;
    int version = 0;
    const std::function<bool(std::string_view)>& nameTaken;
    std::vector<std::unique_ptr<DMFilter>>& filters;

    // Names read earlier from the same text count as taken too, so two filters with one name in a
    // file get distinct names.
    bool Taken(std::string_view name) const
    {
        if (nameTaken && nameTaken(name))
            return true;
        return std::any_of(filters.begin(), filters.end(), [&](const auto& f) { return f->name == name; });
    }

    // The text after a "FILTER" token: false when no semicolon ends the line.
    bool ReadFilterLine()
    {
        SkipWhile(pos, " ");
        // Only a comma ends the name. ReadIntToken then passes the comma before each number
        // itself.
        std::string name = TakeUntil(pos, ',', kFilterTextMaxName);
        std::array<int32_t, 3> axes{};
        for (int32_t& axis : axes)
            axis = ReadIntToken(pos);
        const int32_t source = ReadIntToken(pos);
        SkipWhile(pos, " ,");
        std::string note = TakeUntil(pos, ';', kFilterTextMaxName);
        // A line without its semicolon makes no filter. Run then searches for the next "FILTER"
        // token.
        if (*pos.at != ';')
            return false;
        SkipWhile(pos, ";");
        auto filter = std::make_unique<DMFilter>();
        filter->name = FreeName(name, [this](std::string_view n) { return Taken(n); });
        filter->sourceKind = uint16_t(source);
        filter->note = std::move(note);
        for (size_t a = 0; a < 3; ++a)
            filter->axes[a] = axes[a] > 0 ? uint32_t(axes[a]) : 0;
        filters.push_back(std::move(filter));
        return true;
    }

    void ReadCriterionLine(DMFilter& filter)
    {
        std::array<int32_t, 5> head{};
        for (int32_t& n : head)
            n = ReadIntToken(pos);
        float lower = ReadFloatToken(pos);
        float upper = ReadFloatToken(pos);
        const int32_t firstDate = ReadIntToken(pos);
        const int32_t secondDate = ReadIntToken(pos);
        const int32_t inverted = ReadIntToken(pos);
        // A criterion line that is cut short, or has a kind or parameter outside the table, is
        // dropped without a trace. ReadCriteria then goes on scanning from wherever the reading
        // stopped.
        if (*pos.at != ';')
            return;
        SkipWhile(pos, ";");
        int32_t kind = head[0];
        // Files of an older version have their kinds renumbered through the table, but only kinds
        // inside its range; any other kind is rejected just below.
        if (version < kFilterTextVersion && kind >= 0 && kind < kCriterionKindCount)
            kind = kOldKinds[size_t(kind)];
        if (kind < 0 || kind >= kCriterionKindCount || !ValidParameter(uint8_t(kind), head[1]))
            return;
        DMCriterion c;
        c.kind = uint8_t(kind);
        c.parameter = uint8_t(head[1]);
        c.mode = uint8_t(head[2]);
        c.setting = uint32_t(head[3]);
        c.secondSetting = uint16_t(head[4]);
        c.firstDate = uint32_t(firstDate);
        c.secondDate = uint32_t(secondDate);
        c.dataMin = kNoUpperLimit; // empty until the statistics run
        c.dataMax = kNoLowerLimit;
        // The limits are kept in order, so a file giving 5 and 2 yields lower 2 and upper 5.
        if (lower > upper)
            std::swap(lower, upper);
        c.lower = lower;
        c.upper = upper;
        // Any value other than 1 counts as not inverted.
        c.inverted = inverted == 1 ? 1 : 0;
        filter.criteria.push_back(c);
    }

    // The criteria of the last filter made, up to the next "FILTER" token (true) or the end.
    bool ReadCriteria()
    {
        std::string token;
        for (;;) {
            if (!*pos.at)
                return false;
            // ReadCriteria is called only after ReadFilterLine has pushed a filter, so
            // filters.back() exists. Unknown tokens are ignored. When a token ends at a line end,
            // a semicolon or the end of the text, the rest of the line is skipped.
            const bool more = ReadToken(pos, token, kFilterTextMaxName);
            if (token == "FILTER")
                return true;
            if (token == "CRITERIA") {
                ReadCriterionLine(*filters.back());
                continue;
            }
            if (!more && !SkipToNextLine(pos))
                return false;
        }
    }

    bool FindFilter()
    {
        std::string token;
        for (;;) {
            // Searching starts on the next line, so the heading line and the rest of a rejected
            // FILTER line are never searched again. The token may stand anywhere on a line.
            if (!SkipToNextLine(pos))
                return false;
            for (;;) {
                const bool more = ReadToken(pos, token, kFilterTextMaxName);
                if (token == "FILTER")
                    return true;
                if (!more)
                    break;
            }
        }
    }

    void Run()
    {
        // After each filter line, its criteria are read until the next "FILTER" token. A bad
        // filter line sends the search to the following line.
        bool atFilter = FindFilter();
        while (atFilter) {
            if (!ReadFilterLine()) {
                atFilter = FindFilter();
                continue;
            }
            atFilter = ReadCriteria();
        }
        // Criteria lines may be dropped, so an axis can end up pointing past the criteria; such
        // axes are reset to 0.
        for (auto& f : filters)
            for (uint32_t& axis : f->axes)
                if (axis > f->criteria.size())
                    axis = 0;
    }
};

bool ReadHeading(TextPosition& pos, int& version)
{
    std::string token;
    for (const char* expected : {"Quorvantis", "filter", "file"}) {
        ReadToken(pos, token, kFilterTextMaxName + 1);
        if (token != expected)
            return false;
    }
    for (int i = 0; i < 2 && *pos.at; ++i)
        ++pos.at;
    // A missing or non-numeric version reads as 0. Together with negative versions, this is
    // accepted and read as an older version, with its kinds renumbered. Only versions newer than
    // 360 are refused.
    version = int(std::clamp(std::strtol(pos.at, nullptr, 10), -1L, 100000L));
    return version <= kFilterTextVersion;
}

} // namespace

bool SkipToNextLine(TextPosition& pos)
{
    while (*pos.at && !IsLineEnd(*pos.at))
        ++pos.at;
    while (IsLineEnd(*pos.at))
        ++pos.at;
    return *pos.at != '\0';
}

bool ReadToken(TextPosition& pos, std::string& token, size_t maxLength)
{
    token.clear();
    SkipWhile(pos, " ,\r\n");
    // A token cut at `maxLength` stops on an ordinary character, so the call returns true and the
    // rest is read as the next token.
    while (token.size() < maxLength && *pos.at && !std::strchr(" ,;\r\n", *pos.at))
        token += *pos.at++;
    const char stop = *pos.at;
    return stop != '\0' && stop != ';' && !IsLineEnd(stop);
}

int32_t ReadIntToken(TextPosition& pos)
{
    std::string token;
    ReadToken(pos, token, kFilterTextMaxNumber);
    const long long n = std::strtoll(token.c_str(), nullptr, 10);
    // An empty token gives 0. The value is clamped before the cast, so large numbers saturate
    // instead of wrapping.
    return int32_t(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

float ReadFloatToken(TextPosition& pos)
{
    std::string token;
    ReadToken(pos, token, kFilterTextMaxNumber);
    const double d = std::strtod(token.c_str(), nullptr);
    // NaN reads as 0, and infinities or values beyond float's range become ±FLT_MAX.
    if (std::isnan(d))
        return 0;
    return float(std::clamp(d, double(-FLT_MAX), double(FLT_MAX)));
}

bool ExportFilterText(const std::filesystem::path& path, const DMFilter* filter)
{
    if (!filter || filter->readOnly())
        return false;
    std::error_code error;
    // Existence is checked before the file is opened, since opening may create it. An error while
    // checking counts as not existing, so the heading is written.
    const bool exists = std::filesystem::exists(path, error);
    std::FILE* file = OpenRegularFileForWriting(path, true);
    if (!file)
        return false;
    std::string text = exists ? std::string() : std::string(kHeading);
    text += FilterBlock(*filter);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The result of closing is checked too, so a failed flush of buffered text also reports
    // failure.
    return std::fclose(file) == 0 && written;
}

FilterTextContents ParseFilterText(std::string_view text, const std::function<bool(std::string_view)>& nameTaken)
{
    FilterTextContents contents;
    const std::string block(text); // read up to its first NUL
    // Every scanning function relies on the zero ending that the std::string copy supplies.
    TextPosition pos{block.c_str()};
    if (!ReadHeading(pos, contents.version))
        return contents;
    contents.valid = true;
    FilterReader reader{pos, contents.version, nameTaken, contents.filters};
    reader.Run();
    return contents;
}

namespace {
// What a criterion's statistics depend on.
using CriterionIdentity = std::tuple<uint8_t, uint8_t, uint32_t, uint16_t, uint32_t, uint32_t>;
} // namespace

int ImportFilterText(const std::filesystem::path& path)
{
    FileRead read = ReadRegularFile(path, kFilterTextFileLimit);
    if (read.error == FileReadError::TooLarge)
        return kFilterTextTooLarge;
    if (read.error != FileReadError::None)
        return 0;
    const std::string text(read.bytes.begin(), read.bytes.end());
    // The raw bytes are released once copied into the text.
    read.bytes = {};
    FilterTextContents contents =
        ParseFilterText(text, [](std::string_view name) { return FindFilterPosition(name) > 0; });
    if (!contents.valid || contents.filters.empty())
        return 0;
    EnsureFilterCandidates();
    // No candidate rows are passed as a null pointer to CriterionStatistics.
    const RecordCursor* rows = FilterCandidates().rows.empty() ? nullptr : FilterCandidates().rows.data();
    // Counted before the loop, because each filter is moved into the filter list inside it.
    const int made = int(contents.filters.size());
    // Files repeat criteria from filter to filter: each distinct one is measured over the candidates once.
    std::map<CriterionIdentity, DMCriterion> measured;
    for (auto& filter : contents.filters) {
        for (DMCriterion& c : filter->criteria) {
            // The file's limits are put back after either branch. This way, the range kept is
            // always the file's own, whatever the statistics or the copied criterion hold.
            const float lower = c.lower, upper = c.upper;
            const CriterionIdentity identity{c.kind, c.parameter, c.setting, c.secondSetting, c.firstDate, c.secondDate};
            if (auto found = measured.find(identity); found != measured.end()) {
                c.dataMin = found->second.dataMin;
                c.dataMax = found->second.dataMax;
                c.average = found->second.average;
                c.noData = found->second.noData;
                // A criterion whose shared statistics found no data gets mode 0.
                c.mode = c.noData ? 0 : c.mode;
            } else {
                CriterionStatistics(rows, nullptr, c);
                // The map keeps the whole first criterion with this identity, but later matches
                // take only its statistics fields from it.
                measured.emplace(identity, c);
            }
            c.lower = lower;
            c.upper = upper;
        }
        InsertFilter(std::move(filter));
    }
    return made;
}

} // namespace qv
