#pragma once
// A condition the program wrote with "?" placeholders and the values bound to
// them, in order. Filters travel between windows, list filters and datasets in
// this form; a value never becomes part of the text.
#include <QString>
#include <QVariantList>

namespace morvian {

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

} // namespace morvian
