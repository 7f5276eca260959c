/*
 * Runs a modal tick list over a comma list of item numbers. The current list is normalised once,
 * each offered line starts ticked when its number occurs in it, and after the dialog is accepted
 * the ticked lines are turned back into the stored form. Both conversions belong to
 * PackageContent, so the code here handles only the widgets and the choice between the new list
 * and the unchanged one.
 */
#include "ListedenSec.h"

#include "PackageContent.h"
#include "core/Messages.h"
#include "framework/TFLCSecim.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

namespace {

// The check list dialog dressed as the list editor: its list in a group
// with the hint, its buttons "Seçili Olanları &Aktar" and "&Kapat", and
// "&Tümünü Seç" ticking or clearing every line.
void dressAsListEditor(TFLCSecim& dialog)
{
    dialog.setWindowTitle(QStringLiteral("Liste"));
    dialog.BtnPost->setText(QStringLiteral("Seçili Olanları &Aktar"));
    dialog.BtnVazgec->setText(QStringLiteral("&Kapat"));
    auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout());
    auto* group = new QGroupBox(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız"), &dialog);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* inner = new QVBoxLayout(group);
    auto* all = new QCheckBox(QStringLiteral("&Tümünü Seç"), group);
    all->setObjectName(QStringLiteral("CBTumu"));
    // The group takes the list's place in the dialog's layout before the list goes inside it. In
    // the other order the list would already have left that layout, and replaceWidget would not
    // find it.
    layout->replaceWidget(dialog.CLB, group);
    inner->addWidget(dialog.CLB);
    inner->addWidget(all);
    QListWidget* list = dialog.CLB;
    QObject::connect(all, &QCheckBox::toggled, &dialog, [list](bool on) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
}

} // namespace

QString ListedenSec(const QStringList& lines, const QString& current, QWidget* parent)
{
    TFLCSecim dialog(parent);
    dressAsListEditor(dialog);
    const QString normalised = spa::normalisedList(current);
    dialog.CLB->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, dialog.CLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the number decides, so a changed name does not lose the tick.
        item->setCheckState(spa::startsTicked(normalised, line) ? Qt::Checked : Qt::Unchecked);
    }
    if (dialog.exec() != QDialog::Accepted)
        return current;
    QStringList ticked;
    for (int i = 0; i < dialog.CLB->count(); ++i)
        if (dialog.CLB->item(i)->checkState() == Qt::Checked)
            ticked << dialog.CLB->item(i)->text();
    const QString result = spa::listOfTicked(ticked);
    // Null means too long for the column. Nothing ticked gives ",", which is not null and is
    // returned as a real choice.
    if (result.isNull()) {
        ShowMsg(QStringLiteral("Seçilenler listeye sığmıyor; daha az seçiniz."));
        return current;
    }
    return result;
}

} // namespace morvian
