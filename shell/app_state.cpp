/*
 * Defines the single AppState object that the shell's files share.
 */
#include "shell/app_state.h"

AppState appState;
