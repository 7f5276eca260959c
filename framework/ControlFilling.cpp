// Standard-button shortcuts from the settings, combo lists from SQL.
#include "ControlFilling.h"

#include "TFormML.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>

namespace morvian {

namespace {

// Marks a control that already has its shortcut, so that a second call does not add the key to the
// tooltip again.
const char* const kShortcutApplied = "morvianShortcutApplied";

// The caption is part of the setting's name, so each caption has its own shortcut; a missing or
// blank setting gives an empty string.
QString shortcutSetting(const QString& caption)
{
    return ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Standart Form ") + caption + QStringLiteral(" Kısayolu"),
                         QString())
        .trimmed();
}

QString plainCaption(QString text) { return text.remove(QLatin1Char('&')); }

} // namespace

void ApplyFormShortcut(QAction* action)
{
    if (!action || action->property(kShortcutApplied).toBool())
        return;
    // The source text is the lookup key, so the setting does not depend on the language shown.
    const QString value = shortcutSetting(SourceText(action));
    // Leaving before the mark is set lets a later call try again once a setting exists.
    if (value.isEmpty())
        return;
    action->setProperty(kShortcutApplied, true);
    action->setShortcut(QKeySequence::fromString(value, QKeySequence::PortableText));
    action->setToolTip(action->toolTip() + QStringLiteral(" (") + value + QLatin1Char(')'));
}

void ApplyFormShortcut(QAbstractButton* button)
{
    if (!button || button->property(kShortcutApplied).toBool())
        return;
    const QString caption = SourceText(button);
    const QString value = shortcutSetting(caption);
    if (value.isEmpty())
        return;
    button->setProperty(kShortcutApplied, true);
    button->setShortcut(QKeySequence::fromString(value, QKeySequence::PortableText));
    // Without a tooltip the caption serves, less its ampersand: "&Kapat" with the setting "Ctrl+K"
    // gives "Kapat (Ctrl+K)".
    const QString hint = button->toolTip().isEmpty() ? plainCaption(button->text()) : button->toolTip();
    button->setToolTip(hint + QStringLiteral(" (") + value + QLatin1Char(')'));
}

// Puts the first column of the rows into the combo. The combo is cleared only after the query has
// succeeded, so a false return leaves its old items in place.
bool FillComboFromSql(const QString& sql, const QVariantList& binds, QComboBox* combo)
{
    if (!combo || !FSDM)
        return false;
    if (!isResultSql(sql)) {
        ShowMsg(QStringLiteral("Liste için bir SELECT gerekir : ") + sql);
        return false;
    }
    const SqlResult r = FSDM->DB.exec(sql, binds);
    if (!r.ok()) {
        ShowMsg(r.error.message);
        return false;
    }
    QStringList items;
    items.reserve(r.rows.size());
    for (const QVariantList& row : r.rows)
        items << row.value(0).toString();
    // The items are data: a translation must not touch them.
    KeepUntranslated(combo);
    combo->clear();
    combo->addItems(items);
    return true;
}

} // namespace morvian
