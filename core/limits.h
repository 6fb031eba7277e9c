#pragma once
#include <cstdint>

constexpr int kMaxPath = 260;  // a path of up to 259 characters and its NUL
constexpr int kReportBufferSize = 8192;
constexpr int kMessageBufferSize = 1024;
constexpr uint32_t kDefaultWaveResizeSeconds = 3;
