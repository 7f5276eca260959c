#pragma once
// "Rapor Seç": the report designs kept for a standard window, a printer,
// and screen, printer or e-mail output, one report per selected list row;
// with the management of the designs (copy, rename, delete into "SIL",
// design, new) for users of level 5 and up.
#include "ReportRunner.h"
#include "framework/TFSimple.h"

#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;

namespace morvian {

class TFStdDev;

class TFRaporSec : public TFSimple {
    Q_OBJECT
public:
    // The window's own report folder ("RPRTSR/<window name>"); without a
    // window (or with folderRelative given) that folder.
    explicit TFRaporSec(TFStdDev* window, QWidget* parent = nullptr, const QString& folderRelative = QString());
    ~TFRaporSec() override;

    QListWidget* RFLB = nullptr;
    QComboBox* CBPrinter = nullptr;
    QPushButton *BtnEkran, *BtnYazici, *BtnMail, *BtnSabitle;
    QWidget* PYonetim = nullptr;
    QPushButton *BtnGuncelle, *BtnKopyala, *BtnAdDegistir, *BtnSil, *BtnTasarla, *BtnYeni;

    QString folder() const { return m_folder; }
    QString folderRelative() const { return m_relative; }
    QString chosenFile() const;
    void chooseFile(const QString& name);
    void refreshFiles(const QString& select = QString());

    // The outputs: one report per selected row of the window's list.
    void Ekran() { produce(ReportChoice::Screen); }
    void Yazici() { produce(ReportChoice::Printer); }
    void Mail() { produce(ReportChoice::Mail); }
    void Sabitle();
    void Kopyala();
    void AdDegistir();
    void RaporSil();
    void Tasarla();
    void YeniRapor();
    void Guncelle();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void produce(ReportChoice choice);
    void fileChanged();
    bool loadChosen();
    TFStdDev* m_window;
    QString m_relative, m_folder;
    std::unique_ptr<TFFastReport3> m_engine;
};

// The standard window's Yazdır: the selection window over its list.
void OpenReportSelection(TFStdDev* window);

} // namespace morvian
