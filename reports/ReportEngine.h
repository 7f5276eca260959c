#pragma once
// The banded report engine: lays a design out over its data into pages of
// positioned primitives (PageModel.h). It knows no window and no database;
// the runner binds the data and fills the environment.
#include "PageModel.h"
#include "ReportDesign.h"
#include "ReportEnvironment.h"

#include <QHash>

namespace morvian {

class ReportDataSource;


class ReportEngine {
public:
    ReportEngine(ReportDesign design, ReportEnvironment env);
    ~ReportEngine();
    // Binds a source under frDB ... frDB6 (not owned; must outlive prepare()).
    void bind(const QString& name, ReportDataSource* source);
    ReportDataSource* source(const QString& name) const;
    const ReportDesign& design() const { return m_design; }
    ReportEnvironment& environment() { return m_env; }
    // Lays the report out. Faults of the design or the data are in the
    // prepared report's notes; the pages made so far are kept.
    PreparedReport prepare(const QString& reportName = QString());

private:
    ReportDesign m_design;
    ReportEnvironment m_env;
    QHash<QString, ReportDataSource*> m_sources;
};

// The names the data sources are bound under, in the order names are looked up.
const QStringList& reportSourceNames();

} // namespace morvian
