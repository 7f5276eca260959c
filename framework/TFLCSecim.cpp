/*
 * Fills a tick list from texts and reads the ticks back as codes, while the two buttons only end
 * the dialog with accept or reject. No code is stored beside an item: codeOfItem cuts it from the
 * text each time, so filling, reading and ticking share one rule. Showing the dialog also queues a
 * call of the process-wide hook, if one is set.
 */
#include "TFLCSecim.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace morvian {

TFLCSecim::TFLCSecim(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    resize(320, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    CLB = new QListWidget(this);
    CLB->setObjectName(QStringLiteral("CLB"));
    KeepUntranslated(CLB); // codes and names from the table
    layout->addWidget(CLB, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BtnPost = new QPushButton(QStringLiteral("&Tamam"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    for (QPushButton* b : {BtnPost, BtnVazgec}) {
        b->setMinimumWidth(96);
        // QDialog makes an auto-default button answer Enter for the whole dialog, so Enter in the
        // list would close it.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    connect(BtnPost, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFLCSecim::codeOfItem(const QString& text)
{
    // "01 Depo" gives "01" and "B" gives "B"; a text with a leading blank gives an empty code,
    // which setItems leaves unticked and checkedCodes skips.
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

void TFLCSecim::setItems(const QStringList& texts, const QString& currentCodes)
{
    CLB->clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, CLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const QString code = codeOfItem(text);
        // The commas on both sides keep "A" from matching inside ",AB,". The codes therefore need
        // outer commas too: ",A,B," ticks A and B, while "A,B" ticks neither.
        const bool on = !code.isEmpty() && currentCodes.contains(QLatin1Char(',') + code + QLatin1Char(','));
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TFLCSecim::checkedCodes() const
{
    QStringList out;
    for (int i = 0; i < CLB->count(); ++i) {
        const QListWidgetItem* item = CLB->item(i);
        const QString code = codeOfItem(item->text());
        if (item->checkState() == Qt::Checked && !code.isEmpty())
            out << code;
    }
    return out;
}

bool TFLCSecim::setChecked(const QString& code, bool on)
{
    bool found = false;
    for (int i = 0; i < CLB->count(); ++i) {
        QListWidgetItem* item = CLB->item(i);
        // The loop runs on after a match, so items sharing a code are all set alike.
        if (codeOfItem(item->text()) == code) {
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            found = true;
        }
    }
    return found;
}

std::function<void(TFLCSecim*)>& TFLCSecim::shownHook()
{
    static std::function<void(TFLCSecim*)> hook;
    return hook;
}

void TFLCSecim::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    if (shownHook()) {
        QPointer<TFLCSecim> self(this);
        // The zero timer lets the show finish first, so the hook may close the dialog. The hook is
        // tested again because it can be cleared in between.
        QTimer::singleShot(0, this, [self] {
            if (self && shownHook())
                shownHook()(self);
        });
    }
}

} // namespace morvian
