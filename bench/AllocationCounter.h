#pragma once
// Counts heap allocations made by the whole process (the benchmark binary replaces operator new).
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
