#pragma once
// What the window opener needs from a standard list window (the table
// window and the query window): its list dataset, its page control and the
// handful of fields an opener sets before showing it and reads afterwards.
// The opener talks to this and nothing else, so a standard window can be
// built on QDialog or on a main-window style widget alike.
//
// A filter travelling between windows is a condition the program wrote with
// "?" placeholders and the values bound to them; a value never becomes part
// of the text.
#include <QString>
#include <QVariantList>

class QTabWidget;

namespace morvian {

class TDDSet;

struct BoundFilter {
    QString condition;      // e.g. "UYEID=?"; written by the program, never typed by a user
    QVariantList params;    // one value per "?", in order

    BoundFilter() = default;
    BoundFilter(const QString& c, const QVariantList& p = {}) : condition(c), params(p) {}
    BoundFilter(const char* c) : condition(QString::fromUtf8(c)) {}

    bool isEmpty() const { return condition.trimmed().isEmpty(); }
    bool operator==(const BoundFilter& o) const
    {
        return condition.trimmed() == o.condition.trimmed() && params == o.params;
    }
    bool operator!=(const BoundFilter& o) const { return !(*this == o); }
    // A condition carries no literal text and no second statement, and has a
    // value for every placeholder: values arrive bound or not at all.
    bool isWellFormed() const
    {
        if (condition.contains(QLatin1Char('\'')) || condition.contains(QLatin1Char(';'))
            || condition.contains(QLatin1String("--")) || condition.contains(QLatin1String("/*")))
            return false;
        return condition.count(QLatin1Char('?')) == params.size();
    }
    // this AND other, each bracketed so that an OR inside either keeps its
    // meaning; an empty side drops out.
    BoundFilter andAlso(const BoundFilter& other) const
    {
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return other;
        return {QStringLiteral("(") + condition.trimmed() + QStringLiteral(") AND (") + other.condition.trimmed()
                    + QLatin1Char(')'),
                params + other.params};
    }
};

class IStdWindow {
public:
    virtual ~IStdWindow() = default;

    // The dataset behind the list grid (tGrid); every list operation of the
    // opener works on it. Never null once the window is constructed.
    virtual TDDSet* gridDataSet() const = 0;
    // The page control PC (0 list page, 1 record page, 2 detail page); null
    // when the window has none.
    virtual QTabWidget* pageControl() const = 0;
    // A query window (its dataset runs a SELECT of its own) rather than a
    // table window.
    virtual bool isQueryWindow() const { return false; }

    // ---- set by the opener before the window is shown
    BoundFilter FCSRFilitre;   // the filter the opener passed
    BoundFilter OrgEFilter;    // table windows: the same; query windows fill it themselves
    int AP = 0;                // start page: 0 list, 1 record, 2 detail
    bool Modal = false;        // runs modally for another window
    bool SecModu = false;      // selection mode: Seç returns the current record

    // ---- set by the window, read by the opener after it closed
    bool Secildi = false;      // a record was picked (its key is in PickedValue)
    // The modal result of a window that is not a QDialog (a dialog's own
    // result() is used otherwise); 99 after a pick.
    int ModalResult = 0;
};

} // namespace morvian
