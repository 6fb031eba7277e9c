/*
 * Gathers compile-time limits and passes on platform/path_limit.h to whoever includes it.
 */
#pragma once
#include <cstdint>

#include "platform/path_limit.h"

constexpr int kReportBufferSize = 8192;
constexpr int kMessageBufferSize = 1024;
constexpr uint32_t kDefaultWaveResizeSeconds = 3;
