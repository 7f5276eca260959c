#pragma once
// What every window of the module shares: it is translated into the session
// language when shown, a translator can re-caption any label in place
// (Ctrl+Shift+click), Ctrl+Alt+L and Ctrl+Alt+Y open the dictionary and the
// rights editor for it, it tells the window that opened it when it is shown
// and destroyed, and it is freed when closed.
//
// The module's windows derive from different Qt classes (QDialog,
// QMainWindow, plain QWidget), so the behaviour lives in a helper object,
// FormML, that attaches itself to any top-level widget as a child and follows
// it through an event filter. TFormML is the QDialog that carries one from
// construction (the base of TFSimple and the other dialogs); a main-window
// style window calls FormML::attach(this) in its constructor.
//
// Every translated text keeps its Turkish source in a dynamic property of
// its widget (model, action), so that a window can be translated again after
// a language change and rights and lookups always see the untranslated
// caption. A text the program changes after a translation becomes the new
// source.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QFrame;

namespace morvian {

// What the base windows need from the layers above them: windows built on
// top of the framework, and the rights service and system password of users/ (which is
// built on the framework, so the framework cannot call it directly). The
// program's start fills them; tests fill what they use.
struct FormHooks {
    // users/Rights.h HasRight by default. Unset: no right is given.
    std::function<bool(const QString& group, const QString& form, QChar digit)> hasRight;
    // users/Passwords.h AskSystemPassword by default. Unset: refused.
    std::function<bool()> askSystemPassword;
    // Ctrl+Alt+L: the dictionary window, collecting words from `window`.
    std::function<void(QWidget* window)> openDictionary;
    // Ctrl+Alt+Y, after the system password: the rights window for the
    // window's untranslated caption (it and its " Menu" row).
    std::function<void(QWidget* window, const QString& formName)> openRights;
    // The main window's list of open windows.
    std::function<void(QWidget* window)> removeFromWindowList;
};
FormHooks& formHooks();

// The caption the last Ctrl+Alt+Y was pressed on (the rights window's form).
QString& CurrentFormName();

class FormML : public QObject {
    Q_OBJECT
public:
    // The helper of a top-level widget, created on first call.
    static FormML* attach(QWidget* window);
    // The helper of the window a widget sits in; null when it has none.
    static FormML* of(const QWidget* widget);

    QWidget* form() const { return m_form; }

    // Fields every window carries.
    bool inReposition = false;        // the handles follow the mouse
    QList<QFrame*> FNodes;            // the eight handles around a picked control
    QPointer<QWidget> FCurrentNodeControl;
    // A window that wants to hear when the windows it opens are shown or
    // destroyed sets these on itself. The destroyed window is passed while
    // it is being torn down: use it only as an identity.
    std::function<void(QWidget*)> FStdFormOnShow;
    std::function<void(QWidget*)> FStdFormOnDestroy;
    QPointer<QObject> FCSRSender;     // the control that opened this window
    bool NoShowInWindowList = false;
    // A non-modal window is freed when closed; a modal one by its opener.
    // A window that is not a heap object of its opener (one living in
    // main(), say) switches this off.
    bool freeOnClose = true;

    // Show handling: opener notified, window translated, menu caption taken.
    void FormShow();
    // Destroy handling: opener notified, window list told. Runs once.
    void FormDestroy();
    // The translator's caption editing for a control of this window.
    void EtiketOku(QWidget* control);

    // Handles around a control (the one being re-captioned).
    void showNodes(QWidget* control);
    void hideNodes();

    // Set by windows that run FormShow from their own show handling.
    bool showHandledByWindow = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FormML(QWidget* window);
    ~FormML() override;
    void createNodes();
    void dictionaryKey();
    void rightsKey();

    QWidget* m_form;
    bool m_destroyed = false;
};

// Base of the module's dialogs.
class TFormML : public QDialog {
    Q_OBJECT
public:
    explicit TFormML(QWidget* parent = nullptr);
    ~TFormML() override;

    FormML& ml() const { return *m_ml; }
    // A window without a size of its own takes its layout's before it shows.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FormML* m_ml;
};

// Translates a window (or any object tree) into the session language, or
// back to its source texts in a Turkish session.
void TranslateForm(QObject* root);
// Enters every source caption and item list of a window into the
// dictionary as labels (the translator fills the translations later).
void CollectFormWords(QObject* root);
// The texts a translation of the window looks up as labels (an item list
// joined with ","), in the order they are met, each with what the window
// shows for it now: what CollectFormWords enters and what a check of the
// shipped dictionary compares.
struct FormText {
    QString source;
    QString shown;
};
QList<FormText> FormTexts(QObject* root);
// The translator's caption editing for any control, message windows
// included; does nothing outside a foreign session or when switched off.
void EtiketOku(QWidget* control);
// Whether Ctrl+Shift+click edits captions now.
bool TranslatorEditingOn();

// Translates an object's caption by another dictionary entry: for a word
// that means one thing here and another elsewhere ("&Yenile" edits a record
// in the standard windows, "Yenile" reads a list again). The Turkish caption
// stays as it is.
void TranslateAs(QObject* object, const QString& dictionaryText);

// Marks an object whose texts are data, not captions (a label showing a
// file name, a combo box filled from a table): it and its children are
// never translated.
void KeepUntranslated(QObject* object);

// The untranslated caption of a control (label, button, group box, action)
// and the untranslated title of a window.
QString SourceText(const QObject* control);
QString SourceCaption(const QWidget* window);

} // namespace morvian
