#pragma once
// The count of statements sent to the engines (every connection of the
// process), kept by the connection's files.
#include <QString>
#include <QVariantList>

namespace morvian {

void countStatement(const QString& sql, const QVariantList& binds);

} // namespace morvian
