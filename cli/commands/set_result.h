#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "work/set_work.h"

// A set's status in the words scripts read ("status" in JSON).
const char* statusName(SetStatus status);

// The exit code a set's status stands for; a run over many sets exits with
// that of the worst (see runLibraryCommand). One status has one code, alone
// or in a library; only a repair's failures differ from a check's.
int exitCodeOf(SetStatus status, SetWork work);

// A few words for the set's line ("detail" in JSON).
std::string setDetail(const SetResult& result, SetWork work);

// Each track's sizes and state: name, size (as found: an undecodable file's
// own), expected, status (ok, smaller, larger, layout, format, unreadable,
// compressed, undecodable, with an undecodable track's reason); after a
// repair also what it did (action: none, reduced, enlarged, rewritten,
// failed, not-reached) and, where a failed step had one, the system's error
// code.
nlohmann::json tracksJson(const SetResult& result, SetWork work);

enum class Output { kText, kJson };
