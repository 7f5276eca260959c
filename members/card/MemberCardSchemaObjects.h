#pragma once
// The database objects of the member card's tables: the masked view of
// the cards on file (VW_SPA_UYEKREDIKARTI), the trigger that keeps one
// default card per member, the unique card-number index and the name
// search keys.
#include "core/SchemaMaintenance.h"

namespace morvian {

QList<SchemaObject> MemberCardSchemaObjects();
// Registers them after the core's objects, so that the start-up and the
// general maintenance install them; called once at start, before the data
// module opens the company database.
void registerMemberCardSchemaObjects();

} // namespace morvian
