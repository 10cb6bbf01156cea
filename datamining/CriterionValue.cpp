// The value getter of every criterion kind and the statistics of criteria over rows.
#include "datamining/CriterionValue.h"

#include "core/ColumnDef.h"
#include "core/ColumnSpec.h"
#include "core/Database.h"
#include "core/DateStepping.h"
#include "core/PriceStatistics.h"
#include "core/RecordAccess.h"
#include "core/StringPrintf.h"
#include "datamining/CriteriaRange.h"
#include "datamining/CriterionKinds.h"
#include "datamining/FilterProgress.h"
#include "datamining/FilterValues.h"
#include "lists/CellNumber.h"
#include "lists/CellValue.h"
#include "lists/ResultsFigures.h"
#include "platform/ByteOrder.h"
#include "views/ViewBase.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace qv {
namespace {

// Sentinel for "no figure": any figure at or above it is taken as missing, both by Figure and by
// the change-column test in ColumnValue.
constexpr float kNoValue = FLT_MAX;
// A first cached value below this counts as absent, so the percentage forms below never divide by
// zero or by a near-zero value.
constexpr float kLeastFirstValue = 0.00001f;
constexpr int32_t kHighLowColumnId = 94;
constexpr uint8_t kNumericForm = 1;
constexpr int kFirstHighLowParameter = 8;

bool IntegerColumn(int32_t id) { return id == 49 || id == 54 || id == 55; }
// These ids keep their number even when formatting wrote no text, provided the recorded number is
// below kNoValue.
bool ChangeColumn(int32_t id) { return id == 18 || id == 27; }

// Writes the figure to value only when it is not the sentinel; on false, value keeps what the
// caller put there.
bool Figure(float figure, float& value)
{
    if (figure >= kNoValue)
        return false;
    value = figure;
    return true;
}

// The column path: a results code, or a list cell formatted through the prepared template.
bool ColumnValue(const PreparedCriterion& p, const RecordCursor& row, float& value)
{
    const int32_t id = p.columnId;
    // A negative id packs a results code. Its magnitude shifted right 8, less 7, is the first
    // argument, and its low byte is the item. For example, id -0x0A03 has magnitude 2563, giving
    // (2563 >> 8) - 7 = 3 and item 3.
    if (id < 0)
        return Figure(GetResultsFigure(((-id) >> 8) - 7, (-id) & 0xFF, row.record, row.count), value);
    // PrepareCriterion builds a template only for non-negative ids on the column path; without one
    // there is no value.
    if (p.column.empty())
        return false;
    char text[kCellTextBytes];
    // The numeric value comes from LastCellValue, which is read after this call, so the formatting
    // must run first.
    const size_t n = FormatColumnValue(row.record, row.count, p.column.data(), text, sizeof text, 0, nullptr, 0);
    float number = LastCellValue().value;
    if (IntegerColumn(id))
        number = float(int32_t(number));
    // Empty text means no value, except for change columns whose recorded number is below the
    // sentinel.
    if (n == 0 && !(ChangeColumn(id) && number < kNoValue))
        return false;
    value = number;
    return true;
}

// The low 4 bits of setting give the average type, and bits 4-17 the first key's field. Parameter
// 0 is the plain value a at the first date. Parameters 1/2 compare a with the latest database
// date, 3/4 with the second date, 5/6 with key 0 at the first date, and 7/8 with the key from bits
// 18-31 at the first date. Odd parameters give a difference, even ones a percentage of a. For
// example, a=200 and b=210 under parameter 2 give (210-200)*100/200 = 5.
bool MovingAverageValue(const PreparedCriterion& p, uint32_t position, float& value)
{
    const DMCriterion& c = *p.criterion;
    const int parameter = c.parameter;
    const uint32_t type = c.setting & 0x0F;
    const uint32_t key1 = MovingAverageKey(type, (c.setting >> 4) & 0x3FFF);
    const double a = GetCachedValue(position, p.firstDate, key1);
    double b = 0;
    if (parameter != 0) {
        uint32_t key2 = key1;
        if (parameter == 7 || parameter == 8)
            key2 = MovingAverageKey(type, (c.setting >> 18) & 0x3FFF);
        else if (parameter == 5 || parameter == 6)
            key2 = 0;
        int32_t date = p.secondDate;
        if (parameter == 1 || parameter == 2)
            date = LatestDatabaseDate;
        else if (parameter >= 5)
            date = p.firstDate;
        b = GetCachedValue(position, date, key2);
    }
    // A missing a rejects every parameter, while b == 0 rejects only parameters 3 and 4; the
    // others go on with b as read.
    if (a < kLeastFirstValue || ((parameter == 3 || parameter == 4) && b == 0))
        return false;
    switch (parameter) {
    case 0: value = float(a); return true;
    case 1: case 3: value = float(b - a); return true;
    case 2: case 4: value = float((b - a) * 100 / a); return true;
    case 5: case 7: value = float(a - b); return true;
    case 6: case 8: value = float((a - b) * 100 / a); return true;
    default: return false;
    }
}

// Column ids -1 to -5 pick the form: the first-date price, or the change to the last close or to
// the second-date price, each as a difference or a percentage of p1. For example, p1=50 and
// last=55 give 10 for id -3.
bool PriceValue(const PreparedCriterion& p, const RecordCursor& row, uint32_t position, float& value)
{
    const bool twoDates = CriterionDatesUsed(*p.criterion) == 2;
    const double p1 = GetCachedValue(position, p.firstDate, 0);
    const double p2 = twoDates ? GetCachedValue(position, p.secondDate, 0) : 0.0;
    if (p1 < kLeastFirstValue || (twoDates && p2 == 0))
        return false;
    // Working on a copy leaves the caller's row cursor where it was. Without a sub record, last is
    // 0.
    RecordCursor cursor = row;
    const uint8_t* sub = SkipSubRecords(&cursor);
    const double last = sub ? LoadF32(sub + kStatLastClose) : 0.0;
    switch (p.columnId) {
    case -1: value = float(p1); return true;
    case -2: value = float(last - p1); return true;
    case -3: value = float((last - p1) * 100 / p1); return true;
    case -4: value = float(p2 - p1); return true;
    case -5: value = float((p2 - p1) * 100 / p1); return true;
    default: return false;
    }
}

// Copies the catalogue's spec so edits never touch it. When ownLookBack holds (price kind,
// parameter from 8 within the table with a nonzero entry, setting 1), the high-low spec is used.
// Its unit then comes from the high 16 bits of firstDate and its count from the low 16, so
// 0x00030014 gives unit 3 and count 20. Otherwise the format byte is forced to the numeric form.
// The size checks keep each write inside the copied spec.
std::vector<uint8_t> ColumnTemplate(const DMCriterion& c, int32_t id)
{
    const bool ownLookBack = c.kind == kPriceKind && c.parameter >= kFirstHighLowParameter &&
                             c.parameter < kPriceLookBack.size() && kPriceLookBack[c.parameter] && c.setting == 1;
    std::span<const uint8_t> spec =
        ownLookBack ? GetColumnSpec(kHighLowColumnId, kHighLowTemplateEntry[c.parameter - kFirstHighLowParameter])
                    : GetColumnSpec(id, 0);
    std::vector<uint8_t> column(spec.begin(), spec.end());
    if (ownLookBack && column.size() >= ColumnDefLayout::FirstCount + 2) {
        column[ColumnDefLayout::FirstUnit] = uint8_t(c.firstDate >> 16);
        StoreU16(column.data() + ColumnDefLayout::FirstCount, uint16_t(c.firstDate & 0xFFFF));
    } else if (!ownLookBack && column.size() > ColumnDefLayout::FormatB) {
        column[ColumnDefLayout::FormatB] = kNumericForm;
    }
    return column;
}

} // namespace

// An unknown kind returns valueClass -1, which GetCriterionValue answers with false. The result
// points at criterion, so criterion must outlive it. Dates are resolved from the kind's own class,
// so a price criterion moved to the column path still gets them.
PreparedCriterion PrepareCriterion(const DMCriterion& criterion)
{
    PreparedCriterion p;
    p.criterion = &criterion;
    const CriterionKind* kind = CriterionKindOf(criterion.kind);
    if (!kind)
        return p;
    p.valueClass = kind->valueClass;
    p.columnId = GetCriterionColumnId(criterion);
    if (p.valueClass == kValuePrice && CriterionDatesUsed(criterion) == 0)
        p.valueClass = kValueColumn;
    if (p.valueClass == kValueColumn && p.columnId >= 0)
        p.column = ColumnTemplate(criterion, p.columnId);
    if (kind->valueClass >= kValueMovingAverage) {
        const PackedDate reference = PackedDate(FilterCandidates().referenceDate);
        p.firstDate = PeriodStartDate(criterion.firstDate, reference);
        p.secondDate = PeriodStartDate(criterion.secondDate, reference);
    }
    return p;
}

// The headline item is setting*16 + parameter + 1, plus 4 from parameter 4 on. For example,
// setting 2 and parameter 5 give 32 + 6 + 4 = 42. value is zeroed first, so every false return
// leaves 0.
bool GetCriterionValue(const PreparedCriterion& p, const RecordCursor& row, uint32_t position, float& value)
{
    value = 0;
    if (!p.criterion || !row.record)
        return false;
    const DMCriterion& c = *p.criterion;
    switch (p.valueClass) {
    case kValueColumn: return ColumnValue(p, row, value);
    case kValueHeadline: {
        const int item = int(c.setting) * 16 + (c.parameter + 1) + (c.parameter >= 4 ? 4 : 0);
        return Figure(GetResultsFigure(int(c.secondSetting) - 7, item, row.record, row.count), value);
    }
    case kValueAdvanced: {
        // The low 4 bits hold (4 - secondSetting) & 15 and the high bits hold setting. For
        // example, secondSetting 1 and setting 2 give 3 | 32 = 35.
        const int year = int((4 - int(c.secondSetting)) & 15) | int(c.setting) * 16;
        return Figure(GetResultsColumnValue(year, c.parameter, row.record, row.count), value);
    }
    // Cache-backed classes need a candidate position; kNotACandidate gives no value.
    case kValueMovingAverage:
        return position != kNotACandidate && MovingAverageValue(p, position, value);
    case kValuePrice: return position != kNotACandidate && PriceValue(p, row, position, value);
    default: return false;
    }
}

// Rows end at the first row with a null record. Lowest and highest are seeded by the first value
// found, and each edge is then widened by 5% of its magnitude, so values 10 to 50 give a range of
// 9.5 to 52.5. A single value, or a range that collapses (all zeros), instead gets ±1 around the
// widened edges. For example, a single 20 gives an average of 19, a min of 18 and a max of 22. No
// value at all gives mode 0, a range of -1 to 1 and noData.
void CriterionStatistics(const RecordCursor* rows, const uint32_t* positions, DMCriterion& criterion)
{
    if (!rows)
        return;
    const PreparedCriterion prepared = PrepareCriterion(criterion);
    // noData is cleared before the walk, so only the count == 0 branch sets it.
    criterion.noData = 0;
    double lowest = 0, highest = 0, sum = 0;
    uint32_t count = 0;
    for (uint32_t i = 0; rows[i].record; ++i) {
        float v = 0;
        if (!GetCriterionValue(prepared, rows[i], positions ? positions[i] : i, v))
            continue;
        lowest = count ? std::min(lowest, double(v)) : v;
        highest = count ? std::max(highest, double(v)) : v;
        sum += v;
        ++count;
    }
    const float hi = float(highest + std::fabs(highest * 0.05));
    const float lo = float(lowest - std::fabs(lowest * 0.05));
    if (count == 0) {
        criterion.mode = 0;
        criterion.dataMin = -1;
        criterion.dataMax = 1;
        criterion.average = 0;
        criterion.noData = 1;
    } else if (count > 1 && lo != hi) {
        criterion.dataMax = hi;
        criterion.dataMin = lo;
        criterion.average = float(sum / count);
    } else {
        criterion.average = lo;
        criterion.dataMin = lo - 1;
        criterion.dataMax = hi + 1;
    }
    // For these two price parameters the data minimum is pinned to 0 whatever the rows held.
    if (criterion.kind == kPriceKind && (criterion.parameter == 9 || criterion.parameter == 12))
        criterion.dataMin = 0;
    // The selected range is the user's: it is brought into the data range only where it is drawn.
    criterion.status |= 2;
}

// A criterion whose data max equals its data min gets statistics and, unless locked, an opened
// selected range. Any other criterion keeps its bounds, swapped into order when reversed.
// CloseFilterProgress must follow ShowFilterProgress.
void UpdateFilterStatistics(const RecordCursor* rows, CViewBase* view, const uint32_t* positions, DMFilter* filter)
{
    if (!filter || filter->criteria.empty())
        return;
    ShowFilterProgress(filter->criteria, view, true, false, filter->name);
    for (DMCriterion& c : filter->criteria) {
        if (c.dataMax - c.dataMin == 0) {
            CriterionStatistics(rows, positions, c);
            if (!c.locked)
                OpenCriterionRange(c);
            continue;
        }
        CriterionStatistics(rows, positions, c);
        if (c.lower > c.upper)
            std::swap(c.lower, c.upper);
    }
    CloseFilterProgress();
}

namespace {

// Function-local static holding the installed dialog; it stays empty until SetCriterionDialog
// runs.
CriterionDialog& Dialog()
{
    static CriterionDialog dialog;
    return dialog;
}

// Requires a table entry of exactly 1, while ColumnTemplate accepts any nonzero entry.
bool HighLowParameter(uint8_t kind, uint8_t parameter)
{
    return kind == kPriceKind && parameter < kPriceLookBack.size() && kPriceLookBack[parameter] == 1;
}

// For the advanced class, the low 5 bits of parameter give the shown item and the bits above give
// the variant, so 0x43 splits into item source 3 and variant 2. Bounds are multiplied into the
// unit the list column shows.
CriterionDialogFields FieldsOf(const DMCriterion& c)
{
    CriterionDialogFields f;
    f.kind = c.kind;
    f.parameter = c.parameter;
    const CriterionKind* kind = CriterionKindOf(c.kind);
    if (kind && kind->valueClass == kValueAdvanced) {
        f.parameter = uint8_t(ShownAdvancedItem(c.parameter & 0x1F));
        f.variant = uint8_t(c.parameter >> 5);
    }
    f.setting = c.setting;
    f.secondSetting = c.secondSetting;
    if (HighLowParameter(c.kind, c.parameter)) {
        f.lookBackUnit = uint16_t(c.firstDate >> 16);
        f.lookBackCount = uint16_t(c.firstDate & 0xFFFF);
    } else {
        f.firstDate = c.firstDate;
        f.secondDate = c.secondDate;
    }
    const double scale = CriterionShownScale(c);
    f.lower = float(FieldLowerBound(c) * scale);
    f.upper = float(FieldUpperBound(c) * scale);
    return f;
}

// The dialog shows bounds to two decimals: a bound reads back as it was shown unless the user typed it.
bool TypedBound(float given, float shown)
{
    // For example, 12.3 and 12.34 print as "12.30" and "12.34", so the bound counts as typed. By
    // contrast, 12.341 and 12.344 both print "12.34", so it does not.
    return StringPrintf("%.2f", double(given)) != StringPrintf("%.2f", double(shown));
}

// The selected range after an edit: a bound the user typed is taken; one left as shown keeps its
// stored value (open stays open) while the criterion measures the same thing, and opens when it
// now measures something else, as the old bound means nothing for the new values.
void ChooseEditedBounds(const CriterionDialogFields& shown, const CriterionDialogFields& given, const DMCriterion& before,
                        DMCriterion& c)
{
    // A missing bound, or a lower bound above the upper, opens the whole range instead.
    const bool set = given.lower != kUnsetDialogBound && given.upper != kUnsetDialogBound && given.lower <= given.upper;
    if (!set) {
        OpenCriterionRange(c);
        return;
    }
    const bool same = MeasuresTheSame(before, c);
    const double scale = CriterionShownScale(c);
    // A typed bound is divided back into the stored unit with the edited criterion's scale, e.g.
    // 80640.88 at 0.01 is stored as 8064088.
    const auto choose = [&](float typed, float was, float stored, float open) {
        if (TypedBound(typed, was))
            return float(typed / scale);
        return same ? stored : open;
    };
    c.lower = choose(given.lower, shown.lower, before.lower, kNoLowerLimit);
    c.upper = choose(given.upper, shown.upper, before.upper, kNoUpperLimit);
}

} // namespace

double CriterionShownScale(const DMCriterion& c)
{
    const CriterionKind* kind = CriterionKindOf(c.kind);
    // Only a known kind of the column class with a non-negative id can be scaled, so a price
    // criterion reads 1 even when it takes the column path.
    if (!kind || kind->valueClass != kValueColumn)
        return 1;
    const int32_t id = GetCriterionColumnId(c);
    if (id < 0)
        return 1;
    const std::vector<uint8_t> column = ColumnTemplate(c, id);
    const bool pounds = column.size() > ColumnDefLayout::FormatA &&
                        (column[ColumnDefLayout::FormatA] & CellFormatBits::MoneyUnit) == CellFormatBits::MoneyPounds;
    return pounds ? 0.01 : 1;
}

bool MeasuresTheSame(const DMCriterion& a, const DMCriterion& b)
{
    return a.kind == b.kind && a.parameter == b.parameter && a.setting == b.setting &&
           a.secondSetting == b.secondSetting && a.firstDate == b.firstDate && a.secondDate == b.secondDate;
}

// The high-low test uses the parameter after advanced packing. For high-low, a zero setting clears
// firstDate; otherwise unit 3 and count 20 pack to 0x00030014. Both second fields are zeroed.
void ApplyCriterionDialogFields(const CriterionDialogFields& f, DMCriterion& c)
{
    c.kind = f.kind;
    c.parameter = f.parameter;
    const CriterionKind* kind = CriterionKindOf(f.kind);
    if (kind && kind->valueClass == kValueAdvanced)
        c.parameter = AdvancedParameter(f.parameter, f.variant);
    if (HighLowParameter(c.kind, c.parameter)) {
        c.secondSetting = 0;
        c.setting = f.setting;
        c.firstDate = f.setting != 0 ? uint32_t(f.lookBackUnit) << 16 | f.lookBackCount : 0;
        c.secondDate = 0;
        return;
    }
    c.setting = f.setting;
    c.secondSetting = f.secondSetting;
    c.firstDate = f.firstDate;
    c.secondDate = f.secondDate;
}

void SetCriterionDialog(CriterionDialog dialog) { Dialog() = std::move(dialog); }

// The order matters. shown is taken before the dialog so typed bounds can be told apart, and
// before is copied before the fields are applied. The statistics run before the bounds are chosen
// so the bounds land on the recomputed criterion. A cancel leaves the criterion untouched.
bool EditCriterion(const RecordCursor* rows, const uint32_t* positions, DMCriterion& criterion, CViewBase* view)
{
    if (!Dialog())
        return false;
    const CriterionDialogFields shown = FieldsOf(criterion);
    CriterionDialogFields fields = shown;
    if (!Dialog()(fields))
        return false;
    const DMCriterion before = criterion;
    ApplyCriterionDialogFields(fields, criterion);
    criterion.mode = 2;
    // The same reset as NewCriterionFromDialog: mode 2 and data min/max set to kNoUpperLimit and
    // 0.
    criterion.dataMin = kNoUpperLimit;
    criterion.dataMax = 0;
    criterion.status = 0;
    if (view)
        view->InvalidateWindow();
    ShowFilterProgress({&criterion, 1}, view, false, false, {});
    CriterionStatistics(rows, positions, criterion);
    CloseFilterProgress();
    ChooseEditedBounds(shown, fields, before, criterion);
    return true;
}

} // namespace qv
