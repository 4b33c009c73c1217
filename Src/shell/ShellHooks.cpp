/*
 * Defines the single hook record, whose entries start at their in-class defaults.
 */
#include "shell/ShellHooks.h"

ShellHooks gShellHooks;
