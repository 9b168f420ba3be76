#include "kernels.h"

#include <cstring>

namespace grpdist {

namespace {

constexpr std::int32_t min(std::int32_t x, std::int32_t y) {
    return x < y ? x : y;
}

} // namespace

void shortest_paths(std::uint8_t (*dist)[row_size], int nodes) {
    std::uint8_t through[row_size];
    for (int w = 0; w < nodes; ++w) {
        std::memcpy(through, dist[w], sizeof through);
        for (int i = 0; i < nodes; ++i) {
            // A row with no way to w gains nothing through it. The matrix
            // stays symmetric, so the entry is read off w's own row.
            const std::int32_t to_w = through[i];
            if (to_w == INF) {
                continue;
            }
            std::uint8_t* row = dist[i];
            for (int j = 0; j < nodes; ++j) {
                row[j] = static_cast<std::uint8_t>(min(row[j], min(to_w + through[j], INF)));
            }
        }
    }
}

std::int32_t scan_wide(const unsigned char* /*data*/, std::size_t& /*at*/, std::size_t /*end*/,
                       unsigned char* /*seen*/, std::int32_t /*most*/) {
    return -1;
}

void join_seen(unsigned char* /*seen*/, ElementSet& /*set*/) {}

bool join_wide(const ElementSet* /*sets*/, std::uint8_t (* /*dist*/)[row_size], int /*i*/,
               const NodeSet& /*others*/) {
    return false;
}

} // namespace grpdist
