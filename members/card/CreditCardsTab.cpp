/*
 * Builds the list and edit form for a member's payment cards and hangs the card rules on the
 * dataset's post events. The list and the number box show the mask made from KARTSONDORT. Before a
 * post the row goes through PrepareCardRow; after one, the list is read again if another card
 * still shows the default mark. Showing a member sets whether the number box may be edited.
 */
#include "CreditCardsTab.h"

#include "CardNumberEdit.h"
#include "CardOnFile.h"
#include "DetailListPanel.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace morvian {

CreditCardsTab::CreditCardsTab(MemberCardContext& card, QWidget* parent)
    : MemberDetailTab(card, QStringLiteral("UYEKREDIKARTI"), QStringLiteral("ID"), QString(), parent)
{
    setObjectName(QStringLiteral("TSKrediKarti"));
    TDDSet* ds = dataset();
    m_panel = makeListPanel(QStringLiteral("Kredi Kartları"));

    m_panel->setColumns({column(QStringLiteral("KARTNO"), QStringLiteral("Kart No"), {}, 150),
                         column(QStringLiteral("KARTSAHIBI"), QStringLiteral("Kart Sahibi"), {}, 160),
                         column(QStringLiteral("KARTSONKULLANMA"), QStringLiteral("Son Kullanma"), {}, 90),
                         column(QStringLiteral("KARTCVV2"), QStringLiteral("CVV2"), {}, 50),
                         column(QStringLiteral("VARSAYILAN"), QStringLiteral("Varsayılan"), {}, 70),
                         column(QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı"), {}, 130),
                         column(QStringLiteral("VISA_MASTER"), QStringLiteral("Visa/Master"), {}, 80)});
    m_panel->model()->setFlagFields({QStringLiteral("VARSAYILAN")});
    // The list shows the last four digits, never the sealed number, and no
    // security code at all.
    DDSetModel* model = m_panel->model();
    // Only the display and tooltip texts of two columns are replaced; an invalid QVariant means
    // that this function has nothing to say about the cell. The security code returns an empty but
    // valid string, so it counts as an answer. The mask is read from the row asked for, not from
    // the dataset's current row.
    m_panel->proxy()->cellData = [ds, model](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const QString field = model->columns().value(column);
        if (field == QLatin1String("KARTCVV2"))
            return QString();
        if (field != QLatin1String("KARTNO"))
            return {};
        return MaskedCardNumber(ds->value(row, ds->fieldIndex(QStringLiteral("KARTSONDORT"))).toString());
    };

    // This box is placed on the form by hand instead of through addEditor, because it reads and
    // writes the row itself: KARTNO holds the sealed text, which must not appear in an editor.
    m_number = new CardNumberEdit(ds);
    m_number->setObjectName(QStringLiteral("edKARTNO"));
    auto* numberLabel = new QLabel(QStringLiteral("Kart No:"), m_panel->editorParent());
    numberLabel->setObjectName(QStringLiteral("lblKARTNO"));
    numberLabel->setBuddy(m_number);
    m_number->setParent(m_panel->editorParent());
    m_number->setMaximumWidth(220);
    m_panel->form()->addRow(numberLabel, m_number);
    m_panel->addEditor(QStringLiteral("KARTSAHIBI"), QStringLiteral("Kart Sahibi"), new QLineEdit);
    auto* expiry = new QLineEdit;
    expiry->setPlaceholderText(QStringLiteral("AA/YY"));
    expiry->setMaximumWidth(90);
    m_panel->addEditor(QStringLiteral("KARTSONKULLANMA"), QStringLiteral("Son Kullanma"), expiry);
    m_panel->addEditor(QStringLiteral("VARSAYILAN"), QStringLiteral("Varsayılan"), new QCheckBox);
    m_panel->addEditor(QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı"), new QLineEdit);
    auto* brand = new QComboBox;
    // The empty first entry lets the brand stay open, and SetCardNumber fills in a brand only
    // while the field is blank.
    DDSetBinding::setValueList(brand, {QString(), QStringLiteral("Visa"), QStringLiteral("Master")});
    brand->setMaximumWidth(120);
    m_panel->addEditor(QStringLiteral("VISA_MASTER"), QStringLiteral("Visa/Master"), brand);

    // The call needs this->, as the constructor's parameter card hides the method of the same
    // name, and the parameter is not captured.
    ds->BeforePost = [this](TDDSet& cards) { PrepareCardRow(cards, *this->card().database()); };
    // The database takes the default mark from the member's other cards;
    // the list reads them again once the post is over.
    ds->AfterPost = [this](TDDSet& cards) {
        // Only a card saved as the default can take the mark from another one, so other posts need
        // no second reading.
        if (cards.value(QStringLiteral("VARSAYILAN")).toInt() != 1)
            return;
        const int flag = cards.fieldIndex(QStringLiteral("VARSAYILAN"));
        bool othersMarked = false;
        // The loaded rows still show the state before the post. With row 0 marked and row 2 just
        // saved as default, both hold 1 here, and that leftover mark is the sign that the list is
        // out of date.
        for (int r = 0; r < cards.recordCount(); ++r)
            othersMarked = othersMarked || (r != cards.recNo() && cards.value(r, flag).toInt() != 0);
        // The refresh waits for the event loop, because the dataset is still inside its post while
        // this handler runs. With the tab as context object, the call is dropped if the tab is
        // destroyed first.
        if (othersMarked)
            QTimer::singleShot(0, this, [this] {
                // By the time the timer fires the dataset may be closed or the user may be editing
                // again; reading the rows anew is left out then, so that it cannot disturb an edit
                // under way.
                if (dataset()->isActive() && dataset()->state() == DataSetState::Browse)
                    dataset()->RefreshWithoutBlink();
            });
    };
}

void CreditCardsTab::memberShown()
{
    // Either right is enough to open the box, since a user who may only insert still has to type a
    // number for a new card. With neither, the box is read-only and focusing it does not open the
    // number.
    m_number->setReadOnly(!card().canModify() && !card().canInsert());
    m_number->reload();
}

} // namespace morvian
