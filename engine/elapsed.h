// elapsed.h: the seconds a stage of a solve or an evaluation took, as the reports give them
#pragma once

#include <chrono>

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
