// A standard table window built from its declaration: the list's table,
// columns, lookups and the record page's editors.
#include "TFStdDev.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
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
        const QString cls = QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1);
        setObjectName(cls.startsWith(QLatin1Char('T')) ? cls.mid(1) : cls);
    }
    setWindowTitle(decl.caption);
    if (decl.connection) {
        tDBG->setConnection(decl.connection);
        TDBD->setConnection(decl.connection);
    }
    tDBG->eTableName = decl.table;
    tDBG->eFilter = decl.filter;
    tDBG->eFilterParams = decl.filterParams;
    tDBG->eOrder = decl.order;
    tDBG->eColumns = decl.columnsSql;
    m_baseUpdateKinds = decl.allowedUpdateKinds;
    tDBG->eAllowedUpdateKinds = decl.allowedUpdateKinds;
    if (!decl.fields.name.isEmpty())
        tDBG->declareFields(decl.fields);
    else if (const schema::TableDecl* t = schema::findDeclaredTable(decl.table))
        tDBG->declareFields(*t);
    buildFromDeclaration();
    resize(decl.size);
    readDesign();
}

void TFStdDev::buildFromDeclaration()
{
    QStringList names;
    QStringList flags;
    for (const StdColumn& c : m_decl.columns) {
        names << c.field.toUpper();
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
    m_model->setColumns(names);
    m_model->setFlagFields(flags);
    for (int i = 0; i < m_decl.columns.size(); ++i) {
        const StdColumn& c = m_decl.columns[i];
        if (!c.lookupTable.isEmpty() && tDBG->connection())
            m_proxy->setLookup(i, *tDBG->connection(), c.lookupTable, c.lookupKey, c.lookupResult);
    }
    if (m_recordMade)
        addDeclaredEditors();
}

bool TFStdDev::declaresEditors() const
{
    if (!m_decl.recordPage)
        return false;
    for (const StdColumn& c : m_decl.columns)
        if (c.onRecordPage && c.editor != StdEditor::None)
            return true;
    return false;
}

void TFStdDev::addDeclaredEditors()
{
    if (!m_decl.recordPage)
        return;
    for (const StdColumn& c : m_decl.columns) {
        if (!c.onRecordPage)
            continue;
        const TField* f = tDBG->field(c.field);
        StdEditor kind = c.editor;
        if (kind == StdEditor::Auto) {
            if (!c.values.isEmpty())
                kind = StdEditor::Combo;
            else if (!f)
                kind = StdEditor::Line;
            else if (f->kind == schema::FieldKind::LongText)
                kind = StdEditor::Memo;
            else if (f->kind == schema::FieldKind::DateTime)
                kind = c.format.contains(QLatin1String("HH")) ? StdEditor::DateTime : StdEditor::Date;
            else
                kind = StdEditor::Line;
        }
        QWidget* editor = nullptr;
        switch (kind) {
        case StdEditor::Memo: {
            auto* m = new QPlainTextEdit(LC);
            m->setMinimumHeight(90);
            editor = m;
            break;
        }
        case StdEditor::Check: editor = new QCheckBox(LC); break;
        case StdEditor::Date: {
            auto* d = new QDateEdit(LC);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            editor = d;
            break;
        }
        case StdEditor::DateTime: {
            auto* d = new QDateTimeEdit(LC);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
            editor = d;
            break;
        }
        case StdEditor::Time: {
            auto* t = new QTimeEdit(LC);
            t->setDisplayFormat(QStringLiteral("HH:mm"));
            editor = t;
            break;
        }
        case StdEditor::Combo: {
            auto* cb = new QComboBox(LC);
            DDSetBinding::setValueList(cb, c.values, c.valueData);
            editor = cb;
            break;
        }
        case StdEditor::None: continue;
        default: editor = new QLineEdit(LC); break;
        }
        editor->setObjectName(QStringLiteral("ed") + c.field.toUpper());
        auto* label = new QLabel((c.label.isEmpty() ? c.field : c.label) + QLatin1Char(':'), LC);
        label->setObjectName(QStringLiteral("lbl") + c.field.toUpper());
        label->setBuddy(editor);
        m_recordForm->addRow(label, editor);
        m_binding->bind(editor, c.field.toUpper());
    }
}

bool TFStdDev::hasRecordPage() const
{
    return KayitSayfasiAktif || m_tRec || (m_recordMade ? m_recordForm->rowCount() > 0 : declaresEditors());
}

} // namespace morvian
