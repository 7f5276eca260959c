#pragma once
// The unique indexes the settings and the counters stand on: reading a
// missing setting and seeding a new counter insert "ON CONFLICT DO
// NOTHING", which needs them. A database made elsewhere may lack them and
// hold duplicate rows; these are merged before the index is made.
namespace morvian {

class TMorvianDB;

// Makes sure of the unique indexes of CONFIG (program, section, key) and
// SAYACLAR (counter name). Duplicate settings keep the row that is read
// today (the lowest CONFIGID); duplicate counters keep the highest number.
// Each table is merged and indexed in one transaction, tried again when a
// desk wrote a duplicate meanwhile. Failures are schema failures: quiet
// unless the workstation asks to see them.
void EnsureKeyIndexes(TMorvianDB& conn);

} // namespace morvian
