#pragma once
// What the two central bank readers share: the date box, the read and
// transfer buttons, the message label, a wait indicator while the bank is
// asked, and the pane that shows the bulletin as text. Reading starts by
// itself once the window is shown.
#include "HttpClient.h"
#include "RateSettings.h"
#include "framework/TFormML.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

namespace morvian {

struct BulletinRead;
struct CurrencyFigures;

class BankRateWindow : public TFormML {
    Q_OBJECT
public:
    QDateEdit* dtp1 = nullptr;
    QPushButton* BtnKuroku = nullptr;     // "Tarihli Kurları &Oku"
    QPushButton* BtnKurAktar = nullptr;   // "Kurları Programa Aktar"
    QLabel* LMesaj = nullptr;
    QProgressBar* PBBekle = nullptr;      // shown while the bank is asked
    QTextBrowser* Web = nullptr;

    virtual void BtnKurokuClick() = 0;
    virtual void BtnKurAktarClick() = 0;

protected:
    BankRateWindow(const QString& caption, QWidget* parent);
    // Where a reader puts its figures (left of the pane).
    QVBoxLayout* figureArea() const { return m_figures; }
    NetworkHttpClient& http() { return m_http; }
    const RateSettings& settings() const { return m_settings; }
    // The pane shows what was read: the figures of a bulletin as a table,
    // otherwise the page text, or why there is none.
    void showBulletin(const BulletinRead& r, bool asTable);
    // " Tarihli Kurlar Aktarılacaktır; Onaylayınız." for the date box's day.
    bool confirmTransfer() const;
    void showTransferred();
    static QString dayText(const QDate& d);
    void showEvent(QShowEvent* e) override;
    // Once, when first shown, before reading starts.
    virtual void prepare() {}

private:
    void guarded(void (BankRateWindow::*handler)());
    QVBoxLayout* m_figures = nullptr;
    NetworkHttpClient m_http;
    RateSettings m_settings;
    bool m_started = false;
};

} // namespace morvian
