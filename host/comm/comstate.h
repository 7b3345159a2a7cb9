#pragma once
// The state of a printer link, as the printers and their frames read it.

enum class tComState : int { Offline = 0, Error = 1, Online = 2 };
extern const char* const comStateNames[3]; // "Offline", "Error", "Online", indexed by the state
