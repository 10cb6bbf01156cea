// The depth of the saves under way on this thread.
#include "core/SaveUnderWay.h"

namespace qv {
namespace {

thread_local int depth = 0;

} // namespace

bool SaveUnderWay() { return depth > 0; }

SaveUnderWayScope::SaveUnderWayScope() { ++depth; }

SaveUnderWayScope::~SaveUnderWayScope() { --depth; }

} // namespace qv
