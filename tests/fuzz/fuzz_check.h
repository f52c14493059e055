// The fuzz targets' check: a failed condition is a finding, reported with
// its line and ended by a trap that libFuzzer catches.
#pragma once
#include <cstdio>

#define CHECK(condition)                                                                \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__); \
            __builtin_trap();                                                           \
        }                                                                               \
    } while (0)
