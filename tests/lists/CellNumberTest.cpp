// The cell number and money format: pence or pounds, symbols, fractions, decimals, significant
// figures, scaling, clamping, grouping, zero styles and export mode. Texts are Windows-1252.
#include "lists/CellNumber.h"

#include "core/FormatNumber.h"

#include <gtest/gtest.h>

#include <string>

using namespace qv;
using namespace qv::CellFormatBits;

namespace {

// One row of a table-driven check, turned into a CellNumberFormat by each loop below. The defaults
// (code 17, unit 0, not exact) let most rows give only the first six fields.
struct Case {
    const char* what;
    float value;
    bool money;
    uint8_t formatA, formatB;
    const char* expected;
    // Most rows keep 17. A row sets another code only to show behaviour tied to that field: 70
    // always shows pounds, and 12 keeps significant figures on money.
    uint8_t code = 17;
    // The first loop passes this through only for money rows and gives every other row unit 2. The
    // export loop passes it as it stands.
    int unit = 0;
    // When true, the figure is shown as stored rather than rounded to fraction glyphs. For
    // example, 165.98 stays "165.98p" where a plain pence column would round it.
    bool exact = false;
    // The least number of decimals an exact figure shows; finer figures keep their own. 1.8 with 2
    // gives "1.80", while 1.875 with 1 still gives "1.875".
    int exactDecimals = 0;
};

// Writes into a 64-byte buffer and checks that the returned count equals the text's length, so the
// return value is the characters written without the terminator.
std::string Format(float value, const CellNumberFormat& f)
{
    char out[64];
    size_t n = FormatCellNumber(out, sizeof out, value, f);
    EXPECT_EQ(n, std::string(out).size());
    return out;
}

class CellNumber : public ::testing::Test {
protected:
    // Resets the shared cell settings so that exportMode and exportKeepsPence, which the export
    // test sets, do not carry into later tests.
    void TearDown() override { CurrentCellSettings() = {}; }
};

TEST_F(CellNumber, MoneyAndNumbersAsTheListShowsThem)
{
    // Worked example: 123.4 is in pence, at or above the 99.5 threshold, so it is shown in pounds
    // with formatB's 2 decimals, 1.234 giving "1.23". At 99.4 it stays "99p".
    const Case cases[] = {
        {"pence in a pounds column", 12.34f, true, MoneyPounds, 2, "\xA3" "0.12"},
        {"99.5 pence and more are pounds", 123.4f, true, 0, 2, "\xA3" "1.23"},
        {"the threshold itself", 99.5f, true, 0, 2, "\xA3" "1.00"},
        {"below it pence, own decimals", 99.4f, true, 0, 0, "99p"},
        {"negative in pence", -1234.4f, true, MoneyPence, 0, "-1,234p"},
        {"plus sign", 1234.4f, true, MoneyPence, Plus, "+1,234p"},
        {"a fall under a penny keeps its decimals and sign", -0.2f, true, MoneyPence, 0, "-0.2p"},
        {"a rise under a penny with its plus", 0.25f, true, MoneyPence, Plus | Fractions, "+\xBCp"},
        {"a fall under a penny as a fraction", -0.5f, true, MoneyPence, Fractions, "-\xBDp"},
        {"minus before the symbol", -123.4f, true, 0, 2, "-\xA3" "1.23"},
        {"field 70 is always pounds", 50, true, 0, 2, "\xA3" "0.50", 70},
        {"dollars", 250, true, 0, 2, "$2.50", 17, 3},
        {"cents", 25, true, 0, 0, "25c", 17, 3},
        {"unit 2 has no symbols", 250, true, 0, 2, "250.00", 17, 2},
        {"scaling", 1234567, false, 0, Scale | 1, "1.2m"},
        {"scaling a negative", -2500000, false, 0, Scale | 2, "-2.50m"},
        {"scaling in pounds", 250000000, true, MoneyPounds, Scale | 1, "\xA3" "2.5m"},
        {"half a penny", 2.5f, true, MoneyPence, Fractions, "2\xBDp"},
        {"a quarter without its zero", 0.25f, true, MoneyPence, Fractions, "\xBCp"},
        {"three quarters", 10.8f, true, MoneyPence, Fractions, "10\xBEp"},
        {"a fraction of .875 or more rounds up", 10.9f, true, MoneyPence, Fractions, "11p"},
        {"a fraction under .125 rounds down", 10.1f, true, MoneyPence, Fractions, "10p"},
        {"a fraction of .875 or more in pounds", 16598.9f, true, 0, Fractions, "\xA3" "165.99"},
        {"an imported price is shown exactly", 165.98f, true, MoneyPence, Fractions, "165.98p", 17, 0, true},
        {"an imported change keeps its decimals", 0.59f, true, MoneyPence, Plus | Fractions, "+0.59p", 17, 0, true},
        {"an imported price in quarters", 100.25f, true, MoneyPence, Fractions, "100.25p", 17, 0, true},
        // An imported item's scale gives its decimals, so a column reads "1.80" above "1.87".
        {"an imported price keeps its scale's decimals", 1.8f, true, MoneyPence, Fractions, "1.80", 17, 7, true, 2},
        {"an imported price finer than its scale", 1.875f, true, MoneyPence, Fractions, "1.875", 17, 7, true, 1},
        {"an imported price shown in pounds", 10200, true, 0, Fractions, "102.00", 17, 7, true, 0},
        {"a negative keeps its fraction", -2.25f, true, MoneyPence, Fractions | 1, "-2\xBCp"},
        {"grouping", 1234567.25f, false, 0, 2, "1,234,567.25"},
        {"grouping with a plus", 1234, false, 0, Plus, "+1,234"},
        {"no value", kCellNoValue, false, 0, 2, ""},
        {"zero empty", 0, false, 0, 2, ""},
        {"zero shown", 0, false, 1, 2, "0.00"},
        {"zero dash", 0, false, 2, 2, "-"},
        {"zero money shown", 0, true, 1, 0, "0p"},
        {"clamped", 2e10f, false, 0, 0, "10,000,000,000"},
        {"clamped below", -2e10f, false, 0, 0, "-10,000,000,000"},
        {"significant figures", 123456, false, 0, Significant | 2, "120,000"},
        {"significant figures round up", 125600, false, 0, Significant | 3, "126,000"},
        {"a carry through nines", 9996, false, 0, Significant | 3, "10,000"},
        {"small significant figures", 0.012345f, false, 0, Significant | 3, "0.0123"},
        {"significant money keeps its decimals", 123456, true, MoneyPounds, Significant | 2, "\xA3" "1,234.56"},
        {"significant money on field 12", 123456, true, MoneyPounds, Significant | 2, "\xA3" "1,200", 12},
        {"automatic decimals", 0.1234f, false, AutoDecimals, 0, "0.1234"},
        {"automatic decimals for large values", 1234.5678f, false, AutoDecimals, 0, "1,234.568"},
        {"automatic decimals over a run of nines", 1.99999f, false, AutoDecimals, 0, "2"},
        {"automatic decimals leave no trailing zero", 1.35f, false, AutoDecimals, 0, "1.35"},
        {"automatic decimals of an index level", 5721.73f, false, AutoDecimals, 0, "5,721.73"},
        {"automatic decimals of a price near 100", 103.13f, false, AutoDecimals, 0, "103.13"},
        {"unit 2 with fractions chooses decimals", 0.1234f, true, MoneyPence, Fractions, "0.1234", 17, 2},
    };
    // Money rows get the row's unit; number rows get unit 2, which shows no currency symbol.
    for (const Case& c : cases) {
        CellNumberFormat f{c.formatA, c.formatB, c.code, c.money, c.money ? c.unit : 2, true, c.exact, c.exactDecimals};
        EXPECT_EQ(Format(c.value, f), c.expected) << c.what;
    }
}

TEST_F(CellNumber, EuroSignFollowsThePlainEuroOption)
{
    // Unit 6 on a money cell is the one that takes the euro symbol. With 250 pence and 2 decimals,
    // the two options below give 2.50 after the glyph or after a plain letter.
    CellNumberFormat f{0, 2, 17, true, 6, true};
    CurrentFormatOptions().plainEuroSign = false;
    EXPECT_EQ(Format(250, f), "\x80" "2.50");
    CurrentFormatOptions().plainEuroSign = true;
    EXPECT_EQ(Format(250, f), "E2.50");
    // CurrentFormatOptions is not reset by TearDown, so the option is put back here.
    CurrentFormatOptions().plainEuroSign = false;
}

TEST_F(CellNumber, ExportModeHasNoSymbolsFractionsOrSeparators)
{
    // Export mode drops symbols, fraction glyphs and grouping. A money column with Fractions then
    // divides pence by 100 and shows four decimals: 12345.6 gives "123.4560".
    CurrentCellSettings().exportMode = true;
    const Case cases[] = {
        {"pounds with four decimals", 12345.6f, true, 0, Fractions, "123.4560"},
        {"the column's decimals replace the default", 12345.6f, true, 0, 2, "123.46"},
        {"no grouping", 1234567, false, 0, 0, "1234567"},
        {"no fraction glyph", 2.5f, true, MoneyPence, Fractions, "0.0250"},
        {"a pence column's decimals count pence", 165, true, MoneyPence, 1, "1.650"},
        {"whole pence stay whole pence", 1809, true, MoneyPence, 0, "18.09"},
        {"an index's points are not divided", 8361.5f, true, 0, Fractions, "8361.5", 17, 2},
    };
    for (const Case& c : cases) {
        // Unlike the first loop, unit is passed unchanged, so number rows carry unit 0. No exact
        // fields are set.
        CellNumberFormat f{c.formatA, c.formatB, c.code, c.money, c.unit, true};
        EXPECT_EQ(Format(c.value, f), c.expected) << c.what;
    }
    // With exportKeepsPence, the figure is not divided. 12345.5 comes out as held, with six
    // decimals.
    CurrentCellSettings().exportKeepsPence = true;
    CellNumberFormat money{0, Fractions, 17, true, 0, true};
    EXPECT_EQ(Format(12345.5f, money), "12345.500000");
}

TEST_F(CellNumber, EveryWriteStaysInsideTheBuffer)
{
    // The sixth byte lies outside the size passed on, so it must still read 'x' afterwards.
    char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    CellNumberFormat f{0, 2, 17, false, 2, true};
    // The size 5 leaves room for four characters and the terminator, so "1,234,567" is cut to
    // "1,23". The return value counts only what was written.
    size_t n = FormatCellNumber(out, 5, 1234567.0f, f);
    EXPECT_EQ(n, 4u);
    EXPECT_STREQ(out, "1,23");
    EXPECT_EQ(out[5], 'x');

    // A CellText over 4 bytes holds three characters and a terminator. The first append is cut to
    // "A -", and the second adds nothing once the text is full.
    CellText text(out, 4);
    text.append("A - ");
    text.append("Name");
    EXPECT_STREQ(out, "A -");
    EXPECT_EQ(text.size(), 3u);
}

} // namespace
