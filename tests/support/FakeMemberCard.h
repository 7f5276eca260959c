#pragma once
// The member card as one of its tabs sees it, without the card window: the
// card's dataset on one member, the member's id (none while a new card is
// being inserted), the card's guard with its message, and every right.
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "members/card/MemberCardTab.h"

namespace morvian::test {

class FakeMemberCard : public MemberCardContext {
public:
    static QString guardMessage() { return QStringLiteral("Üye Kartını Kaydetmeden İşlem Yapamazsınız"); }

    explicit FakeMemberCard(TMorvianDB& db, const QVariant& id = {}) : m_db(db), m_card(nullptr, &db)
    {
        m_card.eTableName = QStringLiteral("UYEKART");
        m_card.eFilter = QStringLiteral("UYEID = ?");
        show(id);
    }
    // The card of a member; none: a card not saved yet.
    void show(const QVariant& id)
    {
        m_id = id;
        m_inserting = false;
        m_card.close();
        m_card.eFilterParams = {id.isNull() ? QVariant(-1) : id};
        m_card.open();
    }
    // A new card being inserted: it has no id until it is saved.
    void startNewCard()
    {
        if (m_card.isActive())
            m_card.append();
        m_inserting = true;
    }

    TMorvianDB* database() const override { return &m_db; }
    TDDSet* card() const override { return &m_card; }
    QVariant memberId() const override { return m_inserting ? QVariant() : m_id; }
    bool requireSavedCard() override
    {
        if (!memberId().isNull())
            return true;
        ShowWarning(guardMessage());
        return false;
    }
    bool canInsert() const override { return true; }
    bool canModify() const override { return true; }
    bool canDelete() const override { return true; }

private:
    TMorvianDB& m_db;
    mutable TDDSet m_card;
    QVariant m_id;
    bool m_inserting = false;
};

} // namespace morvian::test
