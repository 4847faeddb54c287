#pragma once
// Helpers shared by the benchmarks.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qiro::bench {

// The q-quantile (0..1) of the samples, nearest rank; 0 for none.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace qiro::bench
