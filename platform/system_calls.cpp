/*
 * The pointer starts at the platform's own table and can be redirected.
 */
#include "platform/system_calls.h"

const SystemCalls* systemCalls = &kNativeSystemCalls;
