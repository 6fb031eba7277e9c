#pragma once
#include <cstdint>
#include <string>

#include "core/run_context.h"

// Small files read and written whole through the system-call table.

// Writes text as the whole of path, or leaves path as it was: beside it
// first (path with ".partial"), flushed, then renamed into its place. The
// draft of a write that fails is taken back.
Attempt replaceFileWith(const SystemCalls& system, const std::string& path, const std::string& text);

// Flushes the file at path once more, under the name a rename gave it: FAT,
// the file system of SD cards, loses at a power cut a file flushed and then
// renamed over another, unless it is flushed again under its new name.
Attempt flushUnderItsName(const SystemCalls& system, const std::string& path);

// The whole of a regular file of at most limit bytes into text; a missing
// file is an empty text, and *missing says so. A larger file, or anything
// but a regular file, is not read (done false, errorCode 0).
Attempt readSmallFile(const SystemCalls& system, const std::string& path, uint32_t limit, std::string* text,
                      bool* missing);
