#pragma once
// "Üye Kartları": the person records of the club (members, spa customers,
// hotel guests and the relatives of a member) in UYEKART. The list page
// has the strip "Hepsi" / "Üye" / "Misafir" / "Konaklayan" above it; the
// record page has the card's heading with the photo and eleven tabs. The
// tabs keep their own rows and reach the card through MemberCardContext.
#include "MemberCardTab.h"
#include "framework/TFStdDev.h"

#include <functional>

class QTabBar;
class QTabWidget;
class QComboBox;
class QLineEdit;

namespace morvian {

class TFUyeKart : public TFStdDev, public MemberCardContext {
    Q_OBJECT
public:
    explicit TFUyeKart(QWidget* parent = nullptr);

    // Replaces the list's tab strip condition (the relatives of a member:
    // "ASILUYEID = ?" with the main member's id), unless an opener gave a
    // filter of its own.
    BoundFilter eFilter;

    QTabBar* TCUye = nullptr;        // Hepsi, Üye, Misafir, Konaklayan
    QLineEdit* EAra = nullptr;       // name search above the list
    QTabWidget* PCKayit = nullptr;   // the record page's tabs
    // The tab of a caption ("Kimlik", "Hesap" ...), made when first shown.
    MemberCardTab* cardTab(const QString& caption);

    // ---- MemberCardContext
    TMorvianDB* database() const override;
    TDDSet* card() const override { return tDBG; }
    QVariant memberId() const override;
    bool requireSavedCard() override;
    bool canInsert() const override;
    bool canModify() const override;
    bool canDelete() const override;

    // Opens the contract window for a new contract of this member.
    static std::function<void(int memberId, QWidget* opener)>& newContractHook();
    // Makes the tabs whose rows belong to the other member folders
    // (contracts, account, visits); installed by the members' registration,
    // since those windows depend on the card and not the other way round.
    // Returns null for a caption it does not know.
    using TabFactory = std::function<MemberCardTab*(TFUyeKart& card, const QString& caption, QWidget* parent)>;
    static TabFactory& tabFactory();

    void Filitrele() override;
    void PCChange() override;
    void UpdateBatch_DigerDetayTablolar() override;
    void CancelBatch_DigerDetayTablolar() override;

    // The card's own operations (buttons of the record page and the list).
    void AskAge();                                  // "Yaş" beside the birth date
    void OpenRelativeCard(const QString& nameField); // "Yeni Kart Aç"
    void MailMarkedRows();                          // " EMail "
    void PrintCard();                               // "Kart Bas"
    void PrintMeasurements();                       // "Fiziksel Gelişim Grafikleri"
    void OpenGuests();                              // "Üye Misafirleri": the member's guests
    void FillOccupationLists();
    void EditOccupationFile(const QString& fileName);

protected:
    void AfterShowList() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListStrip();
    void buildRecordPage();
    QWidget* buildHeading(QWidget* parent);
    QWidget* buildFormTab(const QList<struct CardField>& fields, const QString& name, int columns);
    void wireCardRules();
    void wireCardButtons();
    void fillOccupationList(QComboBox* box);
    void showTab(int index);
    void leaveTabs();
    void newCardDefaults(TDDSet& ds);
    void checkBeforePost(TDDSet& ds);
    QList<MemberCardTab*> madeTabs() const;
    // The tabs that keep their own rows, and the photo beside the heading
    // (MemberCardTabs.cpp).
    MemberCardTab* makeTab(const QString& caption, QWidget* parent);
    MemberCardTab* makePhoto(QWidget* parent);
    MemberCardTab* m_photo = nullptr;
};

} // namespace morvian
