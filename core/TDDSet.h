#pragma once
// The table dataset every list and edit window stands on: bound to one table
// or view by name, it writes its own SELECT from its properties, numbers new
// integer keys from the counter table, fills the branch and audit columns,
// applies the null and zero rules, checks declared sizes and kinds, and logs
// edits and deletions to LOG. Rows are addressed by a serial number of ours.
#include "SqlResult.h"
#include "TMorvianDB.h"
#include "schema/TableDecl.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace morvian {

class TDDTransaction;

// A field of the dataset: from the table's declaration when there is one,
// else from the result's columns.
struct TField {
    QString name;                 // upper case
    schema::FieldKind kind = schema::FieldKind::Text;
    int size = 0;                 // declared text size (0: unchecked)
    bool identity = false;        // numbered by the engine
    bool generated = false;       // computed column: never written
    bool secret = false;          // never logged, shown or exported in clear
    bool isData = true;           // false for calculated fields of the window
    bool readOnly = false;
    bool required = false;
    QString label;                // caption for grids and record pages
    QString displayFormat;        // e.g. "#,##0.00"
    QString defaultExpr;          // default expression (InitDefaultValues)

    bool isNumeric() const;
    bool isText() const;
    bool isBlobOrMemo() const;
};

// A value as text for comparing old and new values and for the change log:
// dates as "yyyy-MM-dd HH:mm:ss", whole doubles without decimals.
QString valueAsText(const QVariant& v);

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum FilterOption { foNotUseFilter = 1, foNotUseUserFilter = 2, foNotUseSubeFilter = 4 };
enum UpdateKind { ukModify = 1, ukInsert = 2, ukDelete = 4 };

class TDDSet : public QObject {
    Q_OBJECT
public:
    explicit TDDSet(QObject* parent = nullptr, TMorvianDB* connection = nullptr);
    ~TDDSet() override;

    // ---- properties, in the order the forms declare them
    QString eTableName;
    int eFilterOptions = 0;              // FilterOption flags
    QString eMasterDetayFilter;          // "DETAILFIELD=:MASTERFIELD"
    QString eFilter;
    QString eFilterUser;
    QString eFilterSube;
    QString eOrder;
    QString eTop;
    QString eColumns;
    bool eNotClrCT = false;
    bool eDistinct = false;
    bool eSubeZorunlu = false;
    bool eNotSetNumFZero = false;
    bool eNotUseWithNoLock = false;      // kept for the forms; no engine here has the hint
    int eAllowedUpdateKinds = ukModify | ukInsert | ukDelete;
    bool eInitDefaultValues = false;
    bool eEmptyStringsToNull = true;
    // The select text came from data: it is opened with the connection held
    // to reading (see ReadOnlyScope).
    bool eReadOnlySql = false;
    // Inserted rows are audited too (with their columns, secrets left out),
    // not only changes and deletions: for tables whose every change must be
    // traceable to who made it (users, groups and their rights).
    bool eLogInserts = false;
    // Values bound to the "?" placeholders of each condition, in order.
    QVariantList eFilterParams;
    QVariantList eFilterUserParams;
    QVariantList eFilterSubeParams;

    TDDTransaction* eTransaction() const { return m_transaction; }
    void setETransaction(TDDTransaction* t);

    // ---- connection, SQL text, master
    TMorvianDB* connection() const;
    void setConnection(TMorvianDB* c) { m_connection = c; }
    // A text set by the caller is used as it is (with its bound values).
    void setSqlText(const QString& sql, const QVariantList& params = {});
    QString sqlText() const { return m_sql; }
    QVariantList sqlParams() const { return m_sqlParams; }
    // True when the text was written from the properties (not set by a caller).
    bool sqlFromProperties() const { return m_sqlFromProperties || m_sql.isEmpty(); }
    // The SELECT the properties give, with its bound values.
    QString buildSelect(QVariantList* params = nullptr) const;
    void setMaster(TDDSet* master);
    TDDSet* master() const { return m_master; }
    QString TableNameFind() const;

    // ---- fields
    // Declares the fields from a table declaration (labels may follow).
    void declareFields(const schema::TableDecl& decl);
    void declareField(const TField& f);
    bool hasDeclaredFields() const { return m_declared; }
    const QList<TField>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    const TField* field(const QString& name) const;
    TField* fieldMutable(const QString& name);

    // ---- open and fetch
    bool open();                          // false with lastError() on failure
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    bool CloseOpen();
    void RefreshWithoutBlink();
    void RefreshRecord();
    bool OpenFix();
    void ModifyTable();
    void AlterTable();
    void InitDefaultValues();
    // Rows are read in chunks; the grid asks for more as it scrolls.
    bool canFetchMore() const;
    int fetchMore(int count = 256);
    void fetchAll();
    int fetchChunk = 256;
    const SqlError& lastError() const { return m_lastError; }

    // ---- navigation (moving away from an edited row posts it)
    int recordCount() const { return m_rows.size(); }
    int recNo() const { return m_current; }      // -1 when empty
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);
    // Finds the row whose field has the value (fetching as needed).
    bool locate(const QString& fieldName, const QVariant& value);
    quint64 rowSerial(int row) const;
    int rowOfSerial(quint64 serial) const;

    // ---- values
    QVariant value(const QString& fieldName) const;          // current row
    QVariant value(int row, int fieldIndex) const;
    QVariant oldValue(const QString& fieldName) const;
    void setValue(const QString& fieldName, const QVariant& v); // puts the row in edit when browsing
    bool isModified() const;                                  // current row has changes not posted

    // ---- states
    DataSetState state() const { return m_state; }
    void append();                   // new row at the end, in insert state
    void insert() { append(); }
    void edit();
    void post();                     // throws AbortFlowException when a rule or the engine refuses
    void cancel();
    void remove();                   // deletes the current row
    bool Clone();

    // ---- diagnostics and messages
    void CheckForInvalidData();
    QString DDSetExcStr(const QString& message) const;
    bool HasChanges() const;
    bool HasUncommittedChanges() const;
    int SayacBul();

    // Filter text of the platform dataset: refused while in a transaction
    // group; otherwise an extra condition applied at the next open.
    void setFilterText(const QString& text, const QVariantList& params = {});
    void setFiltered(bool on);
    QString filterText() const { return m_filterText; }
    bool filtered() const { return m_filtered; }

    // ---- the window's hooks
    std::function<void(TDDSet&)> BeforeOpen, AfterOpen, AfterClose;
    std::function<void(TDDSet&)> BeforeInsert, OnNewRecord, AfterInsert;
    std::function<void(TDDSet&)> BeforeEdit, AfterEdit;
    std::function<void(TDDSet&)> BeforePost, AfterPost;
    std::function<void(TDDSet&)> BeforeDelete, AfterDelete;
    std::function<void(TDDSet&)> BeforeCancel, AfterCancel;
    std::function<void(TDDSet&)> AfterScroll;
    // A field is about to take a new value: the hook may refuse it (after
    // its message) by throwing AbortFlowException; the row keeps its value.
    std::function<void(TDDSet&, const QString& field, const QVariant& value)> OnValidate;
    // The message shown when the engine refuses a write; the standard window
    // puts its own texts here. The default names the kind of failure.
    std::function<QString(TDDSet&, const SqlError&)> OnPostError;

signals:
    void opened();
    void closed();
    void rowsFetched(int first, int last);      // rows appended by fetching
    void rowInserted(int row);                  // a new row was appended by append()
    void rowRemoved(int row);
    void rowChanged(int row);                   // values of a row changed
    void currentChanged(int row);
    void stateChanged(DataSetState state);

private:
    friend class TDDTransaction;
    struct Row {
        quint64 serial = 0;
        QVariantList values;
        QVariantList original;   // as read (or as last posted)
        bool isNew = false;      // inserted, not yet written (cached group) or being inserted
        bool fresh = false;      // values just returned by the engine's write: no re-read needed
    };
    struct Pending {             // cached changes waiting for the group's Post
        QList<QVariant> deletedKeys;
        QList<Row> deletedRows;          // what was deleted, for the change log
        QList<quint64> inserted;
        QSet<quint64> insertedSet;       // the same serials, for look-ups
        QList<quint64> updated;
        QHash<quint64, QStringList> modifiedFields;
    };

    bool cachedMode() const;
    void fieldsFromResult(const QStringList& columns);
    void readRows(int count);
    void drainCursor();
    void noteCursorEnd();
    void releaseCursor();
    void setCurrent(int row);
    void checkPostRules(const Row& r);
    void applyBeforePostRules(Row& r, bool inserting);
    SqlError writeRow(TMorvianDB& db, Row& r, bool inserting, const QStringList& changed);
    SqlError deleteRow(TMorvianDB& db, const QVariant& key);
    [[noreturn]] void failWrite(const SqlError& e);
    void writeChangeLog(TMorvianDB& db, const Row& r, const QStringList& changed);
    void writeDeleteLog(TMorvianDB& db, const Row& r);
    void writeInsertLog(TMorvianDB& db, const Row& r);
    void writeLogRow(TMorvianDB& db, const QString& op, const QString& table, const QString& key,
                     const QString& change, const QString& contents);
    QStringList changedFields(const Row& r) const;
    QString tableForWrite() const;
    QString keyField() const;
    void reReadRow(Row& r);
    SqlError applyPending(TMorvianDB& db);  // group Post: write cached changes
    void restorePending();
    void clearPending();
    void setState(DataSetState s);
    [[noreturn]] void refuse(const QString& message);

    QPointer<TMorvianDB> m_connection;
    QPointer<TDDSet> m_master;
    QList<QPointer<TDDSet>> m_details;
    TDDTransaction* m_transaction = nullptr;
    QString m_sql;
    QVariantList m_sqlParams;
    bool m_sqlFromProperties = false;
    QString m_filterText;
    QVariantList m_filterParams;
    bool m_filtered = false;

    QList<TField> m_fields;
    bool m_declared = false;
    QList<Row> m_rows;
    std::unique_ptr<SqlCursor> m_cursor;
    // Rows read off the cursor ahead of the fetches, because another
    // statement was about to run on a connection the cursor held (already
    // in field order); the fetches hand them out first.
    QList<QVariantList> m_drained;
    qsizetype m_drainedNext = 0;
    QPointer<TMorvianDB> m_cursorConnection;
    int m_drainId = 0;
    // INSERT texts by the set of fields written (bit i: field i), made for
    // one table, column list and engine; and where the columns the engine
    // returns go. A cached group writes thousands of rows alike.
    QHash<quint64, QString> m_insertSql;
    QString m_insertSqlTable, m_insertSqlColumns;
    Engine m_insertSqlEngine = Engine::Sqlite;
    QStringList m_returnedColumns;
    QList<int> m_returnedFields;
    // SQLite: INSERT texts without RETURNING, for rows whose every column is
    // written; the stored values then follow from the columns' affinities
    // (per field: 'I'nteger, 'N'umeric, 'R'eal, 'T'ext, 'B'lob, 0 unknown)
    // and the key is the row id.
    QHash<quint64, QString> m_insertSqlPlain;
    QByteArray m_sqliteAffinity;
    int m_sqliteRowidField = -1;
    bool m_sqliteColumnsRead = false;
    bool storedSqliteValues(TMorvianDB& db, const Row& r, const QVariantList& binds, const QList<int>& written,
                            QVariantList& stored);
    void forgetWriteTexts();
    QList<int> m_columnMap;      // result column -> field index
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_nextSerial = 1;
    DataSetState m_state = DataSetState::Inactive;
    Row m_editBackup;
    SqlError m_lastError;
    Pending m_pending;
    Pending m_applied;
    friend struct TDDSetTestAccess;
};

// Groups datasets whose changes are cached and written together in one
// database transaction, masters first.
class TDDTransaction : public QObject {
    Q_OBJECT
public:
    explicit TDDTransaction(QObject* parent = nullptr);
    ~TDDTransaction() override;

    bool CachedUpdates = true;
    bool ReadOnly = false;

    void AddDataSet(TDDSet* ds);
    void RemoveDataSet(TDDSet* ds);
    const QList<QPointer<TDDSet>>& DDSet() const { return m_members; }
    int DatasetCount() const { return m_members.size(); }
    // Writes every pending change in one transaction; on failure everything
    // rolls back, every change stays pending and AbortFlowException follows
    // the message.
    void Post();
    void Cancel();
    void Open();
    void Close();
    bool HasChanges() const;
    bool HasUncommittedChanges() const;
    TDDSet* FindDataSet(const QString& name) const;
    bool committing() const { return m_committing; }
    bool rollingBack() const { return m_rollingBack; }

private:
    QList<QPointer<TDDSet>> m_members;
    bool m_committing = false;
    bool m_rollingBack = false;
};

} // namespace morvian
