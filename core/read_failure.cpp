#include "core/read_failure.h"

#include "platform/errors.h"

ReadFailure readFailureOf(const Attempt& attempt) {
    if (attempt.done) return ReadFailure::kNone;
    if (attempt.errorCode == 0) return ReadFailure::kShrank;
    return heldByAnotherProgram(attempt.errorCode) ? ReadFailure::kHeld : ReadFailure::kSystem;
}
