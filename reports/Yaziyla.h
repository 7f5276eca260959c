#pragma once
// An amount in Turkish words, as invoices and receipts print it:
// "Bin ikiyüz elli TL- elli KR".
#include "core/Money.h"

#include <QString>

namespace morvian {

// The whole part in words + " TL", then "-" + the cents in words + " KR"
// when there are cents; cents are rounded half up, and 100 cents become one
// more lira. Negative amounts give their value without the sign.
QString Yaziyla(Money amount);
QString Yaziyla(double amount);

} // namespace morvian
