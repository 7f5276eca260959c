/*
 * Takes the views that stand on a table or view out of the way of a schema change and makes them
 * again afterwards. SetAsideDependentViews collects them, from the engine's catalogue or by
 * reading view texts, drops them by falling depth and returns what is needed to rebuild them. The
 * caller keeps that list and gives it to PutBackViews, which creates by rising depth. Texts given
 * to RememberViewText stay for the life of the process as a second source.
 */
#include "DependentViews.h"
#include "QueryOps.h"
#include "SchemaStatements.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace morvian {

namespace {

QHash<QString, QString>& installedTexts()
{
    static QHash<QString, QString> texts;
    return texts;
}

// A quote inside a name is doubled, as SQL asks: a"b becomes "a""b".
QString quotedIdent(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QList<SavedView> catalogDependents(TMorvianDB& conn, const QString& object)
{
    QList<SavedView> out;
    const SqlResult r = conn.exec(conn.dialect().dependentViewsSql(), {object.toUpper()});
    if (!r.ok()) {
        TraceSql(QStringLiteral("Bagimli viewler okunamadi: ") + r.error.message, true);
        return out;
    }
    for (const QVariantList& row : r.rows) {
        SavedView v;
        const bool materialized = row.value(2).toString() == QLatin1String("m");
        const QString kind = materialized ? QStringLiteral("MATERIALIZED VIEW") : QStringLiteral("VIEW");
        v.name = row.value(1).toString().toUpper();
        v.sqlName = quotedIdent(row.value(0).toString()) + QLatin1Char('.') + quotedIdent(row.value(1).toString());
        v.depth = row.value(3).toInt();
        QString def = row.value(4).toString().trimmed();
        if (def.endsWith(QLatin1Char(';')))
            def.chop(1);
        // The opening words matter later: from them SetAsideDependentViews tells the kind of view,
        // and so which DROP to use.
        v.createSql = QStringLiteral("CREATE %1 %2 AS\n%3").arg(kind, v.sqlName, def);
        // A dropped view takes its comment with it, so the comment is kept as a statement of its
        // own.
        if (!row.value(5).isNull())
            v.commentSql = QStringLiteral("COMMENT ON %1 %2 IS %3")
                               .arg(kind, v.sqlName, Dialect::quote(row.value(5).toString()));
        out << v;
    }
    return out;
}

QList<SavedView> textDependents(TMorvianDB& conn, const QString& object)
{
    // Each view's own text is kept; a view depends on the names it mentions.
    const SqlResult r = conn.exec(conn.dialect().viewTextsSql());
    QList<SavedView> out;
    if (!r.ok())
        return out;
    QHash<QString, int> depth;
    QStringList frontier{object.toUpper()};
    // The level limit ends the walk for views that mention each other in a circle, whose depth
    // would otherwise keep growing.
    for (int level = 1; !frontier.isEmpty() && level < 32; ++level) {
        QStringList next;
        for (const QString& used : frontier) {
            // Whole words only: \b keeps STOCK from matching STOCK_OLD, as the underscore counts
            // as part of the word.
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(used)),
                                          QRegularExpression::CaseInsensitiveOption);
            for (const QVariantList& row : r.rows) {
                const QString name = row.value(0).toString().toUpper();
                if (name == object.toUpper() || !row.value(1).toString().contains(word))
                    continue;
                // Found twice on one level, a view is queued once.
                if (depth.value(name) < level) {
                    depth[name] = level;
                    next << name;
                }
            }
        }
        frontier = next;
    }
    for (const QVariantList& row : r.rows) {
        const QString name = row.value(0).toString().toUpper();
        if (!depth.contains(name))
            continue;
        SavedView v;
        v.name = name;
        v.sqlName = row.value(0).toString();
        v.depth = depth.value(name);
        v.createSql = row.value(1).toString();
        out << v;
    }
    return out;
}

} // namespace

// A later text for the same name replaces the earlier one. The upper-case key matches
// SavedView::name, by which PutBackViews looks it up.
void RememberViewText(const QString& name, const QString& createSql) { installedTexts().insert(name.toUpper(), createSql); }

QList<SavedView> SetAsideDependentViews(TMorvianDB& conn, const QString& object)
{
    // An engine that records dependencies is asked; otherwise the view texts are read.
    QList<SavedView> views = conn.dialect().dependentViewsSql().isEmpty() ? textDependents(conn, object)
                                                                          : catalogDependents(conn, object);
    std::stable_sort(views.begin(), views.end(), [](const SavedView& a, const SavedView& b) { return a.depth > b.depth; });
    for (const SavedView& v : views) {
        const bool materialized = v.createSql.startsWith(QLatin1String("CREATE MATERIALIZED"));
        RunSchemaStatement(QStringLiteral("DROP %1 IF EXISTS %2")
                               .arg(materialized ? QStringLiteral("MATERIALIZED VIEW") : QStringLiteral("VIEW"), v.sqlName),
                           conn, false);
    }
    return views;
}

void PutBackViews(TMorvianDB& conn, const QList<SavedView>& views)
{
    QList<SavedView> ordered = views;
    std::stable_sort(ordered.begin(), ordered.end(), [](const SavedView& a, const SavedView& b) { return a.depth < b.depth; });
    for (const SavedView& v : ordered) {
        // A view made anew since the drop, or one whose DROP failed, is kept as it stands, without
        // the saved comment.
        if (conn.viewExists(v.name))
            continue;
        bool ok = RunSchemaStatement(v.createSql, conn, false);
        if (!ok) {
            // The saved text can fail when the schema change removed a column it names; the
            // remembered text may fit the new shape.
            const QString installed = installedTexts().value(v.name);
            if (!installed.isEmpty())
                ok = RunSchemaStatement(installed, conn, false);
        }
        if (ok && !v.commentSql.isEmpty())
            RunSchemaStatement(v.commentSql, conn, false);
    }
}

} // namespace morvian
