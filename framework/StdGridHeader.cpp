/*
 * Lays one line edit under each section of a horizontal header and draws a strip of texts at the
 * same column positions. The editor list is indexed by logical column. Section changes lead to
 * placeEditors, which waits while a PlacementHold is alive. Typed text goes through
 * applyIfChanged, which compares it with the texts last applied and emits filterChanged only for a
 * difference. StdFooterBar stores no positions and asks the header for them at each paint.
 */
#include "StdGridHeader.h"

#include "core/Dictionary.h"
#include "core/TypedFilter.h"

#include <QAbstractItemModel>
#include <QDate>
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

// Calls the base class by name: the overridden sizeHint counts the filter row too and would put
// the editors below it.
int StdGridHeader::captionHeight() const
{
    return QHeaderView::sizeHint().height();
}

QSize StdGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // With a caption height of 24 and a font height of 16 the hint is 50; placeEditors then has 26
    // for the row and 24 for an editor inside its margins.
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
    // The caption is centred in the rectangle it gets, so the full height would push it down
    // behind the editor.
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
        e->setPlaceholderText(TranslateText(text));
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
        // Recorded as already applied, so leaving the cell later does not emit filterChanged for a
        // text set by the program.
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
    // Removing and adding at the end keeps list position equal to logical column, and the
    // remaining editors keep their text.
    while (m_editors.size() > n)
        delete m_editors.takeLast();
    while (m_editors.size() < n) {
        const int logical = m_editors.size();
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Filtre%1").arg(logical));
        // Editors made after the window's translation speak the session's language too.
        e->setPlaceholderText(TranslateText(m_placeholder));
        e->setFrame(false);
        e->setVisible(m_filterRow);
        e->installEventFilter(this);
        // Enter raises both signals; the second finds the text already recorded and emits nothing.
        connect(e, &QLineEdit::returnPressed, this, &StdGridHeader::applyIfChanged);
        connect(e, &QLineEdit::editingFinished, this, &StdGridHeader::applyIfChanged);
        m_editors << e;
    }
    placeEditors();
}

// Compares the whole row, not just the sender, so several changed cells give one signal. A column
// without a record counts as empty.
void StdGridHeader::applyIfChanged()
{
    bool changed = false;
    for (int i = 0; i < m_editors.size(); ++i) {
        const QString t = m_editors[i]->text().trimmed();
        if (m_applied.value(i) != t) {
            // Recorded before the signal goes out, so an editor losing focus while a listener runs
            // does not emit again for the same text.
            m_applied[i] = t;
            changed = true;
        }
    }
    if (changed)
        emit filterChanged();
}

void StdGridHeader::setFilterMistake(int logical, const QString& text)
{
    QLineEdit* e = filterEditor(logical);
    // An unmarked cell has no property and reads as empty, so clearing it again stops here and
    // leaves the style sheet alone.
    if (!e || e->property("mistake").toString() == text)
        return;
    e->setProperty("mistake", text);
    e->setToolTip(text);
    e->setStyleSheet(text.isEmpty() ? QString()
                                    : QStringLiteral("QLineEdit { background: #ffd0d0; color: #8b0000; }"));
}

QString StdGridHeader::filterMistake(int logical) const
{
    QLineEdit* e = filterEditor(logical);
    return e ? e->property("mistake").toString() : QString();
}

// False means the key was not used, and eventFilter passes it on. With days 1, ">=05.03.2024" is
// split into the mark and the date and comes back as ">=06.03.2024". An empty cell, or one holding
// just a comparison, gets today itself, without the step.
bool StdGridHeader::stepDate(int logical, int days)
{
    QLineEdit* e = filterEditor(logical);
    if (!e || !isDateColumn || !isDateColumn(logical))
        return false;
    // A comparison in front stays.
    QString text = e->text().trimmed();
    QString mark;
    // The two-character marks come first: "<" would match "<>" too and leave ">" in front of the
    // date.
    for (const char* m : {"<>", ">=", "<=", ">", "<", "="})
        if (text.startsWith(QLatin1String(m))) {
            mark = QLatin1String(m);
            text = text.mid(mark.size()).trimmed();
            break;
        }
    const QDate now = today ? today() : QDate::currentDate();
    QDate day = now;
    if (!text.isEmpty()) {
        const auto span = TypedDateSpan(text, now);
        if (!span || span->first != span->second)
            return false;   // a month or a year is left as typed
        day = span->first.addDays(days);
    }
    e->setText(mark + day.toString(QStringLiteral("dd.MM.yyyy")));
    applyIfChanged();
    return true;
}

bool StdGridHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int logical = m_editors.indexOf(qobject_cast<QLineEdit*>(watched));
        auto* k = static_cast<QKeyEvent*>(event);
        if (logical >= 0 && k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
            && stepDate(logical, k->key() == Qt::Key_Down ? 1 : -1))
            return true;
    }
    return QHeaderView::eventFilter(watched, event);
}

// Holds are counted, so they can nest, and the guarded pointer lets the header be destroyed before
// the hold.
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
        // With 4 pixels or less under the captions an editor would be at most 2 high after its
        // margins, so it is hidden.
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
    // The bar and the header may start at different x positions, so both are measured in the
    // window they must share. With the header at 30 and the bar at 10 the offset is 20; a section
    // at 100, 80 wide, gets a text rectangle from 124, 72 wide.
    const int offset = m_header->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::Text));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const int logical = it.key();
        // The keys come from the caller and may name columns the header does not have; those are
        // skipped.
        if (logical < 0 || logical >= m_header->count() || m_header->isSectionHidden(logical))
            continue;
        const QRect r(offset + m_header->sectionViewportPosition(logical) + 4, 0,
                      m_header->sectionSize(logical) - 8, height());
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

} // namespace morvian
