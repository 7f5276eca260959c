/*
 * Turns one page's positioned texts back into reading lines for the rest of the program: non-empty
 * texts are picked by pointer, sorted by position and joined with tabs. A page number out of range
 * gives an empty list.
 */
#include "PageModel.h"

#include <algorithm>

namespace morvian {

QStringList PreparedReport::pageLines(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    QList<const PagePrimitive*> texts;
    for (const PagePrimitive& p : pages[page].items)
        if (p.kind == PagePrimitive::Text && !p.text.isEmpty())
            texts << &p;
    std::stable_sort(texts.begin(), texts.end(), [](const PagePrimitive* a, const PagePrimitive* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    double lineTop = -1000;
    QStringList line;
    for (const PagePrimitive* p : texts) {
        // lineTop stays at the line's first text: after a top of 10.0, one at 10.4 joins the line
        // and one at 10.6 opens a new one.
        if (qAbs(p->rect.top() - lineTop) > 0.5) {
            if (!line.isEmpty())
                out << line.join(QLatin1Char('\t'));
            line.clear();
            lineTop = p->rect.top();
        }
        line << p->text;
    }
    if (!line.isEmpty())
        out << line.join(QLatin1Char('\t'));
    return out;
}

} // namespace morvian
