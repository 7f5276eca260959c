/*
 * Turns the freeze row being edited into a FreezeChange, loads its preview and shows the resulting
 * text in a label of fixed height. The height is set at construction and again when the font or
 * style changes.
 */
#include "FreezePreviewLabel.h"

#include "FreezeRows.h"
#include "core/TDDSet.h"

#include <QEvent>

namespace morvian {

namespace {
// The preview's two lines, a third when the months wrap.
constexpr int kLines = 3;
} // namespace

FreezePreviewLabel::FreezePreviewLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("LOnizleme"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    keepRoom();
}

void FreezePreviewLabel::showFor(TMorvianDB* db, const TDDSet& ds, const QVariant& contract)
{
    const bool editing = ds.isActive() && (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert);
    QString text;
    if (editing && db) {
        FreezeChange change = FreezeChangeOf(ds);
        // The row's own contract wins; FreezeChangeOf turns a missing one into 0, and only then is
        // the passed contract used.
        if (change.contractId == 0 && !contract.isNull())
            change.contractId = contract.toInt();
        text = FreezePreviewText(LoadFreezePreview(*db, change));
    }
    setText(text);
}

void FreezePreviewLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        keepRoom();
}

void FreezePreviewLabel::keepRoom()
{
    const QMargins m = contentsMargins();
    // With a line spacing of 16 and no margins this gives 48 pixels, whatever the text.
    setFixedHeight(fontMetrics().lineSpacing() * kLines + m.top() + m.bottom() + 2 * margin());
}

} // namespace morvian
