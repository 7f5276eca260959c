// A run's compiling of the design and what its expressions read: fields,
// the module's functions and the sums.
#include "ReportRun.h"

#include "ReportData.h"
#include "ReportEngine.h"
#include "Yaziyla.h"

namespace morvian::report_run {

// The result is always centred vertically; an empty or unknown word means left.
int alignmentOf(const QString& a)
{
    if (a.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (a.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A Money passes through unchanged, and a value that cannot be converted becomes zero. Callers for
// whom null must differ from zero have to test for it first, as accumulateRow does.
Money moneyOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    return Money::fromVariant(v).value_or(Money());
}

// Turns the design's bands into m_bands, m_accs, m_charts and m_sections in one pass, then
// resolves what needs the complete list: footer pairs and default data bands. A band has the same
// index in m_bands as in the design, and other structures refer to bands by that number. The
// compiled entries point into the design, which must stay alive and unchanged during the run.
void Run::compile()
{
    QString err;
    int pendingParent = -1;
    QList<int> pendingHeaders;
    // Points into m_sections, whose elements may move when it grows, so it is set again after each
    // append.
    Section* current = nullptr;
    for (int i = 0; i < m_design.bands.size(); ++i) {
        const ReportBand& b = m_design.bands[i];
        CompiledBand cb;
        cb.band = &b;
        cb.index = i;
        if (b.type == BandType::GroupHeader) {
            // The condition is wrapped in brackets to compile as an expression. No call list is
            // passed here or for chart texts, so only the texts of text and barcode objects create
            // accumulators.
            cb.condition = CompiledText::compile(QLatin1Char('[') + b.condition + QLatin1Char(']'), nullptr, &err);
            if (b.condition.isEmpty())
                note(QStringLiteral("Grup bandının koşulu yok: ") + b.name);
        }
        // Compiling the objects appends their aggregate calls to m_calls, so those from this index
        // on belong to this band.
        const int firstCall = m_calls.size();
        for (const ReportObject& o : b.objects) {
            CompiledObject co;
            co.object = &o;
            co.align = alignmentOf(o.align);
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
                co.text = CompiledText::compile(o.text, &m_calls, &err);
            if (o.type == ObjectType::Chart) {
                co.text = CompiledText::compile(o.text, nullptr, &err);
                ChartGroups g;
                g.category = CompiledText::compile(o.chartCategory, nullptr, &err);
                g.value = CompiledText::compile(o.chartValue, nullptr, &err);
                g.dataBand = -1;
                // All bands are searched, not only those compiled so far, because a chart may
                // stand before its data band. Names ignore case, and the last match wins.
                for (int k = 0; k < m_design.bands.size(); ++k)
                    if (!o.chartBand.isEmpty() && m_design.bands[k].name.compare(o.chartBand, Qt::CaseInsensitive) == 0)
                        g.dataBand = k;
                if (!o.chartBand.isEmpty() && g.dataBand < 0)
                    note(QStringLiteral("Grafiğin bandı bulunamadı: ") + o.chartBand);
                // The index is taken before the append, so it is the position the new groups get.
                co.chart = m_charts.size();
                m_charts << g;
            }
            cb.objects << co;
        }
        // Where each new aggregate is reset, by the band it sits in.
        const ReportBand* scopeBand = &b;
        if (b.type == BandType::Child && pendingParent >= 0)
            scopeBand = &m_design.bands[pendingParent];
        // Each call gets one accumulator in the same order, so a call's position in m_calls is
        // also its position in m_accs. aggregate() relies on this for its id.
        for (int c = firstCall; c < m_calls.size(); ++c) {
            Accumulator a;
            a.function = m_calls[c].function;
            a.argument = m_calls[c].argument;
            a.dataBand = -1;
            if (!m_calls[c].dataBand.isEmpty()) {
                for (int k = 0; k < m_design.bands.size(); ++k)
                    if (m_design.bands[k].name.compare(m_calls[c].dataBand, Qt::CaseInsensitive) == 0)
                        a.dataBand = k;
                if (a.dataBand < 0)
                    note(QStringLiteral("Toplamın bandı bulunamadı: ") + m_calls[c].dataBand);
            }
            switch (scopeBand->type) {
            case BandType::GroupHeader:
                a.scope = Scope::Group;
                a.group = i;
                break;
            case BandType::GroupFooter:
                a.scope = Scope::Group;
                break;   // paired below
            case BandType::PageHeader: case BandType::PageFooter:
                a.scope = Scope::Page;
                break;
            case BandType::MasterData:
                a.scope = Scope::MasterRow;
                break;
            default:
                a.scope = Scope::Report;
            }
            // A footer's header is not known yet, so the footer's own index is stored as a
            // negative code. The offset of 2 keeps it clear of -1, which means no group: index 0
            // becomes -2 and index 6 becomes -8.
            a.group = scopeBand->type == BandType::GroupFooter ? -(i + 2) : a.group;   // resolved below
            m_accs << a;
        }
        switch (b.type) {
        case BandType::ReportTitle: m_title = i; break;
        case BandType::PageHeader: m_pageHeader = i; break;
        case BandType::ColumnHeader: m_columnHeader = i; break;
        case BandType::PageFooter: m_pageFooter = i; break;
        case BandType::Summary: m_summary = i; break;
        // Group headers stand before their master band, so they wait here until the next master
        // takes them, outermost first.
        case BandType::GroupHeader: pendingHeaders << i; break;
        case BandType::MasterData:
            m_sections.append(Section());
            current = &m_sections.last();
            current->master = i;
            current->groupHeaders = pendingHeaders;
            pendingHeaders.clear();
            break;
        // Details and group footers belong to the latest master band. Before the first one there
        // is no section to hold them, and they are left out.
        case BandType::DetailData:
            if (current)
                current->details << i;
            break;
        case BandType::GroupFooter:
            if (current)
                current->groupFooters << i;
            break;
        case BandType::Child:
            // The parent is the band directly before, already in m_bands because each pass appends
            // its band at the end. A child that opens the design has no parent and is linked to
            // nothing.
            if (pendingParent >= 0)
                m_bands[pendingParent].child = i;
            break;
        }
        if (b.type != BandType::Child)
            pendingParent = i;
        else
            pendingParent = i;   // a child may have a child of its own
        m_bands << cb;
    }
    if (!err.isEmpty())
        note(err);
    // Group footers pair with headers from the inside out; aggregates take
    // their data band and group.
    for (const Section& s : m_sections) {
        for (int k = 0; k < s.groupFooters.size(); ++k) {
            const int footer = s.groupFooters[k];
            // With headers 2 and 3 (outer first) and footers 5 and 6 (inner first), footer 5 pairs
            // with 3 and footer 6 with 2. Sums in footer 6 carry the code -8, which becomes group
            // 2. A footer beyond the number of headers gets -1.
            const int header = k < s.groupHeaders.size() ? s.groupHeaders[s.groupHeaders.size() - 1 - k] : -1;
            for (Accumulator& a : m_accs)
                if (a.group == -(footer + 2))
                    a.group = header;
        }
    }
    // A chart without a band takes the first master band's rows.
    for (ChartGroups& g : m_charts)
        if (g.dataBand < 0 && !m_sections.isEmpty())
            g.dataBand = m_sections.first().master;
    // Accumulators' default data band: the master of their section, else the first master.
    for (int ai = 0; ai < m_accs.size(); ++ai) {
        Accumulator& a = m_accs[ai];
        // A code that no pairing resolved falls back to no group.
        if (a.group < -1)
            a.group = -1;
        if (a.dataBand >= 0)
            continue;
        // In a design without a master band this stays -1, which equals no band index, so the sum
        // takes no rows.
        if (!m_sections.isEmpty())
            a.dataBand = m_sections.first().master;
    }
    if (m_design.script.contains(QLatin1String("OnAfterPrint"), Qt::CaseInsensitive))
        note(QStringLiteral("Bu dizayndaki OnAfterPrint betiği çalıştırılmadı: raporlarda betik dili yok."));
}

// Resolves a name during evaluation. With a source given, only that source is searched; otherwise
// the order is built-in names, the columns of the report sources, then the design's variables. A
// column called DATE or USER is therefore reached only with its source in front.
QVariant Run::name(const QString& source, const QString& n, bool& found)
{
    found = true;
    auto fieldOf = [&](const QString& src, const QString& field, bool& ok) -> QVariant {
        // Sources are keyed in lower case and columns in upper case, so both must be converted
        // before the lookup.
        const QString key = src.toLower();
        const auto cols = m_columns.constFind(key);
        if (cols == m_columns.constEnd()) {
            ok = false;
            return {};
        }
        const auto idx = cols->constFind(field.toUpper());
        if (idx == cols->constEnd()) {
            ok = false;
            return {};
        }
        ok = true;
        // ok tells that the column is known, not that a row has been read: without a current row,
        // value() returns an invalid QVariant.
        return m_rows.value(key).value(*idx);
    };
    if (!source.isEmpty()) {
        bool ok = false;
        QVariant v = fieldOf(source, n, ok);
        if (!ok)
            note(QStringLiteral("Alan bulunamadı: ") + source + QLatin1Char('.') + n);
        return v;
    }
    const QString upper = n.toUpper();
    if (upper == QLatin1String("PAGE") || upper == QLatin1String("PAGE#"))
        return m_pageNo;
    // The page count is not known while pages are being made, so this yields a placeholder string,
    // not a number to calculate with.
    if (upper == QLatin1String("TOTALPAGES") || upper == QLatin1String("TOTALPAGES#"))
        return kTotalPagesToken;
    if (upper == QLatin1String("DATE"))
        return m_env.now.date();
    if (upper == QLatin1String("TIME"))
        return m_env.now.time().toString(QStringLiteral("HH:mm"));
    if (upper == QLatin1String("LINE") || upper == QLatin1String("LINE#"))
        return m_line;
    if (upper == QLatin1String("USER"))
        return m_env.userCode;
    for (const QString& s : reportSourceNames()) {
        bool ok = false;
        QVariant v = fieldOf(s, n, ok);
        if (ok)
            return v;
    }
    if (m_design.variables.contains(upper))
        return m_design.variables.value(upper);
    found = false;
    // note() keeps each text once, so a field missing in a thousand rows gives one note.
    note(QStringLiteral("Alan bulunamadı: ") + n);
    return {};
}

// Runs the functions that design expressions may call; names ignore case. Arguments are read with
// value(), so a missing one arrives as an invalid QVariant instead of reaching past the list.
QVariant Run::call(const QString& n, const QList<QVariant>& args, bool& found)
{
    found = true;
    const QString f = n.toUpper();
    if (f == QLatin1String("YAZIYLA"))
        return Yaziyla(moneyOf(args.value(0)));
    if (f == QLatin1String("GETRECORDID"))
        return m_env.recordId;
    if (f == QLatin1String("AKTIFDONEMYIL") || f == QLatin1String("AKTIFDONEMAY") || f == QLatin1String("AKTIFDONEMFIRMAID"))
        return 0;   // personnel periods of the suite; none in this module
    if (f == QLatin1String("AKTIFUSERID"))
        return m_env.userId;
    if (f == QLatin1String("AKTIFSUBEID"))
        return m_env.branchId;
    if (f == QLatin1String("SETMAILEXPORTINFO")) {
        if (m_env.setMailInfo)
            m_env.setMailInfo(args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
        // Called for its effect only; the empty string prints nothing where the call stands in a
        // text.
        return QString();
    }
    // The format comes first and the value second, here and in FORMATDATETIME.
    if (f == QLatin1String("FORMATFLOAT"))
        return formatReportValue(QVariant::fromValue(moneyOf(args.value(1))), args.value(0).toString());
    if (f == QLatin1String("FORMATDATETIME"))
        return formatReportValue(args.value(1), args.value(0).toString());
    if (f == QLatin1String("UPPERCASE"))
        return args.value(0).toString().toUpper();
    found = false;
    note(QStringLiteral("Bilinmeyen işlev: ") + n);
    return {};
}

// Gives the total as it stands at this moment, so the result depends on which rows have been
// accumulated and when the scope was last reset.
QVariant Run::aggregate(int id)
{
    if (id < 0 || id >= m_accs.size())
        return {};
    const Accumulator& a = m_accs[id];
    if (a.function == QLatin1String("COUNT"))
        return a.count;
    if (a.function == QLatin1String("SUM"))
        return QVariant::fromValue(a.sum);
    // Without rows the average is zero, which also avoids dividing by zero; MIN and MAX give null
    // in that case.
    if (a.function == QLatin1String("AVG"))
        return QVariant::fromValue(a.count ? a.sum.dividedBy(a.count).value_or(Money()) : Money());
    if (a.function == QLatin1String("MIN"))
        return a.any ? QVariant::fromValue(a.min) : QVariant();
    if (a.function == QLatin1String("MAX"))
        return a.any ? QVariant::fromValue(a.max) : QVariant();
    return {};
}

// Adds the current row to the charts and sums fed by this band. The expressions read the row
// through name(), so it must be called once per row, after the row is loaded and before the next
// replaces it.
void Run::accumulateRow(int bandIndex)
{
    for (ChartGroups& g : m_charts) {
        if (g.dataBand != bandIndex)
            continue;
        // Without a value expression each row adds one, which makes the chart a count per
        // category.
        Money v = Money::fromInt(1);
        if (!g.value.isEmpty()) {
            const QVariant x = g.value.value(*this);
            if (x.isNull() || !x.isValid())
                continue;
            v = moneyOf(x);
        }
        try {
            g.add(g.category.evaluate(*this), v);
        } catch (const MoneyOverflow&) {
            note(QStringLiteral("Toplam sığmadı."));
        }
    }
    for (Accumulator& a : m_accs) {
        if (a.dataBand != bandIndex)
            continue;
        // Counted before the argument is evaluated, so rows with null count too: 10, null and 20
        // give a count of 3 and a sum of 30.
        ++a.count;
        if (!a.argument)
            continue;
        const QVariant v = evaluateNode(*a.argument, *this);
        if (v.isNull() || !v.isValid())
            continue;
        const Money m = moneyOf(v);
        try {
            a.sum += m;
        } catch (const MoneyOverflow&) {
            // An overflow is noted and the run goes on; the value still takes part in the minimum
            // and maximum below.
            note(QStringLiteral("Toplam sığmadı."));
        }
        // The first value is taken without comparing, because min and max start at zero: for 5 and
        // 8 the minimum would otherwise stay 0.
        if (!a.any || m < a.min)
            a.min = m;
        if (!a.any || m > a.max)
            a.max = m;
        a.any = true;
    }
}

// Clears the accumulators of one scope. For groups only the given header's sums are cleared, so
// inner groups need calls of their own. A band that prints these sums must be printed before the
// reset, or it shows them empty.
void Run::resetScope(Scope s, int group)
{
    for (Accumulator& a : m_accs)
        if (a.scope == s && (s != Scope::Group || a.group == group))
            a.reset();
}

} // namespace morvian::report_run
