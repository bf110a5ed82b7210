#pragma once
// Counts heap allocations made through operator new, for benchmarks that promise to allocate
// nothing. The counting operator new lives in AllocCounter.cpp and replaces the global one for the
// whole benchmark executable.
#include <cstdint>

namespace bench_support {

// Every operator new (all forms) since the program started, on every thread.
[[nodiscard]] std::uint64_t AllocationCount();

// Allocations since construction.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    [[nodiscard]] std::uint64_t count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace bench_support
