/*
 * Shows the current row's card number masked, swaps in the opened number when the box gets the
 * focus, and hands a changed number to SetCardNumber when editing finishes. The editing flag is
 * set from focus in to focus out and keeps dataset signals from replacing half-typed text.
 */
#include "CardNumberEdit.h"

#include "CardOnFile.h"
#include "core/Prompt.h"
#include "core/TDDSet.h"

#include <QFocusEvent>

namespace morvian {

CardNumberEdit::CardNumberEdit(TDDSet* cards, QWidget* parent) : QLineEdit(parent), m_cards(cards)
{
    setMaxLength(30);
    for (auto signal : {&TDDSet::opened, &TDDSet::closed})
        connect(cards, signal, this, [this] { reload(); });
    connect(cards, &TDDSet::currentChanged, this, [this] { reload(); });
    connect(cards, &TDDSet::rowChanged, this, [this] { reload(); });
    connect(cards, &TDDSet::stateChanged, this, [this] { reload(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { take(); });
}

void CardNumberEdit::reload()
{
    if (m_editing)
        return;
    const bool onRow = m_cards->isActive() && m_cards->recNo() >= 0;
    const QString masked = onRow ? MaskedCardNumber(m_cards->value(QStringLiteral("KARTSONDORT")).toString()) : QString();
    if (text() != masked)
        setText(masked);
}

void CardNumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A read-only box keeps its mask, so the whole number is opened only for a user who may edit
    // it.
    if (isReadOnly() || !m_cards->isActive() || m_cards->recNo() < 0)
        return;
    m_opened = OpenedCardNumber(*m_cards);
    m_editing = true;
    setText(m_opened);
}

void CardNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);   // finishes the edit
    // The flag may fall only after the base class call: that call emits editingFinished, and
    // take() ignores the text once the flag is down.
    m_editing = false;
    m_opened.clear();
    reload();
}

void CardNumberEdit::take()
{
    // Passing through the box without a change writes nothing to the row.
    if (!m_editing || text() == m_opened)
        return;
    // A refused number leaves this block before SetCardNumber, so the row keeps what it had and
    // the mask comes back on focus out.
    IgnoreAbort([this] {
        const QString digits = text().trimmed().isEmpty() ? QString() : AcceptTypedCardNumber(text());
        SetCardNumber(*m_cards, digits);
        // Enter and the later loss of focus can both finish the edit; remembering the accepted
        // digits makes the second one find no change.
        m_opened = digits;
        setText(digits);
    });
}

} // namespace morvian
