// Runs of values cut to six decimals and to whole numbers, at both vector widths, against the one-value
// forms bit for bit.
#include "chartmodel/TruncatedValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

using namespace qv;

// Every value where a vector form could part from the one-value one: zeros of both signs, small
// negatives that truncate to zero, the edges of 32-bit whole numbers, 2^52 and beyond, values whose
// product overflows, infinities and NaN; each run at every start and length, so that every value passes
// through the vector steps and the tails alike.
TEST(TruncatedValues, RunsGiveTheOneValueBitsAtBothWidths)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {
        0.0, -0.0, -1e-7, -0.3, -0.5, -0.7, -0.9999999, 0.4999999, 0.5, 1.5, -1.5, 123.4567891, -98.7654321,
        2147.483647, -2147.483648, 2147.4836485, 2147483647.4, 2147483647.6, -2147483648.4, -2147483648.6,
        4294967296.5, 4503599627370495.5, 4503599627370496.0, -4503599627370497.0, 9007199254740993.0,
        1e300, -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 5e-324, -5e-324, 0.000000999, -0.0000015};
    for (VectorWidth width : {VectorWidth::Widest, VectorWidth::Narrow}) {
        for (size_t start = 0; start < values.size(); ++start) {
            for (size_t count = 0; start + count <= values.size(); ++count) {
                std::vector<float> six(count), whole(count);
                SixDecimalsOf(values.data() + start, count, six.data(), width);
                WholeNumbersOf(values.data() + start, count, whole.data(), width);
                for (size_t i = 0; i < count; ++i) {
                    const double v = values[start + i];
                    ASSERT_EQ(std::bit_cast<uint32_t>(six[i]), std::bit_cast<uint32_t>(SixDecimals(v)))
                        << "six decimals of " << v << " at width " << int(width);
                    ASSERT_EQ(std::bit_cast<uint32_t>(whole[i]), std::bit_cast<uint32_t>(WholeNumber(v)))
                        << "whole number of " << v << " at width " << int(width);
                }
            }
        }
    }
}
