/*
 * Converts an amount between two edit boxes, with neither of them fixed as the input. An event
 * filter on both boxes remembers which one had the focus last and converts at once on Enter. The
 * convert button uses that remembered box, and both ways end in ConvertFrom.
 */
#include "TFYTLCevir.h"

#include "LiraConverter.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

TFYTLCevir::TFYTLCevir(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FYTLCevir"));
    setWindowTitle(QStringLiteral("TL-YTL Dönüsüm"));
    ETL = new QLineEdit(this);
    ETL->setObjectName(QStringLiteral("ETL"));
    EYTL = new QLineEdit(this);
    EYTL->setObjectName(QStringLiteral("EYTL"));
    for (QLineEdit* e : {ETL, EYTL}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
    }
    BtnCevir = new QPushButton(QStringLiteral("&Çevir"), this);
    BtnCevir->setObjectName(QStringLiteral("BtnCevir"));
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    // In a dialog, an auto-default button would be pressed by Enter; here Enter belongs to the
    // boxes.
    for (QPushButton* b : {BtnCevir, BtnKapat})
        b->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("TL"), ETL);
    form->addRow(QStringLiteral("YTL"), EYTL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnCevir);
    buttons->addWidget(BtnKapat);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    // The button needs a source even before a box has had the focus, so the old lira box is the
    // starting one.
    m_last = ETL;
    connect(BtnCevir, &QPushButton::clicked, this, [this] { ConvertFrom(m_last); });
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFYTLCevir::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the two boxes are watched, so moving the focus to the button does not change the
    // remembered source.
    if (box && event->type() == QEvent::FocusIn)
        m_last = box;
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ConvertFrom(box);
            // The key is used up here and does not travel on to the dialog.
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

void TFYTLCevir::ConvertFrom(QLineEdit* source)
{
    QLineEdit* target = source == ETL ? EYTL : ETL;
    const std::optional<Money> amount = Money::parse(source->text());
    std::optional<Money> converted;
    if (amount)
        converted = source == ETL ? NewLiraOf(*amount) : OldLiraOf(*amount);
    // New lira is shown with two decimals, old lira with none. A failed parse or conversion clears
    // the target, so no earlier result stands beside a new amount.
    target->setText(converted ? converted->format(source == ETL ? 2 : 0) : QString());
    m_last = source;
    source->setFocus();
    source->selectAll();
}

} // namespace morvian
