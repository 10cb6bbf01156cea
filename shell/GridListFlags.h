// The grid lists' program-wide display flags, kept in the option block: the row lines, and the
// price-list flags 1-5 the grid list's commands toggle (flag n is bit n of its byte).
#pragma once

namespace qv {

bool GridListLines();
void SetGridListLines(bool on);
bool PriceListFlag(int n);
void SetPriceListFlag(int n, bool on);

} // namespace qv
