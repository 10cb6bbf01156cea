// The streaming indicator calculators: one object per indicator line turns bars into indicator values
// one bar at a time (AddValue) or a whole series in one call (AddSeries), keeping no bar history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qv {

struct IndicatorRecord;

// The first five fields of the daily price record.
struct Bar {
    float open;
    float high;
    float low;
    float close;
    float volume;
};
static_assert(sizeof(Bar) == 20);

// Base of every bar calculator. The outputs array belongs to the calculator and holds the values of
// the last bar until the next call.
class CIndicatorCalc {
public:
    CIndicatorCalc(const IndicatorRecord& settings, int outputCount);
    virtual ~CIndicatorCalc();
    CIndicatorCalc(const CIndicatorCalc&) = delete;
    CIndicatorCalc& operator=(const CIndicatorCalc&) = delete;

    // The outputs after `bar`; null once released.
    virtual float* AddValue(const Bar& bar);
    // AddValue for each of `count` bars: the outputs of bar i go to out[i * OutputCount() + j], the
    // same values AddValue gives, bit for bit. The outputs array then holds the last bar's.
    virtual void AddSeries(const Bar* bars, size_t count, float* out);
    // Frees the outputs and everything the calculator owns, and clears the name.
    virtual void Release();

    const std::string& Name() const { return name_; }
    int OutputCount() const { return outputCount_; }
    const float* Outputs() const { return outputs_; }

protected:
    std::string name_;
    float* outputs_ = nullptr;
    int outputCount_;
};

// Periods come from stored signed 16-bit fields: below 1 counts as 1.
int32_t IndicatorPeriod(int32_t stored);

// The calculator of an indicator line, chosen by its type (type 2 by its smoothing bits).
std::unique_ptr<CIndicatorCalc> CreateIndicatorCalc(const IndicatorRecord& settings, const Bar& first);

} // namespace qv
