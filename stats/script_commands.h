// The statistics' script command `stats`: the figures as one line of JSON,
// as --stats --json prints them, of the history a run keeps (none unless
// it is a player's run or has --with-history). Like `advise`, it waits for
// the advisor's table, and derives every game first.
#pragma once

// Adds it to the layer's; called from RegisterScriptExtensions.
void RegisterStatsExtensions(void);
