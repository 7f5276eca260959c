#pragma once
// The help window of a dialog: the manual of the window (read-only until
// "Yazılabilir Yap") and the desk's own notes, both HTML files in the data
// folder's "Help" folder, named after the window: NAME.html and NAMEEk.html.
#include "TFormML.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace morvian {

class TFHelp : public TFormML {
    Q_OBJECT
public:
    explicit TFHelp(QWidget* parent = nullptr);

    QLabel* LDosya = nullptr;          // the window name the texts belong to
    QTabWidget* PageControl1 = nullptr;
    QTextEdit* HelpText = nullptr;     // "Manual"
    QTextEdit* KullaniciText = nullptr; // "User Notes"
    QPushButton* BtnClose = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuKaydet = nullptr;
    QAction* mnuYazilabilir = nullptr;

    // Opens a help window for the name without blocking; it frees itself on
    // closing.
    static TFHelp* showFor(QWidget* window, const QString& name);

    // Files of the name in LDosya; a missing file reads as empty.
    QString manualPath() const;
    QString notesPath() const;
    void loadTexts();
    // Asks first; false when refused or a file cannot be written.
    bool saveTexts();
    void makeWritable();

private:
    QString helpFile(const QString& suffix) const;
};

} // namespace morvian
