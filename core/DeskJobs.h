#pragma once
// The jobs that look after a desk's databases: moving them to a server
// ("move-to") and taking a copy ("backup").
namespace morvian {
void RegisterDeskJobs();
}
