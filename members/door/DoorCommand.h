#pragma once
// The door for card readers and turnstiles, without a window:
//   morvian-spa --home DIR door --card NUMBER [--key KEY] [--contract ID]
//               [--check] [--at "yyyy-MM-dd HH:mm"]
// One line per tile ("ID allow|deny REASON TEXT"), then, unless --check,
// the pass of the only allowed tile (or of --contract) as the check-in
// window writes it, and "entered" or "left". Exit status 0 when recorded
// (with --check: when a tile allows), 1 when refused or ambiguous, 2 for an
// unknown card or a fault. --at, a what-if, goes only with --check.
namespace morvian {

void RegisterDoorCommand();

} // namespace morvian
