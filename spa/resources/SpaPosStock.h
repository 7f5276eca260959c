#pragma once
// The "Pos Stok" picker of the service and stock windows: the hotel point
// of sale's finished goods, read through the hotel gateway, offered only
// when "SPA"/"Tahsilat pos programından yapılır" is "1".
class QComboBox;

namespace morvian {

class TMorvianDB;

namespace spa {

bool PaymentsThroughPos(TMorvianDB& db);
// Fills the picker with the hotel's stock (STOKID stored, ADI shown); a
// hotel not configured or not answering is said and leaves it empty.
void FillPosStockPicker(QComboBox* combo, TMorvianDB& company);

} // namespace spa
} // namespace morvian
