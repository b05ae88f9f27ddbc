/*
 * Gives AppState its storage, which static initialization zeroes before WinMain runs.
 */
#include "app/app_state.h"

AppStateRecord AppState;
