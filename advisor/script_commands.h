// The advisor's script commands (`advise`, `review`) and command-line
// options (`--review FILE`, `--json`).
#pragma once

// Adds them to the layer's; called from RegisterScriptExtensions.
void RegisterAdvisorExtensions(void);

// Another option of the program's that --json goes with has been given
// (called from that option's `take`).
void AcceptJsonOption(void);
