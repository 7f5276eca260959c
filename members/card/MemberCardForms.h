#pragma once
// The member card's own editors, laid out as data: the heading above the
// tabs (card number, names, state, flags) and the tabs "Kimlik" and "Adres".
#include <QString>
#include <QStringList>
#include <QVariantList>

class QGridLayout;
class QWidget;

namespace morvian {

class DDSetBinding;

enum class CardEditor { Line, Memo, Date, Check, Choice, EditableChoice };

struct CardField {
    const char* field;
    const char* label;
    CardEditor editor = CardEditor::Line;
    QStringList texts = {};      // Choice: the texts shown
    QVariantList values = {};    // ...and the values stored
};

// The fields of each part of the card, in order.
const QList<CardField>& cardHeadingFields();
const QList<CardField>& cardIdentityFields();
const QList<CardField>& cardAddressFields();
// The membership as the card keeps it (shown read-only; contracts carry it).
const QList<CardField>& cardMembershipFields();

// Puts the fields into a grid of `columns` label/editor pairs, each editor
// named "ed" + field and bound to it; returns the next free grid row.
int AddCardFields(QGridLayout* grid, QWidget* parent, DDSetBinding* binding, const QList<CardField>& fields,
                  int columns, int firstRow = 0);

} // namespace morvian
