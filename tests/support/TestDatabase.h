#pragma once
// A fresh data folder and company database for one test, on the engine the
// test run names (MORVIAN_TEST_ENGINE = sqlite | pg). PostgreSQL tests read
// the server from MORVIAN_TEST_PG and work in a database of their own.
#include "ScriptedPrompt.h"
#include "core/ConnectionString.h"
#include "framework/Desk.h"

#include <QTemporaryDir>
#include <memory>

namespace morvian::test {

QString testEngine();          // "sqlite" or "pg"
bool isPostgresRun();

class TestDatabase {
public:
    // FromCopy starts on a copy of a database this test program made once by
    // a first start (a known database: the start does only what is due);
    // Fresh makes the whole schema, for tests of the first start itself.
    enum class Start { FromCopy, Fresh };
    // Starts the data module on a new database; the prompt is scripted.
    explicit TestDatabase(Start start = Start::FromCopy);
    ~TestDatabase();

    TFSDM& fsdm() { return *m_fsdm; }
    TMorvianDB& db() { return m_fsdm->DB; }
    ScriptedPrompt& prompt() { return *m_prompt; }
    QString home() const { return m_dir.path(); }
    // The company connection string (for a second connection or process).
    QString connectionString() const { return m_cs; }
    // PostgreSQL: the server and database this test works in, without a
    // schema (where the database window lists and makes companies).
    ConnectionString server() const;
    bool started() const { return m_started; }
    // PostgreSQL: the server ends the desk connection's session from a
    // second connection, as a dropped network would; false when it could not.
    bool terminateServerSession();

private:
    QTemporaryDir m_dir;
    QString m_cs;
    QString m_database;      // PostgreSQL: this test's copy of the template
    QString m_schema;
    QString m_setupSchema;
    std::shared_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<TFSDM> m_fsdm;
    bool m_started = false;
};

} // namespace morvian::test
