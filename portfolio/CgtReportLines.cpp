// Filtering and assembly of the capital gains computation lines.
#include "portfolio/CgtReportLines.h"

#include "core/DateText.h"
#include "portfolio/CgtTables.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace qv {

void CgtReportLines::AddTitle(std::string text)
{
    // Titles have sequence, date and share 0, so Assemble sorts them first and prints them without
    // a date column.
    lines_.push_back({0, 0, 0, std::move(text)});
}

bool CgtReportLines::Keeps(PackedDate date, uint16_t share) const
{
    // A line is kept whenever every year is asked for or its share equals shareId. Otherwise it is
    // kept only when dated from April 1990 and in the tax year asked for; a taxYear of -1 keeps
    // none this way.
    if (filter_.allYears || int(share) == filter_.shareId)
        return true;
    return date >= CgtDate::Apr1990 && filter_.taxYear >= 0 && CgtTaxYearIndex(date) == filter_.taxYear;
}

void CgtReportLines::Add(PackedDate date, uint16_t share, uint32_t sequence, std::string text)
{
    if (!Keeps(date, share))
        return;
    lines_.push_back({sequence, date, share, std::move(text)});
    shown_ = true;
}

void CgtReportLines::AddHeading(PackedDate date, uint16_t share, std::string name)
{
    // The name is stored even when the heading is filtered out, so Assemble can still head the
    // share's kept lines. emplace never overwrites, so a share keeps the first name it was given.
    names_.emplace(share, name);
    if (!Keeps(date, share))
        return;
    lines_.push_back({0, date, share, std::move(name), true});
    shown_ = true;
}

bool CgtReportLines::IndentsIdentifications() const
{
    return filter_.allYears || filter_.taxYear > 0;
}

std::string CgtReportLines::Assemble() const
{
    // A stable sort gives the order of repeatedly taking the lowest (date, share, sequence).
    std::vector<size_t> order(lines_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const CgtLine& x = lines_[a];
        const CgtLine& y = lines_[b];
        return std::tie(x.date, x.share, x.sequence) < std::tie(y.date, y.share, y.sequence);
    });
    std::string out;
    bool first = true;
    PackedDate previous = 0;
    int lastShare = -1;
    auto put = [&](PackedDate date, const std::string& text, bool indent) {
        // A date label is written only when the date changes. A blank line separates date blocks,
        // except after the title block, whose date is 0.
        if (first || date != previous) {
            if (!first && previous != 0)
                out += '\n';
            // Valuation lines show "Balance" in place of a date.
            if (date == CgtDate::Valuation)
                out += "Balance";
            else if (date != 0)
                out += FormatDate(date);
        }
        first = false;
        previous = date;
        if (date != 0)
            out += '\t';
        if (indent)
            out += "  ";
        out += text;
        out += '\n';
    };
    for (size_t i : order) {
        const CgtLine& line = lines_[i];
        // Valuation lines are left out of the all-years history.
        if (line.date == CgtDate::Valuation && filter_.allYears)
            continue;
        // The lines are in date order across shares: a name is repeated wherever its share comes
        // back after another's lines, or a line would read as the other share's.
        if (line.date != 0 && int(line.share) != lastShare) {
            lastShare = line.share;
            auto name = names_.find(line.share);
            // A kept heading already carries the name, so the name is put in only before ordinary
            // lines.
            if (!line.heading && name != names_.end())
                put(line.date, name->second, false);
        } else if (line.heading) {
            continue;
        }
        // Lines with a sequence number are indented only when IndentsIdentifications holds, that
        // is for all years or a tax year index above 0.
        put(line.date, line.text, line.sequence != 0 && IndentsIdentifications());
    }
    // Trailing newlines are trimmed, so the report ends on its last line of text.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace qv
