#pragma once
// The base of every small edit dialog: a bold title band repeating the
// caption with a help button, a body (Panel3) for the descendant's controls,
// and a bottom band with "&Kaydet" and "&Vazgeç". On showing it is
// translated, applies the group's right to add to its save button and edit
// controls (when "Sipmle Formlar"/"Yetkilendirme" is on) and records its
// caption for the rights table (caption-save mode). Enter moves to the next
// control.
#include "TFormML.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace morvian {

class TFSimple : public TFormML {
    Q_OBJECT
public:
    explicit TFSimple(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;          // bottom band
    QToolButton* btnStartDesign = nullptr;
    QWidget* Panel44 = nullptr;        // right-aligned group of the two buttons
    QPushButton* BtnPost = nullptr;    // "&Kaydet", result OK
    QPushButton* BtnVazgec = nullptr;  // "&Vazgeç", result Cancel, Escape
    QLabel* Panel2 = nullptr;          // title band
    QToolButton* SBHelp = nullptr;     // "&Help"
    QWidget* Panel3 = nullptr;         // body

    // Set by the opener when the dialog is run modally; a modal dialog is
    // freed by its opener, a non-modal one frees itself on closing.
    bool Modal = false;

    // Enables saving and the edit controls by the group's right to add to
    // the window (a USERD row), or, without a row, by the user's level.
    void Yetkilendirme(const QString& group, const QString& formName);
    // Records the caption in Users.Cfg when the caption-save mode is on.
    void CaptionKaydet();
    // The name the help texts are filed under.
    QString helpName() const;

    // Hooks for descendants.
    virtual void FExcuteScript(const QString& routine) {}
    virtual void FormTasariminiYukle() {}

public slots:
    void BtnPostClick();
    void BtnVazgecClick();
    void SBHelpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectDescendantButtons();
    bool m_centred = false;
};

// A control of a dialog that the right to add does not govern (a search
// box, a filter): the rights check leaves it alone.
void ExemptFromRights(QWidget* control);

// Appends a caption to Users.Cfg in the data folder unless it is listed
// already (compared as rights compare captions); creates the file empty when
// missing.
void AddCaptionToUsersCfg(const QString& caption);

} // namespace morvian
