#pragma once
// "İşlem Tanımları": the kinds of account rows (ISLEMTIP) a desk sells,
// spends or takes payments by, with the type of each and its default price.
// The entry dialog picks a kind here.
#include "framework/TFStdDev.h"

namespace morvian {

class TFISLEMTANIM : public TFStdDev {
    Q_OBJECT
public:
    explicit TFISLEMTANIM(QWidget* parent = nullptr);
};

// The types a kind may have, in the order the drop-down lists them.
const QStringList& AccountKindTypes();

} // namespace morvian
