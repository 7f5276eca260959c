// A standard table window built from its declaration: the list's table,
// columns, lookups and the record page's editors.
#include "TFStdDev.h"
#include "DateBoxes.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdActionControl.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "WindowOpener.h"
#include "framework/Desk.h"

#include <QFormLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace morvian {

// ------------------------------------------------------------------ declaration

void TFStdDev::declare(const StdListDeclaration& decl)
{
    m_decl = decl;
    m_declared = true;
    if (objectName() == QLatin1String("FStdDev")) {
        // The class name is cut to its last part and loses a leading T, so morvian::TFStok becomes
        // FStok. Only a window still called FStdDev is renamed; a name given earlier stays.
        const QString cls = QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1);
        setObjectName(cls.startsWith(QLatin1Char('T')) ? cls.mid(1) : cls);
    }
    setWindowTitle(decl.caption);
    // The connection goes in before buildFromDeclaration, which wires the lookups only when the
    // list's data set has one.
    if (decl.connection) {
        tDBG->setConnection(decl.connection);
        TDBD->setConnection(decl.connection);
    }
    tDBG->eTableName = decl.table;
    tDBG->eFilter = decl.filter;
    tDBG->eFilterParams = decl.filterParams;
    tDBG->eOrder = decl.order;
    tDBG->eColumns = decl.columnsSql;
    m_actions->setBaseUpdateKinds(decl.allowedUpdateKinds);
    tDBG->eAllowedUpdateKinds = decl.allowedUpdateKinds;
    // Fields given in the declaration win over the schema's table of that name. With neither,
    // buildFromDeclaration still declares a field for each column the set does not know.
    if (!decl.fields.name.isEmpty())
        tDBG->declareFields(decl.fields);
    else if (const schema::TableDecl* t = schema::findDeclaredTable(decl.table))
        tDBG->declareFields(*t);
    buildFromDeclaration();
    // The declared size is set before the design row is read, so a designed size can replace it:
    // 900 by 600 does, while a row with a side of 100 or less leaves it.
    resize(decl.size);
    readDesign();
}

void TFStdDev::buildFromDeclaration()
{
    QStringList names;
    QStringList flags;
    for (const StdColumn& c : m_decl.columns) {
        names << c.field.toUpper();
        // A known field changes only where the column says something: an empty label or format
        // keeps the field's own, and readOnly can be switched on here but not off.
        if (TField* f = tDBG->fieldMutable(c.field)) {
            if (!c.label.isEmpty())
                f->label = c.label;
            if (!c.format.isEmpty())
                f->displayFormat = c.format;
            if (c.readOnly)
                f->readOnly = true;
        } else {
            TField nf;
            nf.name = c.field.toUpper();
            nf.label = c.label;
            nf.displayFormat = c.format;
            nf.readOnly = c.readOnly;
            tDBG->declareField(nf);
        }
        if (c.editor == StdEditor::Check)
            flags << c.field.toUpper();
    }
    // One name per column in declaration order, so index i means the same column here, in the
    // lookups below and in ungroup, which reads m_decl.columns by header section.
    m_model->setColumns(names);
    m_model->setFlagFields(flags);
    for (int i = 0; i < m_decl.columns.size(); ++i) {
        const StdColumn& c = m_decl.columns[i];
        if (!c.lookupTable.isEmpty() && tDBG->connection())
            m_proxy->setLookup(i, *tDBG->connection(), c.lookupTable, c.lookupKey, c.lookupResult);
    }
    // The editors need the record page's LC and form. Until that page is made, hasRecordPage
    // answers from the declaration instead.
    if (m_recordMade)
        addDeclaredEditors();
}

bool TFStdDev::declaresEditors() const
{
    if (!m_decl.recordPage)
        return false;
    // Tests what addDeclaredEditors would add, without making a widget. Auto counts as an editor
    // because editorKind never turns it into None.
    for (const StdColumn& c : m_decl.columns)
        if (c.onRecordPage && c.editor != StdEditor::None)
            return true;
    return false;
}

namespace {

// The editor a column gets when its declaration leaves the choice open:
// a list of values, a memo, a date (with the time when its format shows
// hours) or a line.
StdEditor editorKind(const StdColumn& c, const TField* f)
{
    if (c.editor != StdEditor::Auto)
        return c.editor;
    // A value list outranks the field's kind, so a date field with values gets a combo box.
    if (!c.values.isEmpty())
        return StdEditor::Combo;
    if (!f)
        return StdEditor::Line;
    if (f->kind == schema::FieldKind::LongText)
        return StdEditor::Memo;
    // The format "dd.MM.yyyy HH:mm" gives date and time; "dd.MM.yyyy" or an empty format gives the
    // date alone.
    if (f->kind == schema::FieldKind::DateTime)
        return c.format.contains(QLatin1String("HH")) ? StdEditor::DateTime : StdEditor::Date;
    return StdEditor::Line;
}

QWidget* makeEditor(StdEditor kind, const StdColumn& c, QWidget* parent)
{
    switch (kind) {
    case StdEditor::Memo: {
        auto* m = new QPlainTextEdit(parent);
        m->setMinimumHeight(90);
        return m;
    }
    case StdEditor::Check: return new QCheckBox(parent);
    case StdEditor::Date: {
        auto* d = new DateBox(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return d;
    }
    case StdEditor::DateTime: {
        auto* d = new DateTimeBox(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
        return d;
    }
    case StdEditor::Time: {
        auto* t = new TimeBox(parent);
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        return t;
    }
    case StdEditor::Combo: {
        auto* cb = new QComboBox(parent);
        DDSetBinding::setValueList(cb, c.values, c.valueData);
        return cb;
    }
    // Without a widget the caller skips the column, so no label or form row appears either.
    case StdEditor::None: return nullptr;
    default: return new QLineEdit(parent);
    }
}

} // namespace

void TFStdDev::addDeclaredEditors()
{
    if (!m_decl.recordPage)
        return;
    for (const StdColumn& c : m_decl.columns) {
        if (!c.onRecordPage)
            continue;
        // LC has to be the direct parent, since firstEditor accepts only widgets whose parent is
        // LC.
        QWidget* editor = makeEditor(editorKind(c, tDBG->field(c.field)), c, LC);
        if (!editor)
            continue;
        // Editors and labels are named after their field: edNAME, lblNAME.
        editor->setObjectName(QStringLiteral("ed") + c.field.toUpper());
        auto* label = new QLabel((c.label.isEmpty() ? c.field : c.label) + QLatin1Char(':'), LC);
        // applyDesignedLabels finds controls by object name, so a design row can relabel this one
        // only while the prefix and the upper case stay as they are.
        label->setObjectName(QStringLiteral("lbl") + c.field.toUpper());
        label->setBuddy(editor);
        m_recordForm->addRow(label, editor);
        m_binding->bind(editor, c.field.toUpper());
    }
}

bool TFStdDev::hasRecordPage() const
{
    // Asks without making the page: once it is made its form rows are counted, before that the
    // declaration decides.
    return KayitSayfasiAktif || m_tRec || (m_recordMade ? m_recordForm->rowCount() > 0 : declaresEditors());
}

} // namespace morvian
