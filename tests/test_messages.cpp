// Message windows, the wait window, the loading window and the desk's
// dialog prompt, driven offscreen.
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/DialogPrompt.h"
#include "framework/Skins.h"
#include "framework/TFBekle.h"
#include "framework/TFConfirmMsgForm.h"
#include "framework/TFLoadingForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace morvian;

// The data tables below carry these enums in columns, and QTest::addColumn and QFETCH move the
// values through QVariant, which needs both types known to the meta-type system. The macro belongs
// outside any namespace, hence the fully qualified names.
Q_DECLARE_METATYPE(morvian::MessageKind)
Q_DECLARE_METATYPE(morvian::PromptAnswer)

namespace {

// Created in initTestCase and filled by renderWindows. The pictures stay there after the run to be
// looked at; no test compares them with anything.
const QString kShots = QStringLiteral("/tmp/morvian-shots");

// Builds a message as if no translation had taken place: the shown and the original text are the
// same. The No button follows from the kind, while Cancel is up to the caller. So a Question with
// the default argument has Yes and No, and an Info with withCancel set still has withNo false.
MessageRequest request(MessageKind kind, const QString& text, bool withCancel = false)
{
    MessageRequest r;
    r.kind = kind;
    r.text = text;
    r.originalText = text;
    r.withNo = kind == MessageKind::Question;
    r.withCancel = withCancel;
    return r;
}

// The part of the primary screen that panels and task bars leave free, asked for anew at each
// call. Position and size checks measure against this, not against the full screen.
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Runs `act` on the first visible window of type T once one appears; used to
// answer modal windows from inside their own event loop.
template <typename T>
void whenShown(std::function<void(T*)> act, int triesLeft = 500)
{
    // Has to be called before the blocking call whose window it answers, because the timer then
    // fires inside that call's own event loop. It polls every 10 ms and, with 500 tries left at
    // the start, looks 501 times, a little over 5 seconds. After that it gives up silently, so a
    // caller must notice by itself that `act` did not run.
    QTimer::singleShot(10, qApp, [act, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The cast also accepts subclasses, so asking for QDialog matches whatever kind of
            // dialog comes up first. The visibility check is needed because the list of top level
            // widgets includes hidden ones.
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                // Leave right after acting: `act` may close or free windows, and the list being
                // walked could then hold dead pointers.
                act(t);
                return;
            }
        }
        if (triesLeft > 0)
            whenShown<T>(act, triesLeft - 1);
    });
}

void flushDeletes()
{
    // processEvents by itself does not reliably carry out deleteLater, as such deletes wait for
    // control to return to the right event loop level. Sending the DeferredDelete events
    // explicitly frees the objects now, so a QPointer check afterwards means something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Lets the event loop wait for a while, so that idle handling runs.
void idleFor(int ms)
{
    // A real nested loop that blocks between events. Plain processEvents is no replacement:
    // waitWindowLeftOpenClosesWhenIdle relies on the wait window surviving processEvents and
    // closing once a loop goes idle.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The text of the label must be fully reachable: every part of the holder
// that the viewport does not show must be reachable by a visible scroll bar,
// and the label must have at least the height its text needs.
void verifyTextNotCut(TFConfirmMsgForm& form)
{
    // Works on the laid out geometry, so the form has to be shown first. A failing check returns
    // from this helper but not from the calling test, which carries on although it is already
    // marked as failed.
    QScrollArea* sa = form.sbMsg;
    QWidget* holder = sa->widget();
    QLabel* l = form.lblmsg;
    // A wrapping label has no single natural height: it depends on the width it was given. Without
    // wrapping the size hint already holds the full height.
    const int needH = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
    QVERIFY2(l->height() >= needH, qPrintable(QStringLiteral("label %1 high, text needs %2").arg(l->height()).arg(needH)));
    // Without wrapping each line needs its full width, so the longest one decides. The text is
    // split first because horizontalAdvance measures one run of text and knows nothing of line
    // breaks.
    if (!l->wordWrap()) {
        const QFontMetrics fm(l->font());
        int widest = 0;
        for (const QString& line : l->text().split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line));
        QVERIFY2(l->width() >= widest, qPrintable(QStringLiteral("label %1 wide, line needs %2").arg(l->width()).arg(widest)));
    }
    const QSize view = sa->viewport()->size();
    // The range of the bar must equal the hidden part exactly. With a holder 900 high in a
    // viewport of 600 the maximum has to be 300; a smaller value would leave the last lines out of
    // reach.
    if (holder->height() > view.height()) {
        QVERIFY(sa->verticalScrollBar()->isVisible());
        QCOMPARE(sa->verticalScrollBar()->maximum(), holder->height() - view.height());
    }
    if (holder->width() > view.width()) {
        QVERIFY(sa->horizontalScrollBar()->isVisible());
        QCOMPARE(sa->horizontalScrollBar()->maximum(), holder->width() - view.width());
    }
}

void verifyWithinScreen(QWidget& w)
{
    // The frame is included in the first check, so a title bar beyond the edge counts as leaving
    // the screen. The second check keeps 100 pixels free across: on an available width of 800 the
    // window may be at most 700 wide.
    const QRect a = available();
    QVERIFY2(a.contains(w.frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3x%4 leaves the screen %5x%6")
                            .arg(w.frameGeometry().x()).arg(w.frameGeometry().y())
                            .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                            .arg(a.width()).arg(a.height())));
    QVERIFY(w.width() <= a.width() - 100);
}

// The label lies inside the scroll area's holder, so its own y() is relative to that holder.
// Mapping to the form gives the distance from the top of the window.
int labelTop(TFConfirmMsgForm& form) { return form.lblmsg->mapTo(&form, QPoint(0, 0)).y(); }

} // namespace

// Qt Test runs the private slots in the order declared, feeds each test from the slot with the
// same name plus _data, and calls cleanup after each row. The code under test keeps its state in
// globals: the current desk, the prompt, the translator, the wait and loading windows, the cursor
// stack. A test may therefore leave such things behind, and cleanup has to put them back. Modal
// windows are answered by queueing whenShown before the call that blocks.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void buttonsAndPicturePerKind_data();
    void buttonsAndPicturePerKind();
    void foreignSessionRenamesButtons_data();
    void foreignSessionRenamesButtons();
    void answerPerButton_data();
    void answerPerButton();
    void messagesThroughDialogPrompt();
    void systemBoxForYesNoCancel_data();
    void systemBoxForYesNoCancel();
    void shortTextKeepsDesignedWidth();
    void wideLineWidensWindowWithoutWrapping();
    void longTextScrollsInsteadOfBeingCut_data();
    void longTextScrollsInsteadOfBeingCut();
    void textIsNotTakenAsMarkup();
    void copyButton_data();
    void copyButton();
    void waitWindow();
    void waitWindowLongText();
    void waitWindowLeftOpenClosesWhenIdle();
    void loadingWindowNesting();
    void loadingWindowClosesWhenIdle();
    void loadingWindowDoubleClickCloses();
    void busyCursorNestingAndLoadingWindow();
    void questionWhileBusyShowsArrow();
    void askText_data();
    void askText();
    void renderWindows();
};

void TestMessages::initTestCase()
{
    // systemBoxForYesNoCancel expects this name as the title of the system box.
    QApplication::setApplicationDisplayName(QStringLiteral("Morvian SPA"));
    applySkin(QStringLiteral("Lilian"), false);
    QDir().mkpath(kShots);
    // No desk may be current at the start: buttonsAndPicturePerKind expects the title and button
    // names used without one. Tests that need a desk set one up with CurrentDesk for their own
    // scope.
    QVERIFY(!FSDM);
}

// Runs after a failed row too, so a test that stopped halfway does not hand its open windows,
// prompt or cursor to the next one.
void TestMessages::cleanup()
{
    setPrompt(nullptr);
    setMessageTranslator({});
    TFBekle::CloseWait();
    // One close takes back one counted show, so a window shown twice needs two calls. The loop
    // goes on until the instance is gone.
    while (TFLoadingForm::instance())
        TFLoadingForm::CloseWait();
    // Override cursors form a stack and each restore pops one entry.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Comes last, since the closes above may leave windows waiting for their deferred delete.
    flushDeletes();
}

// The picture column holds the object name of the label expected to be visible; the test compares
// it with each of the four image labels. Red edges belong to the Error row.
void TestMessages::buttonsAndPicturePerKind_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<QString>("postText");
    QTest::addColumn<bool>("noShown");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("redEdges");

    // Columns must match the fetched type exactly. Qt Test turns these literals into QString when
    // they are streamed in, so they fit the QString columns.
    QTest::newRow("info") << MessageKind::Info << false << "&Tamam" << false << false << "Image2" << false;
    QTest::newRow("warning") << MessageKind::Warning << false << "&Tamam" << false << false << "Image4" << false;
    QTest::newRow("error") << MessageKind::Error << false << "&Tamam" << false << false << "Image3" << true;
    QTest::newRow("question") << MessageKind::Question << false << "&Evet" << true << false << "Image1" << false;
    QTest::newRow("question+cancel") << MessageKind::Question << true << "&Evet" << true << true << "Image1" << false;
}

void TestMessages::buttonsAndPicturePerKind()
{
    QFETCH(MessageKind, kind);
    QFETCH(bool, withCancel);
    QFETCH(QString, postText);
    QFETCH(bool, noShown);
    QFETCH(bool, cancelShown);
    QFETCH(QString, picture);
    QFETCH(bool, redEdges);

    TFConfirmMsgForm form;
    form.setMessage(request(kind, QStringLiteral("Üyelik kaydı güncellendi."), withCancel));
    form.show();
    // Waits until the window system has really shown the window; visibility and geometry read
    // earlier might not be final.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // This is the title without a current desk. With one, the first word is its module name, as
    // foreignSessionRenamesButtons shows with "Spa Message".
    QCOMPARE(form.windowTitle(), QStringLiteral("Fitness Message"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // Not a task-list window: either owned by another window or a tool window.
    QVERIFY(form.parentWidget() || form.windowType() == Qt::Tool);

    QCOMPARE(form.BtnPost->text(), postText);
    QVERIFY(form.BtnPost->isVisible());
    // Being the default button is what lets Enter answer the message, which the "question enter"
    // row of answerPerButton depends on.
    QVERIFY(form.BtnPost->isDefault());
    QCOMPARE(form.btnNo->isVisible(), noShown);
    QCOMPARE(form.btnCancel->isVisible(), cancelShown);
    if (noShown)
        QCOMPARE(form.btnNo->text(), QStringLiteral("&Hayır"));
    if (cancelShown)
        QCOMPARE(form.btnCancel->text(), QStringLiteral("&Vazgeç"));

    for (QLabel* img : {form.Image1, form.Image2, form.Image3, form.Image4}) {
        // Checks both directions: the expected picture is visible and the three others are not.
        QCOMPARE(img->isVisible(), img->objectName() == picture);
        if (img->isVisible())
            QVERIFY(!img->pixmap().isNull());
    }
    for (QFrame* edge : {form.pLeft, form.pRight, form.pTop, form.pBottom})
        QCOMPARE(edge->isVisible(), redEdges);
    if (redEdges) {
        // The edges frame the window on every side.
        QCOMPARE(form.pTop->geometry().top(), 0);
        QCOMPARE(form.pLeft->geometry().left(), 0);
        // QRect::right() is left + width - 1, so in a window 450 wide an edge that touches the
        // border ends at 449. The same holds for bottom().
        QCOMPARE(form.pRight->geometry().right(), form.width() - 1);
        QCOMPARE(form.pBottom->geometry().bottom(), form.height() - 1);
    }

    // The buttons shown sit side by side on one row without overlapping.
    QList<QPushButton*> shown;
    // Collected in their order from left to right; the loop below compares neighbours in that
    // order. With one button there is no pair and the loop does not run.
    for (QPushButton* b : {form.BtnPost, form.btnNo, form.btnCancel})
        if (b->isVisible())
            shown << b;
    for (int i = 1; i < shown.size(); ++i) {
        QCOMPARE(shown[i]->y(), shown[0]->y());
        QVERIFY(shown[i - 1]->geometry().right() < shown[i]->geometry().left());
    }
    QVERIFY(!form.btnCopy->geometry().intersects(shown.first()->geometry()));
    QVERIFY(labelTop(form) >= 17);
    verifyTextNotCut(form);
}

void TestMessages::foreignSessionRenamesButtons_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("postText");
    QTest::addColumn<QString>("noText");

    // An empty noText marks a kind without a No button, and the test then skips the checks on it.
    QTest::newRow("info") << MessageKind::Info << "&OK" << QString();
    QTest::newRow("warning") << MessageKind::Warning << "&OK" << QString();
    QTest::newRow("error") << MessageKind::Error << "&OK" << QString();
    QTest::newRow("question") << MessageKind::Question << "&Yes" << "&No";
}

void TestMessages::foreignSessionRenamesButtons()
{
    QFETCH(MessageKind, kind);
    QFETCH(QString, postText);
    QFETCH(QString, noText);

    // Declared before currentDesk so that it is destroyed after it; the desk stays alive for as
    // long as it is the current one.
    TFSDM sdm;

    CurrentDesk currentDesk(sdm);
    // The session is set up before the form is created, so the form finds the foreign language
    // flag and the module name in place.
    sdm.session.IsForeignLanguage = true;
    sdm.session.ModuleName = QStringLiteral("Spa");
    TFConfirmMsgForm form;
    // withCancel is set for all four kinds here, and the expected names and answers stay the same
    // regardless.
    form.setMessage(request(kind, QStringLiteral("Membership saved."), true));
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Spa Message"));
    QCOMPARE(form.BtnPost->text(), postText);
    if (!noText.isEmpty()) {
        QVERIFY(form.btnNo->isVisible());
        QCOMPARE(form.btnNo->text(), noText);
    }
    // The answers do not depend on the names the buttons carry.
    QTest::mouseClick(form.BtnPost, Qt::LeftButton);
    QCOMPARE(form.answer(), kind == MessageKind::Question ? PromptAnswer::Yes : PromptAnswer::Ok);
}

void TestMessages::answerPerButton_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<QString>("action");
    QTest::addColumn<PromptAnswer>("expected");

    QTest::newRow("info ok") << MessageKind::Info << false << "BtnPost" << PromptAnswer::Ok;
    QTest::newRow("error ok") << MessageKind::Error << false << "BtnPost" << PromptAnswer::Ok;
    QTest::newRow("question yes") << MessageKind::Question << false << "BtnPost" << PromptAnswer::Yes;
    QTest::newRow("question no") << MessageKind::Question << false << "btnNo" << PromptAnswer::No;
    QTest::newRow("question cancel") << MessageKind::Question << true << "btnCancel" << PromptAnswer::Cancel;
    QTest::newRow("question enter") << MessageKind::Question << true << "enter" << PromptAnswer::Yes;
    // Cancel is the answer here although this row shows no Cancel button. Dismissing a message
    // without pressing a button counts as Cancel, for an Info as well, as the "info closed" row
    // states.
    QTest::newRow("question escape") << MessageKind::Question << false << "escape" << PromptAnswer::Cancel;
    QTest::newRow("question closed") << MessageKind::Question << true << "close" << PromptAnswer::Cancel;
    QTest::newRow("info closed") << MessageKind::Info << false << "close" << PromptAnswer::Cancel;
}

void TestMessages::answerPerButton()
{
    QFETCH(MessageKind, kind);
    QFETCH(bool, withCancel);
    QFETCH(QString, action);
    QFETCH(PromptAnswer, expected);

    // Tells a real answer from a window that did not appear, since whenShown gives up without a
    // word.
    bool seen = false;
    // Queued ahead of execute, which blocks until the form is finished. If the action leaves the
    // form visible, a timer rejects it after 200 ms; the form is that timer's context, so the
    // timer is dropped if the form is destroyed first. The row then fails on a wrong answer
    // instead of hanging, except where Cancel is expected anyway.
    whenShown<TFConfirmMsgForm>([&](TFConfirmMsgForm* f) {
        seen = true;
        if (action == QLatin1String("enter"))
            QTest::keyClick(f, Qt::Key_Return);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(f, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            f->close();
        else if (auto* b = f->findChild<QPushButton*>(action))
            b->click();
        // Whatever happened above, never leave the test hanging.
        if (f->isVisible())
            QTimer::singleShot(200, f, [f] { f->done(QDialog::Rejected); });
    });
    const PromptAnswer a = TFConfirmMsgForm::execute(request(kind, QStringLiteral("Devam edilsin mi?"), withCancel));
    QVERIFY(seen);
    QCOMPARE(a, expected);
}

void TestMessages::messagesThroughDialogPrompt()
{
    // From here the free functions of the messages layer reach real windows through the prompt,
    // unlike answerPerButton, which calls the form directly.
    setPrompt(std::make_shared<DialogPrompt>());
    // Each call arms one answer for the next form that appears, so it has to stand before the
    // message it is meant for.
    auto click = [](const char* name) {
        whenShown<TFConfirmMsgForm>([name](TFConfirmMsgForm* f) {
            f->findChild<QPushButton*>(QLatin1String(name))->click();
        });
    };

    click("BtnPost");
    QVERIFY(Confirm(QStringLiteral("Kayıt silinsin mi?")));
    click("btnNo");
    QVERIFY(!Confirm(QStringLiteral("Kayıt silinsin mi?")));
    // The second argument of Confirm adds the Cancel button. No still returns false, while Cancel
    // throws AbortFlowException, so a caller can tell "do not do this" from "stop the whole
    // action".
    click("btnNo");
    QVERIFY(!Confirm(QStringLiteral("Kayıt silinsin mi?"), true));
    click("btnCancel");
    QVERIFY_THROWS_EXCEPTION(AbortFlowException, Confirm(QStringLiteral("Kayıt silinsin mi?"), true));

    // The error is shown before the action is abandoned.
    QString shownText;
    whenShown<TFConfirmMsgForm>([&](TFConfirmMsgForm* f) {
        shownText = f->lblmsg->text();
        f->BtnPost->click();
    });
    QVERIFY_THROWS_EXCEPTION(AbortFlowException, ShowError(QStringLiteral("Tarih boş olamaz")));
    QCOMPARE(shownText, QStringLiteral("Tarih boş olamaz"));

    // The shown text is the translation, the kept one the original.
    setMessageTranslator([](const QString& s) {
        // Strings other than the one tested pass through unchanged.
        return s == QStringLiteral("Kayıt bulunamadı") ? QStringLiteral("Record not found") : s;
    });
    QString org;
    // Both texts are read while the form is up, and the click comes last because it ends the modal
    // loop.
    whenShown<TFConfirmMsgForm>([&](TFConfirmMsgForm* f) {
        shownText = f->lblmsg->text();
        org = f->OrgMsg;
        f->BtnPost->click();
    });
    ShowMsg(QStringLiteral("Kayıt bulunamadı"));
    QCOMPARE(shownText, QStringLiteral("Record not found"));
    QCOMPARE(org, QStringLiteral("Kayıt bulunamadı"));
}

void TestMessages::systemBoxForYesNoCancel_data()
{
    // The button travels as an int and is cast back to a StandardButton in the test, which spares
    // a meta-type declaration for the Qt enum.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    // Same result as No: AskYesNoCancel returns a plain bool and does not throw on Cancel, unlike
    // Confirm with its cancel option.
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestMessages::systemBoxForYesNoCancel()
{
    QFETCH(int, button);
    QFETCH(bool, expected);
    setPrompt(std::make_shared<DialogPrompt>());
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString text;
    // The values are copied out here and checked after the call. A failing QCOMPARE inside the
    // lambda would return before the click and leave the box open, with the test stuck in its
    // event loop.
    whenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        text = box->text();
        box->button(QMessageBox::StandardButton(button))->click();
    });
    QCOMPARE(AskYesNoCancel(QStringLiteral("Değişiklikler kaydedilsin mi?")), expected);
    QCOMPARE(title, QStringLiteral("Morvian SPA"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
}

void TestMessages::shortTextKeepsDesignedWidth()
{
    TFConfirmMsgForm form;
    form.setMessage(request(MessageKind::Info, QStringLiteral("Kayıt silindi.")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // 450 is the width of the form when the text does not ask for more;
    // wideLineWidensWindowWithoutWrapping starts from the same number.
    QCOMPARE(form.width(), 450);
    QVERIFY(!form.sbMsg->verticalScrollBar()->isVisible());
    QVERIFY(!form.sbMsg->horizontalScrollBar()->isVisible());
    // Centred on the screen (within the few pixels of the window frame).
    const QPoint d = form.geometry().center() - available().center();
    QVERIFY2(qAbs(d.x()) <= 4 && qAbs(d.y()) <= 4, "not centred");
    QVERIFY(labelTop(form) >= 17);
    // A short window is not needlessly tall either.
    QVERIFY(form.height() < 200);
}

void TestMessages::wideLineWidensWindowWithoutWrapping()
{
    TFConfirmMsgForm form;
    // Measured in the label's own font, so that the line is too wide for the 450 pixel window
    // whatever font the skin or platform gives.
    const QFontMetrics fm(form.lblmsg->font());
    QString line = QStringLiteral("Sözleşme");
    // Stops at the first length of 560 pixels or more, so the line can overshoot by up to one
    // added piece. The test needs a screen with at least 660 available pixels, because the window
    // must hold the line and still keep 100 free.
    while (fm.horizontalAdvance(line) < 560)
        line += QStringLiteral(" bitiş tarihi");
    // The line break in the text is a given one and does not count as wrapping: the label must
    // show two lines with word wrap off.
    form.setMessage(request(MessageKind::Warning, line + QStringLiteral("\nikinci satır")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.width() > 450);
    QVERIFY(form.width() <= available().width() - 100);
    QVERIFY(!form.lblmsg->wordWrap());
    QVERIFY(!form.sbMsg->horizontalScrollBar()->isVisible());
    QVERIFY(!form.sbMsg->verticalScrollBar()->isVisible());
    verifyTextNotCut(form);
}

void TestMessages::longTextScrollsInsteadOfBeingCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");

    QStringList lines;
    // Short lines, but far more than fit on a screen, so a vertical bar is expected and no
    // horizontal one.
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("%1. satır: üyelik kontrolü yapıldı").arg(i);
    QTest::newRow("many lines") << lines.join(QLatin1Char('\n')) << true << false;

    QString sentence;
    // 400 times 16 characters give 6400 without a single line break. The spaces allow wrapping, so
    // the text grows downwards and needs the vertical bar.
    for (int i = 0; i < 400; ++i)
        sentence += QStringLiteral("Sorgu çalışmadı ");
    QTest::newRow("one very long line") << sentence << true << false;

    QString token = QStringLiteral("/home/resepsiyon/");
    // Starts with 17 characters and grows by 6, so it stops after 64 rounds at 401. The last 384
    // are letters without a space or separator, leaving no place to break, and only sideways
    // scrolling can reach the end.
    while (token.size() < 400)
        token += QStringLiteral("klasor");
    QTest::newRow("unbroken word") << (QStringLiteral("Dosya bulunamadı: ") + token) << false << true;
    // A long path breaks after its separators instead of scrolling sideways.
    QTest::newRow("long path") << (QStringLiteral("Dosya bulunamadı: /home/resepsiyon/")
                                   + QStringLiteral("RaporTasarimlari/").repeated(30))
                               << false << false;

    QStringList wide;
    // Combines both cases: each line is too wide and must wrap, and there are 120 of them. The
    // number at the end keeps the lines distinct.
    for (int i = 0; i < 120; ++i)
        wide << sentence.left(300) + QString::number(i);
    QTest::newRow("many wide lines") << wide.join(QLatin1Char('\n')) << true << false;
}

void TestMessages::longTextScrollsInsteadOfBeingCut()
{
    QFETCH(QString, text);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);

    TFConfirmMsgForm form;
    form.setMessage(request(MessageKind::Error, text));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Lets posted layout events run, so that the scroll bars and sizes read below have settled.
    QCoreApplication::processEvents();
    verifyWithinScreen(form);
    // Compared with the expected value in both directions, so a bar that appears without need
    // fails as well.
    QCOMPARE(form.sbMsg->verticalScrollBar()->isVisible(), vertical);
    QCOMPARE(form.sbMsg->horizontalScrollBar()->isVisible(), horizontal);
    verifyTextNotCut(form);
    QVERIFY(labelTop(form) >= 17);
    // The buttons stay inside the window, below the text box.
    QVERIFY(form.rect().contains(form.BtnPost->mapTo(&form, form.BtnPost->rect().bottomRight())));
    // The mapped point is the first row below the text box, and "greater than that minus one"
    // means at or below it. For a box at y 20 with height 100 the point is 120: a button at 120
    // passes, one at 119 overlaps and fails.
    QVERIFY(form.BtnPost->mapTo(&form, QPoint(0, 0)).y() > form.sbMsg->mapTo(&form, QPoint(0, form.sbMsg->height())).y() - 1);
}

void TestMessages::textIsNotTakenAsMarkup()
{
    // Messages often quote data and SQL; "<b>" must show as typed, tags and all.
    TFConfirmMsgForm form;
    const QString text = QStringLiteral("Koşul: <b>TUTAR</b> < 100 & AKTIF = 1");
    form.setMessage(request(MessageKind::Info, text));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QFontMetrics fm(form.lblmsg->font());
    // Read as rich text the tags would vanish and the label would come out narrower. A hint at
    // least as wide as the raw string shows that they are drawn as characters.
    QVERIFY(form.lblmsg->sizeHint().width() >= fm.horizontalAdvance(text));
    verifyTextNotCut(form);
}

void TestMessages::copyButton_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    // When both texts are the same the copy holds it once. When they differ, as in the next row,
    // the original comes first, then an empty line, then the text shown.
    QTest::newRow("untranslated") << "Kayıt bulunamadı" << "Kayıt bulunamadı" << "Kayıt bulunamadı";
    QTest::newRow("translated") << "Kayıt bulunamadı" << "Record not found"
                                << "Kayıt bulunamadı\n\nRecord not found";
}

void TestMessages::copyButton()
{
    QFETCH(QString, original);
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    // Puts a known other text on the clipboard first, so that a leftover from the previous row
    // cannot pass for a successful copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
    TFConfirmMsgForm form;
    MessageRequest r = request(MessageKind::Error, shown);
    // request() makes both texts equal; the original is replaced here to play a translated
    // message.
    r.originalText = original;
    form.setMessage(r);
    form.show();
    QVERIFY(form.btnCopy->isVisible());
    QTest::mouseClick(form.btnCopy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // Copying does not answer the message.
    QVERIFY(form.isVisible());
}

void TestMessages::waitWindow()
{
    DialogPrompt p;
    QVERIFY(!FBekle);
    p.setWaitText(QStringLiteral("hiç açılmadı"));
    QVERIFY2(!FBekle, "changing the text must not open the window");

    p.showWait(QStringLiteral("Üyeler yükleniyor"));
    QVERIFY(FBekle);
    // Kept to compare addresses: a new text, whether through setWaitText or another showWait, must
    // reuse the open window.
    TFBekle* first = FBekle;
    QVERIFY(FBekle->isVisible());
    QVERIFY(!FBekle->isModal());
    QVERIFY(FBekle->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(FBekle->windowTitle(), QStringLiteral("Lütfen Bekleyiniz..."));
    QCOMPARE(FBekle->Lmsg->text(), QStringLiteral("Üyeler yükleniyor"));

    p.setWaitText(QStringLiteral("Sözleşmeler yükleniyor"));
    QCOMPARE(FBekle.data(), first);
    QCOMPARE(FBekle->Lmsg->text(), QStringLiteral("Sözleşmeler yükleniyor"));
    p.showWait(QStringLiteral("Hesaplar yükleniyor"));
    QCOMPARE(FBekle.data(), first);
    QCOMPARE(FBekle->Lmsg->text(), QStringLiteral("Hesaplar yükleniyor"));

    // FBekle becoming null would not prove that the window was freed. The QPointer clears itself
    // when the object is destroyed, and it is checked without flushDeletes, so closeWait has to
    // free the window at once.
    QPointer<TFBekle> guard = FBekle.data();
    p.closeWait();
    QVERIFY(!FBekle);
    QVERIFY2(!guard, "the window is freed, not only hidden");
    p.closeWait(); // closing twice is harmless

    // Through the messages layer the text shown is the translation.
    setPrompt(std::make_shared<DialogPrompt>());
    setMessageTranslator([](const QString& s) {
        return s == QStringLiteral("Bekleyiniz") ? QStringLiteral("Please wait") : s;
    });
    // The free function passes the text through the translator before the prompt shows it; the
    // calls on `p` above skip that layer.
    ShowWait(QStringLiteral("Bekleyiniz"));
    QVERIFY(FBekle);
    QCOMPARE(FBekle->Lmsg->text(), QStringLiteral("Please wait"));
    CloseWait();
    QVERIFY(!FBekle);
}

void TestMessages::waitWindowLongText()
{
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("Aylık tahakkuklar hesaplanıyor ");
    TFBekle::ShowWait(text);
    QVERIFY(FBekle);
    // Settles the layout without going idle, which would close the wait window before it is
    // measured. Cleanup closes it afterwards.
    QCoreApplication::processEvents();
    QLabel* l = FBekle->Lmsg;
    // The label wraps, so the height needed follows from the width it got.
    QVERIFY2(l->height() >= l->heightForWidth(l->width()), "wait text cut");
    QVERIFY(available().contains(FBekle->frameGeometry()));
}

void TestMessages::waitWindowLeftOpenClosesWhenIdle()
{
    // A step that shows the note and never closes it (a table check before
    // the login) must not leave it over the next window.
    TFBekle::ShowWait(QStringLiteral("USER is checked now..."));
    // A second handle beside FBekle: it tells when the object itself is gone, whereas FBekle tells
    // when the program stops treating it as open.
    QPointer<TFBekle> note = FBekle.data();
    QVERIFY(note && note->isVisible());
    // The step goes on without the event loop: the note stays.
    QCoreApplication::processEvents();
    QVERIFY(note && note->isVisible());
    // A window run modally waits for the user: the note is gone before it.
    QDialog next;
    // Starts as true so that the check fails if the timer below does not run.
    bool visibleOverNext = true;
    // Runs 50 ms into the dialog's loop. By then the loop has been idle, so the note must already
    // be hidden; accepting the dialog lets exec return.
    QTimer::singleShot(50, &next, [&] {
        visibleOverNext = note && note->isVisible();
        next.accept();
    });
    next.exec();
    QVERIFY2(!visibleOverNext, "the wait window stayed over the next window");
    QVERIFY(!FBekle);
    // Closing on idle defers the delete, unlike closeWait, so the pending deletes must run before
    // the QPointer is checked.
    flushDeletes();
    QVERIFY2(!note, "the window is freed, not only hidden");
    // Shown again later, it is a new note that closes the same way.
    TFBekle::ShowWait(QStringLiteral("Üyeler yükleniyor"));
    QVERIFY(FBekle);
    idleFor(20);
    QVERIFY(!FBekle);
}

void TestMessages::loadingWindowNesting()
{
    QVERIFY(!TFLoadingForm::instance());
    TFLoadingForm::CloseWait(); // nothing open: harmless
    QCOMPARE(TFLoadingForm::count(), 0);

    // The loading window translates its text itself: ShowWait is called here directly on the form
    // class, not through the messages layer.
    setMessageTranslator([](const QString& s) {
        return s == QStringLiteral("Çeviriler alınıyor") ? QStringLiteral("Importing translations") : s;
    });
    // The second argument says whether this show is counted. A counted show needs its own close;
    // an uncounted one changes the text and leaves the count alone.
    TFLoadingForm::ShowWait(QStringLiteral("Çeviriler alınıyor"), true);
    TFLoadingForm* w = TFLoadingForm::instance();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w->lblMessage->text(), QStringLiteral("Importing translations"));
    QVERIFY(w->aniIndicator->isVisible());
    QCOMPARE(w->Timer1->interval(), 2000);
    // Showing the window does not start the countdown; that happens when the event loop goes idle,
    // see loadingWindowClosesWhenIdle.
    QVERIFY(!w->Timer1->isActive());
    const QPoint d = w->geometry().center() - available().center();
    QVERIFY2(qAbs(d.x()) <= 4 && qAbs(d.y()) <= 4, "not centred");

    TFLoadingForm::ShowWait(QStringLiteral("ikinci"), true);
    TFLoadingForm::ShowWait(QStringLiteral("sayılmayan"), false);
    QCOMPARE(TFLoadingForm::instance(), w);
    // Two counted shows and one uncounted give 2. The first close brings it to 1 and the window
    // stays, the second closes it.
    QCOMPARE(TFLoadingForm::count(), 2);
    QCOMPARE(w->lblMessage->text(), QStringLiteral("sayılmayan"));

    TFLoadingForm::CloseWait();
    QCOMPARE(TFLoadingForm::instance(), w);
    QCOMPARE(TFLoadingForm::count(), 1);
    QVERIFY(w->isVisible());
    TFLoadingForm::CloseWait();
    QVERIFY(!TFLoadingForm::instance());
    // Taken after instance() is already null, which works because the window is only scheduled for
    // deletion. It has to happen before flushDeletes, after which `w` points to freed memory.
    QPointer<TFLoadingForm> guard = w;
    flushDeletes();
    QVERIFY2(!guard, "the window is freed");

    // An uncounted show is closed by the next close.
    TFLoadingForm::ShowWait(QStringLiteral("tek"), false);
    // Zero with a window open: the count is no test for whether one is shown, instance() is.
    QCOMPARE(TFLoadingForm::count(), 0);
    QVERIFY(TFLoadingForm::instance());
    TFLoadingForm::CloseWait();
    QVERIFY(!TFLoadingForm::instance());

    // A new window starts counting afresh.
    TFLoadingForm::ShowWait(QStringLiteral("yeni"), true);
    QCOMPARE(TFLoadingForm::count(), 1);
}

void TestMessages::loadingWindowClosesWhenIdle()
{
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"), true);
    TFLoadingForm* w = TFLoadingForm::instance();
    QVERIFY(w);
    QVERIFY(!w->Timer1->isActive());
    idleFor(50);
    QVERIFY2(w->Timer1->isActive(), "idle did not start the timer");
    // Shown again: the countdown stops until the desk is idle once more.
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor 2"), true);
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(TFLoadingForm::count(), 2);

    // Shortened from 2000 so that the 300 ms below are enough. The timer is stopped at this point;
    // the idle loop starts it and its first tick closes the window even though the count is 2, and
    // resets the count.
    w->Timer1->setInterval(30);
    idleFor(300);
    QVERIFY2(!TFLoadingForm::instance(), "the timer's tick closes the window");
    QCOMPARE(TFLoadingForm::count(), 0);
}

void TestMessages::loadingWindowDoubleClickCloses()
{
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"), true);
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"), true);
    TFLoadingForm* w = TFLoadingForm::instance();
    QVERIFY(w);
    // The click goes to the label, which covers part of the window, so a double click there must
    // reach the closing code too. One double click ends both counted shows.
    QTest::mouseDClick(w->lblMessage, Qt::LeftButton);
    QVERIFY(!TFLoadingForm::instance());
    QCOMPARE(TFLoadingForm::count(), 0);
    // The next show starts a fresh window.
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"), false);
    QVERIFY(TFLoadingForm::instance());
}

void TestMessages::busyCursorNestingAndLoadingWindow()
{
    DialogPrompt p;
    QVERIFY(!QApplication::overrideCursor());
    // Two counted shows, so that the single one taken back by the end of the busy state can be
    // told from a full close.
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"), true);
    TFLoadingForm::ShowWait(QStringLiteral("Yükleniyor"), true);

    p.setBusy(true);
    p.setBusy(true);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // The inner end: one of two busy levels remains, so the cursor stays and the loading count is
    // still 2.
    p.setBusy(false);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCOMPARE(TFLoadingForm::count(), 2);

    // The outer end removes the cursor and also closes one loading show, which brings the count
    // from 2 to 1.
    p.setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(TFLoadingForm::count(), 1);

    // An end without a start leaves the cursor stack alone.
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    p.setBusy(false);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // Takes the test's own cursor off the stack before the next busy pair.
    QApplication::restoreOverrideCursor();

    // A single pair closes the remaining counted show, and with it the window.
    p.setBusy(true);
    p.setBusy(false);
    QVERIFY(!TFLoadingForm::instance());
}

void TestMessages::questionWhileBusyShowsArrow()
{
    auto p = std::make_shared<DialogPrompt>();
    setPrompt(p);
    p->setBusy(true);
    // A value that neither the busy state nor a question uses: if no override cursor is found
    // while the form is up, it stays and the comparison fails.
    Qt::CursorShape during = Qt::BlankCursor;
    whenShown<TFConfirmMsgForm>([&](TFConfirmMsgForm* f) {
        if (QApplication::overrideCursor())
            during = QApplication::overrideCursor()->shape();
        f->BtnPost->click();
    });
    QVERIFY(Confirm(QStringLiteral("Devam?")));
    QCOMPARE(during, Qt::ArrowCursor);
    // The arrow lasts for the question alone. The busy state is still on afterwards, so the wait
    // cursor has to be back, and one setBusy(false) must clear the stack.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    p->setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
}

void TestMessages::askText_data()
{
    QTest::addColumn<bool>("secret");
    QTest::addColumn<bool>("accept");
    QTest::newRow("plain accepted") << false << true;
    QTest::newRow("secret accepted") << true << true;
    QTest::newRow("cancelled") << false << false;
}

void TestMessages::askText()
{
    QFETCH(bool, secret);
    QFETCH(bool, accept);
    DialogPrompt p;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString caption;
    QString preset;
    whenShown<QDialog>([&](QDialog* dlg) {
        caption = dlg->windowTitle();
        auto* edit = dlg->findChild<QLineEdit*>();
        if (edit) {
            echo = edit->echoMode();
            preset = edit->text();
            // Selecting the preset makes the typed text replace it. Otherwise the result would be
            // a mix of "eski" and "gizli123".
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("gizli123"));
        }
        // Ends the dialog with a key as a user would. If the key does not close it, the reject
        // below does, so that askText returns and the checks can fail normally.
        QTest::keyClick(edit ? static_cast<QWidget*>(edit) : dlg, accept ? Qt::Key_Return : Qt::Key_Escape);
        if (dlg->isVisible())
            dlg->reject();
    });
    // `value` works both ways: it fills the field at first and takes the typed text on acceptance.
    // After a cancel it must still be "eski".
    QString value = QStringLiteral("eski");
    const bool ok = p.askText(QStringLiteral("Şifre"), QStringLiteral("Şifreyi giriniz"), value, secret);
    QCOMPARE(caption, QStringLiteral("Şifre"));
    QCOMPARE(preset, QStringLiteral("eski"));
    QCOMPARE(echo, secret ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(ok, accept);
    QCOMPARE(value, accept ? QStringLiteral("gizli123") : QStringLiteral("eski"));
}

// Saves a picture of each window for viewing. The checks cover that the windows appear and the
// files are written, not how they look.
void TestMessages::renderWindows()
{
    struct Shot {
        const char* file;
        MessageKind kind;
        QString text;
        bool cancel;
    };
    QStringList many;
    for (int i = 1; i <= 80; ++i)
        many << QStringLiteral("%1. satır: Sözleşme bitiş tarihi geçmiş üye bulundu").arg(i);
    const Shot shots[] = {
        {"msg-info.png", MessageKind::Info, QStringLiteral("Kayıt başarıyla kaydedildi."), false},
        {"msg-warning.png", MessageKind::Warning,
         QStringLiteral("Üyenin sözleşmesi 3 gün sonra bitiyor.\nYenileme için satış ekranını kullanınız."), false},
        {"msg-error.png", MessageKind::Error,
         QStringLiteral("Query Calismadi : UNIQUE constraint failed: KRUYE.UYENO"), false},
        {"msg-question.png", MessageKind::Question, QStringLiteral("Seçili kayıt silinsin mi?"), false},
        {"msg-question-cancel.png", MessageKind::Question,
         QStringLiteral("Değişiklikler kaydedilsin mi?"), true},
        {"msg-long.png", MessageKind::Error, many.join(QLatin1Char('\n')), false},
        {"msg-wrapped.png", MessageKind::Warning, QStringLiteral("Sözleşme yenilenemedi. ").repeated(40), false},
        {"msg-unbroken.png", MessageKind::Info,
         QStringLiteral("Geçersiz anahtar: ") + QStringLiteral("A1B2C3D4E5F6").repeated(20), false},
        {"msg-path.png", MessageKind::Info,
         QStringLiteral("Dosya bulunamadı:\n/home/resepsiyon/") + QStringLiteral("RaporTasarimlari/").repeated(12)
             + QStringLiteral("Uyelik.fr3"),
         false},
    };
    // Each form lives for one round, so the previous one is gone before the next is shown and
    // grabbed.
    for (const Shot& s : shots) {
        TFConfirmMsgForm form;
        form.setMessage(request(s.kind, s.text, s.cancel));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(kShots + QLatin1Char('/') + QLatin1String(s.file)));
    }
    {
        // The block ends the foreign desk before the wait and loading windows are shown.
        TFSDM sdm;
        CurrentDesk currentDesk(sdm);
        sdm.session.IsForeignLanguage = true;
        TFConfirmMsgForm form;
        form.setMessage(request(MessageKind::Question, QStringLiteral("Delete the selected record?"), true));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(kShots + QStringLiteral("/msg-question-foreign.png")));
    }
    TFBekle::ShowWait(QStringLiteral("Üye listesi hazırlanıyor..."));
    QVERIFY(FBekle);
    // Grabbed straight after the show, with no event loop in between, because going idle would
    // close the wait window.
    QVERIFY(FBekle->grab().save(kShots + QStringLiteral("/wait.png")));
    TFBekle::CloseWait();

    TFLoadingForm::ShowWait(QStringLiteral("Çeviriler içeri aktarılıyor..."), true);
    // Gives the window time to be drawn and its indicator to move. Idling starts the closing
    // timer, but 200 ms stay well below its 2000, so the instance still exists for the grab.
    idleFor(200);
    QVERIFY(TFLoadingForm::instance()->grab().save(kShots + QStringLiteral("/loading.png")));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMessages)
#include "test_messages.moc"
