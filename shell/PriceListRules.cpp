// The price list's rules.
#include "shell/PriceListRules.h"

#include "core/StringPrintf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qv {

// Rows count from the top; when oldestFirst is false the newest element shows first, so with count
// 5, row 1 maps to element 3. Any row outside the list gives -1.
int PriceRowElement(int row, int count, bool oldestFirst)
{
    if (row < 0 || row >= count)
        return -1;
    return oldestFirst ? row : count - 1 - row;
}

PriceCommit ReadPriceInput(std::string_view text)
{
    // strtod needs a terminated string, which a string_view does not promise, so the text is
    // copied first.
    std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    PriceCommit commit;
    // A figure followed by anything but spaces ("4m0") is no price: it is refused, never read as 4.
    if (end != copy.c_str() && end[std::strspn(end, " ")] != 0) {
        commit.badInput = true;
        return commit;
    }
    // Only a figure above zero and within kLargestPrice is a price. Anything else is read by its
    // first letter, either case: "M" or empty text is a missing mark, "H" or "C" a holiday mark.
    // Anything else, such as "0" or "-5", is refused.
    if (value > 0 && value <= kLargestPrice) {
        commit.value = float(value);
    } else {
        char first = copy.empty() ? 0 : copy.front();
        if (first >= 'a' && first <= 'z')
            first = char(first - 32);
        if (first == 'M' || first == 0) {
            commit.value = kMissingPrice;
        } else if (first == 'H' || first == 'C') {
            commit.value = kHolidayPrice;
        } else {
            commit.badInput = true;
            return commit;
        }
    }
    // Empty text gives the missing mark but is never stored.
    commit.store = !copy.empty() && commit.value != 0;
    return commit;
}

// Any value not above zero, as the marks may be, shows as empty text.
std::string PriceEditText(float value) { return value > 0 ? StringPrintf("%.2f", double(value)) : std::string(); }

float PriceMarkForKey(char key)
{
    switch (key) {
    case 'M':
    case 'm':
    case kBackspaceKey: return kMissingPrice;
    case 'H':
    case 'h':
    case 'C':
    case 'c': return kHolidayPrice;
    // Zero tells the caller the key sets no mark.
    default: return 0;
    }
}

PriceMove PlanPriceMove(int row, bool forward, int count)
{
    PriceMove move;
    // Stepping past either end leaves the default move, with inside false.
    int target = forward ? row + 1 : row - 1;
    if (target < 0 || target >= count)
        return move;
    move.inside = true;
    move.target = target;
    // The clamp's upper bound is at least 0 because target already lies inside the list. Moving
    // forward from row 5 scrolls the top to 4; moving back from row 5 scrolls it to 2.
    move.top = std::clamp(forward ? row - 1 : row - 3, 0, count - 1);
    return move;
}

PriceListFlags& PriceListDisplay()
{
    // One object for the whole program, made on first use.
    static PriceListFlags flags;
    return flags;
}

} // namespace qv
