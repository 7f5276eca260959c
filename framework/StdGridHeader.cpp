#include "StdGridHeader.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>

namespace morvian {

namespace {
constexpr int kEditorMargin = 1;
}

StdGridHeader::StdGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { rebuildEditors(); });
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { placeEditors(); });
}

int StdGridHeader::captionHeight() const
{
    return QHeaderView::sizeHint().height();
}

QSize StdGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (m_filterRow)
        s.setHeight(s.height() + fontMetrics().height() + 10);
    return s;
}

void StdGridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    if (!m_filterRow) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    QRect top = rect;
    top.setHeight(captionHeight());
    QHeaderView::paintSection(painter, top, logical);
}

void StdGridHeader::setFilterRowVisible(bool on)
{
    if (m_filterRow == on)
        return;
    m_filterRow = on;
    for (QLineEdit* e : m_editors)
        e->setVisible(on);
    updateGeometry();
    placeEditors();
}

void StdGridHeader::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    for (QLineEdit* e : m_editors)
        e->setPlaceholderText(text);
}

QString StdGridHeader::filterText(int logical) const
{
    QLineEdit* e = filterEditor(logical);
    return e ? e->text().trimmed() : QString();
}

void StdGridHeader::setFilterText(int logical, const QString& text)
{
    if (QLineEdit* e = filterEditor(logical)) {
        e->setText(text);
        m_applied[logical] = text.trimmed();
    }
}

void StdGridHeader::clearFilters()
{
    for (QLineEdit* e : m_editors)
        e->clear();
    m_applied.clear();
}

QLineEdit* StdGridHeader::filterEditor(int logical) const
{
    return logical >= 0 && logical < m_editors.size() ? m_editors[logical] : nullptr;
}

void StdGridHeader::rebuildEditors()
{
    const int n = count();
    while (m_editors.size() > n)
        delete m_editors.takeLast();
    while (m_editors.size() < n) {
        const int logical = m_editors.size();
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Filtre%1").arg(logical));
        e->setPlaceholderText(m_placeholder);
        e->setFrame(false);
        e->setVisible(m_filterRow);
        e->installEventFilter(this);
        auto apply = [this] {
            bool changed = false;
            for (int i = 0; i < m_editors.size(); ++i) {
                const QString t = m_editors[i]->text().trimmed();
                if (m_applied.value(i) != t) {
                    m_applied[i] = t;
                    changed = true;
                }
            }
            if (changed)
                emit filterChanged();
        };
        connect(e, &QLineEdit::returnPressed, this, apply);
        connect(e, &QLineEdit::editingFinished, this, apply);
        m_editors << e;
    }
    placeEditors();
}

StdGridHeader::PlacementHold::PlacementHold(StdGridHeader* header) : m_header(header)
{
    if (m_header)
        ++m_header->m_hold;
}

StdGridHeader::PlacementHold::~PlacementHold()
{
    if (m_header && --m_header->m_hold == 0 && m_header->m_placePending)
        m_header->placeEditors();
}

void StdGridHeader::placeEditors()
{
    if (m_hold > 0) {
        m_placePending = true;
        return;
    }
    m_placePending = false;
    const int top = captionHeight();
    const int h = height() - top;
    for (int i = 0; i < m_editors.size(); ++i) {
        QLineEdit* e = m_editors[i];
        if (!m_filterRow || isSectionHidden(i) || h <= 4) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(i) + kEditorMargin, top + kEditorMargin,
                       sectionSize(i) - 2 * kEditorMargin, h - 2 * kEditorMargin);
        e->show();
    }
}

void StdGridHeader::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    placeEditors();
}

bool StdGridHeader::event(QEvent* e)
{
    // Scrolling moves the sections without resizing anything.
    if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint)
        placeEditors();
    return QHeaderView::event(e);
}

StdFooterBar::StdFooterBar(QHeaderView* header, QWidget* parent) : QWidget(parent), m_header(header)
{
    setObjectName(QStringLiteral("GBAlt"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    auto redraw = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, redraw);
    connect(header, &QHeaderView::sectionMoved, this, redraw);
    connect(header, &QHeaderView::geometriesChanged, this, redraw);
}

void StdFooterBar::setTexts(const QHash<int, QString>& byLogicalColumn)
{
    m_texts = byLogicalColumn;
    update();
}

QSize StdFooterBar::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void StdFooterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_header)
        return;
    const int offset = m_header->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::Text));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const int logical = it.key();
        if (logical < 0 || logical >= m_header->count() || m_header->isSectionHidden(logical))
            continue;
        const QRect r(offset + m_header->sectionViewportPosition(logical) + 4, 0,
                      m_header->sectionSize(logical) - 8, height());
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

} // namespace morvian
