// How the standard table window sits and looks on the desk: the run's bar
// colour, its place under the main window's tool bar and its growth to it,
// the calculator and phone book keys and the combo box keys.
#include "TFStdDev.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "StdGridHeader.h"
#include "StdGridProxy.h"
#include "WindowOpener.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QKeyEvent>
#include <QStandardPaths>
#include <QProcess>
#include <QRandomGenerator>
#include <QApplication>
#include <QComboBox>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

// ------------------------------------------------------------------ placement, colour, keys

namespace {

bool settingOn(const char* section, const char* key, const char* fallback)
{
    if (!FSDM)
        return QLatin1String(fallback) == QLatin1String("1");
    return ReadConfigStr(QLatin1String(section), QString::fromUtf8(key), QLatin1String(fallback)) == QLatin1String("1");
}

// The main window shows its background picture: the windows then open
// below its tool bar, clear of it.
bool hostShowsPicture(QWidget* host)
{
    if (!host)
        return false;
    auto* picture = host->findChild<QWidget*>(QStringLiteral("MainImage"));
    return picture && !picture->isHidden();
}

} // namespace

const QList<QColor>& TFStdDev::RunColours()
{
    static const QList<QColor> colours{
        QColor(255, 230, 230), QColor(255, 255, 217), QColor(224, 224, 255), QColor(255, 128, 128),
        QColor(255, 255, 128), QColor(128, 255, 255), QColor(255, 106, 106), QColor(213, 255, 213),
        QColor(0, 251, 0),     QColor(),              QColor(108, 217, 117), QColor(255, 232, 98),
        QColor(255, 158, 70),  QColor(255, 102, 255), QColor(255, 70, 74)};
    return colours;
}

QColor TFStdDev::RunColour()
{
    static const int index = int(QRandomGenerator::global()->bounded(RunColours().size()));
    const QColor c = RunColours().at(index);
    // The tenth is the system's colour of grey text.
    return c.isValid() ? c : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

void TFStdDev::applyBarColour()
{
    if (!settingOn("Genel", "Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor", "0"))
        return;
    const QColor c = RunColour();
    for (const char* name : {"BMBarCaption", "BMBarSmlStd"})
        if (auto* bar = QObject::findChild<QWidget*>(QLatin1String(name))) {
            QPalette p = bar->palette();
            p.setColor(QPalette::Window, c);
            p.setColor(QPalette::Button, c);
            bar->setPalette(p);
            bar->setAutoFillBackground(true);
        }
}

void TFStdDev::placeUnderToolBar()
{
    QWidget* host = windowHost();
    if (host == this || !hostShowsPicture(host)
        || !settingOn("Sistem", "Ana Ekranda Formlar ToolBar Altinda Kalsın", "1"))
        return;
    move(host->mapToGlobal(QPoint(50, 150)));
}

void TFStdDev::growToMainWindow()
{
    QWidget* host = windowHost();
    if (m_growing || !host || host == this || !host->isVisible() || isMaximized() || isFullScreen() || Modal
        || !settingOn("Sistem", "Standart Ekran Boyutu %70 den kucukse buyut", "1"))
        return;
    const int minWidth = host->width() * 70 / 100, minHeight = host->height() * 70 / 100;
    const int maxHeight = host->height() - 110;
    int w = qMax(width(), minWidth);
    int h = qMin(qMax(height(), minHeight), qMax(maxHeight, 100));
    if (w == width() && h == height())
        return;
    // A window too small to work in grows and moves near the main window's
    // corner; one the user made larger is left where it is.
    m_growing = true;
    resize(w, h);
    move(host->mapToGlobal(QPoint(10, 100)));
    m_growing = false;
}

void TFStdDev::resizeEvent(QResizeEvent* e)
{
    TFormML::resizeEvent(e);
    growToMainWindow();
}

std::function<void()>& TFStdDev::calculatorHook()
{
    static std::function<void()> hook = [] {
        // The desktop's own calculator, started with no shell in between.
        for (const char* program : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
            const QString path = QStandardPaths::findExecutable(QLatin1String(program));
            if (!path.isEmpty() && QProcess::startDetached(path, {}))
                return;
        }
        ShowMsg(QStringLiteral("Hesap makinesi bulunamadı."));
    };
    return hook;
}

void TFStdDev::OpenPhoneBook()
{
    if (!findWindowClass(QStringLiteral("TFRehber")))
        AbortFlow(QStringLiteral("Rehber penceresi bu kurulumda yok."));
    QPointer<QWidget> phoneBook;
    OpenStdWindow(QStringLiteral("TFRehber"), phoneBook, 0, {}, !session().MdiDefault);
}

bool TFStdDev::ComboKey(QComboBox* combo, QKeyEvent* key)
{
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    if (key->key() == Qt::Key_Delete) {
        const QString field = m_binding ? m_binding->fieldOf(combo) : QString();
        if (!field.isEmpty()) {
            // The field is emptied (a lookup's key), the row going into edit
            // by the dataset's own rules.
            if (m_binding->canWrite(field))
                IgnoreAbort([&] { tDBG->setValue(field, QVariant()); });
            return true;
        }
        if (combo->isEditable())
            combo->clearEditText();
        combo->setCurrentIndex(-1);
        combo->showPopup();
        return true;
    }
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !combo->view()->isVisible()) {
        combo->showPopup();
        return true;
    }
    return false;
}

} // namespace morvian
