#pragma once

// The longest path the system calls take: 259 characters and its NUL, as
// Windows' own calls take them without the long-path prefix. Every buffer
// that holds a path is this long.
constexpr int kMaxPath = 260;
