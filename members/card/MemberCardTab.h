#pragma once
// A tab of the member card's record page. Each tab keeps its own rows (the
// card's photo, health history, cards on file, visits ...) and reaches the
// card only through MemberCardContext, so tabs are built and tested apart
// from the card window.
#include <QVariant>
#include <QWidget>

namespace morvian {

class TDDSet;
class TMorvianDB;

class MemberCardContext {
public:
    virtual ~MemberCardContext() = default;
    virtual TMorvianDB* database() const = 0;
    // The card's dataset (the current row is the card shown). Tabs may read
    // its fields; they never post it.
    virtual TDDSet* card() const = 0;
    // The card's UYEID; null while a new card is being inserted.
    virtual QVariant memberId() const = 0;
    // False, after "Üye Kartını Kaydetmeden İşlem Yapamazsınız", while the
    // card is being inserted: no row of a tab may be added before the card
    // exists.
    virtual bool requireSavedCard() = 0;
    // Whether the user may add, change and delete rows of the tabs (the
    // window's rights, and not when the card is only being looked at).
    virtual bool canInsert() const = 0;
    virtual bool canModify() const = 0;
    virtual bool canDelete() const = 0;
};

class MemberCardTab : public QWidget {
    Q_OBJECT
public:
    MemberCardTab(MemberCardContext& card, QWidget* parent = nullptr) : QWidget(parent), m_card(card) {}

    // The tab is shown, or the card moved to another member while it shows:
    // (re)read the rows of memberId().
    virtual void showMember() = 0;
    // The tab is hidden or the window closes: post or drop pending edits as
    // the tab's own rule says, and close its rows.
    virtual void leave() {}
    // The card is being saved: post what the tab keeps with the card.
    virtual void postPending() {}
    // The card's edit was cancelled.
    virtual void cancelPending() {}

protected:
    MemberCardContext& card() const { return m_card; }

private:
    MemberCardContext& m_card;
};

} // namespace morvian
