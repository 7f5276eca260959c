#pragma once
// The unique index on UYEKART.KARTNO, so that two desks can never save the
// same card number. Databases of the old system may hold duplicates; the
// schema upkeep settles them before it makes the index.
namespace morvian {

class TMorvianDB;

// Makes sure of the unique index UYEKART_KARTNO_UX. Duplicate numbers are
// settled first, in the same transaction as the index: the card that had
// the number first (lowest UYEID, the counter's order) keeps it; each later
// one gets its empty-number form (UYEID + 100000), or when another card
// holds that already, its new-card form ("ş" UYEID ":"), or the empty-number
// form with "-2", "-3" ... Every change is written to the audit log (LOG:
// YENILE on UYEKART, the card's id, "KARTNO:old->new"), so no number is
// lost. A desk that writes a duplicate between the settling and the index
// makes the index fail; the whole step is then done again (three times at
// most). The older plain index on KARTNO is dropped once the unique one
// exists. True when the unique index exists afterwards.
bool EnsureCardNumberIndex(TMorvianDB& db);

// The index's name, for catalog checks.
inline const char* CardNumberIndexName() { return "UYEKART_KARTNO_UX"; }

} // namespace morvian
