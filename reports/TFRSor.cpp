/*
 * Asks how a report should be delivered and hands the answer back as a ReportChoice. ask() builds
 * the dialog on the stack, runs it modally and reads choice() after it closes.
 */
#include "TFRSor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvian {

TFRSor::TFRSor(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRSor"));
    setWindowTitle(QStringLiteral("Rapor"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Rapor nasıl alınsın?"), this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto button = [&](const char* name, const QString& text, ReportChoice choice) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        // The choice is captured by value because the connection outlives this lambda's arguments.
        // Vazgeç also ends in accept(), with Cancel as the stored choice.
        connect(b, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            accept();
        });
        return b;
    };
    BtnEkran = button("BtnEkran", QStringLiteral("&Ekranda Göster"), ReportChoice::Screen);
    BtnYazdir = button("BtnYazdir", QStringLiteral("&Yazdır"), ReportChoice::Printer);
    BtnMail = button("BtnMail", QStringLiteral("E-&Mail"), ReportChoice::Mail);
    BtnDizayn = button("BtnDizayn", QStringLiteral("&Dizayn"), ReportChoice::Design);
    BtnVazgec = button("BtnVazgec", QStringLiteral("&Vazgeç"), ReportChoice::Cancel);
    BtnEkran->setDefault(true);
    BtnDizayn->setToolTip(reportSession().currentReportName);
}

ReportChoice TFRSor::ask()
{
    TFRSor dialog(QApplication::activeWindow());
    // Escape or closing the window rejects the dialog, so Cancel is returned without reading
    // m_choice.
    if (dialog.exec() != QDialog::Accepted)
        return ReportChoice::Cancel;
    return dialog.choice();
}

} // namespace morvian
