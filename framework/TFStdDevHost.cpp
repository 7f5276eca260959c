// The window's members as its parts reach them (StdPartsHost).
#include "TFStdDev.h"

namespace morvian {

// Gives the parts of the standard table window access to its members through one set of accessors.
// Each returns a member, or the window itself, as it stands: nothing is checked, built or copied
// here. The dataset, pages and actions go out as plain pointers, what is made on first use as its
// holder, and settings as references. A write through a non-const reference changes the window's
// own state at once, with nothing here to react to it.
QDialog& TFStdDev::form() { return *this; }
TDDSet* TFStdDev::listDataSet() const { return tDBG; }
QWidget* TFStdDev::listPage() const { return TSG; }
// The tab page itself, which is empty until ensureRecordPage() has filled it.
QWidget* TFStdDev::recordPage() const { return TSR; }
QTableView* TFStdDev::listGrid() const { return DBG; }
// The holder goes out, not the grid: RDBD receives its grid through set() in ensureRecordPage().
BuiltOnUse<QTableView>& TFStdDev::recordChildGrid() { return RDBD; }
BuiltOnUse<QTableView>& TFStdDev::detailGrid() { return DBD; }
BuiltOnUse<QMenuBar>& TFStdDev::windowMenu() { return StdMenu; }
BuiltOnUse<QDateEdit>& TFStdDev::firstDayBox() { return SDTP1; }
BuiltOnUse<QDateEdit>& TFStdDev::lastDayBox() { return SDTP2; }
QLineEdit* TFStdDev::branchBox() const { return BESubeler; }

QAction* TFStdDev::newRecordAction() const { return AEkle; }
QAction* TFStdDev::changeAction() const { return AYenile; }
QAction* TFStdDev::deleteAction() const { return ASil; }
QAction* TFStdDev::pickAction() const { return ASec; }
QAction* TFStdDev::copyAction() const { return ACogalt; }
QAction* TFStdDev::detailAction() const { return ADetay; }
QAction* TFStdDev::printAction() const { return AYazdir; }
QAction* TFStdDev::listOutputAction() const { return AListele; }
QAction* TFStdDev::saveAction() const { return AKaydet; }
QAction* TFStdDev::firstRecordAction() const { return AIlkKayit; }
QAction* TFStdDev::previousRecordAction() const { return AOnceki; }
QAction* TFStdDev::nextRecordAction() const { return ASonraki; }
QAction* TFStdDev::lastRecordAction() const { return ASonKayit; }
QAction* TFStdDev::fastModeAction() const { return AHizliMod; }

bool& TFStdDev::recordPageActive() { return KayitSayfasiAktif; }
bool& TFStdDev::designActive() { return TasarimAktif; }
// While this is empty, the SQL display leaves the detail query out.
QString& TFStdDev::detailTable() { return DETAYTABLO; }
QString& TFStdDev::detailKey() { return DETAYKEY; }
QString& TFStdDev::masterKey() { return MASTERKEY; }
QString& TFStdDev::listPageTitle() { return CTSG; }
QString& TFStdDev::recordPageTitle() { return CTSR; }
QString& TFStdDev::detailPageTitle() { return CTSD; }
QString& TFStdDev::rowLimit() { return FormMaxKayitSayisi; }
bool& TFStdDev::dateFilterActive() { return TarihFiltresiAktif; }
QString& TFStdDev::dateFilterColumn() { return TarihFilitrelemeAlani; }
QString& TFStdDev::tabFilterColumn() { return FilitrelemeAlani; }
// Field names parted by commas. ChooseRequiredFields() rewrites the text with a comma after each
// name, such as "A,B,".
QString& TFStdDev::requiredFields() { return ZorunluAlan; }
const QString& TFStdDev::defaultRecordCaption() const { return StdKayitFormCaption; }
const QString& TFStdDev::defaultDetailCaption() const { return StdDetayFormCaption; }
const QStringList& TFStdDev::copyIgnoreList() const { return FIgnoreList; }
bool& TFStdDev::savesWhileMoving() { return Browser; }
bool& TFStdDev::keepsRecordAfterSave() { return KaydettenSonraKapatma; }

} // namespace morvian
