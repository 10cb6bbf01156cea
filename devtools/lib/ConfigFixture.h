// Writes "Quorva.cfg" images in the current layout or any older one, for tests and tools.
#pragma once

#include "core/ConfigState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::dev {

struct ConfigFixtureLayout {
    uint8_t version = 3;
    uint8_t subVersion = 34;
    size_t tickerBytes = 108;      // 76 in older files
    size_t alarmSettingBytes = 156; // 124 in older files
};

// Writes every family present in the layout from the state, with the older length rules of that
// layout. Column chains are written as the state holds them (give narrow records for layouts before
// sub-version 32); sort bytes are written as held.
std::vector<uint8_t> WriteConfigFixture(const ConfigState& state, const ConfigFixtureLayout& layout);

// A column record in the older form files before sub-version 32 hold (16 bytes shorter than the
// current one): the length, title offset, kind, alignment, two format bytes, option and look byte, then
// the width, the field code and the kind's parameters, and the own title when one is given.
std::vector<uint8_t> OlderColumnRecord(uint8_t kind, uint8_t code, uint8_t width, const std::vector<uint8_t>& parameters = {},
                                       const std::string& title = {});
// A chain of current column records in that older form: bytes 8-23 of each record dropped.
std::vector<uint8_t> OlderColumnChain(const std::vector<uint8_t>& chain);

// A version-1.4 image of a fresh configuration in the older column form, whose first list table also
// holds an undated "Price on date" column and an undated between-dates column titled "Change since",
// and whose first graph setting holds a range fixed to 1997: for trying the upgrade in the program.
std::vector<uint8_t> VersionOneSampleConfig();

} // namespace qv::dev
