/*
 * Static storage: every field is zero or null before main runs.
 */
#include "core/app_state.h"

AppState appState;
