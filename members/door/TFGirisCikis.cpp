/*
 * Drives the door desk's entry and exit window, from finding a member to recording the pass. A
 * search or a given member id ends in load, which fills m_state; the labels and the tile box then
 * draw from that one state, the tiles reading it through their owner. A click, a digit key or
 * Enter leads to TileClick, which hands the chosen contract to the door service and either closes
 * the window or reloads the member. Meanwhile a timer decides the tiles again as the minutes
 * change, and payment notices refresh the balances. The controls must exist before they are
 * connected, and the clock label before the first tick.
 */
#include "TFGirisCikis.h"
#include "members/account/AccountChanges.h"

#include "members/card/MemberRights.h"
#include "core/Rights.h"
#include "framework/WindowOpener.h"

#include "members/card/MemberPhoto.h"
#include "members/card/PictureView.h"
#include "VisitRules.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "core/Session.h"
#include "core/TMorvianDB.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Points at the window ShowForm is running, without owning it: that window lives on ShowForm's
// stack. It is null while none is open.
TFGirisCikis* g_shown = nullptr;

const QColor kEntryColour(46, 125, 50);
const QColor kExitColour(21, 101, 192);
const QColor kRefusedColour(198, 40, 40);
// The same dark red as lblMesaj's "#800000" (0x80 is 128), so a tile's note and the member's
// message look alike.
const QColor kNoteColour(128, 0, 0);

// Works on a copy, so family and other attributes of the base font are kept. Bold is set either
// way: a bold base comes out normal unless bold is asked for.
QFont sized(const QFont& base, int points, bool bold = false)
{
    QFont f = base;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without autoDefault a QDialog does not pick the button as the one Enter presses, and without
    // focus a click leaves the cursor in the field being typed in.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The entry and exit pictures: an arrow into or out of a door.
QPixmap passPicture(bool exit, const QColor& colour)
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(exit ? 4 : 34, 6, 26, 52);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    // The arrow is 4 pixels longer than its line. For an exit the door covers x 4 to 30, the line
    // starts inside it at 24 and the tip ends at 62, still within the 64 pixel picture. For an
    // entry the door starts at 34 and the tip ends inside it at 42.
    const int from = exit ? 24 : 4, to = exit ? 58 : 38;
    p.drawLine(from, 32, to, 32);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    const int tip = to + 4;
    p.drawPolygon(QPolygon({QPoint(tip, 32), QPoint(tip - 14, 20), QPoint(tip - 14, 44)}));
    return pm;
}

} // namespace

// ------------------------------------------------------------------ tiles

TileBox::TileBox(TFGirisCikis& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("pBox"));
    // Without tracking, Qt reports moves only while a button is held, and the tile under the
    // pointer would not light up.
    setMouseTracking(true);
    // Tall enough for the largest number of tiles, so tileRect needs no scrolling offset.
    setMinimumSize(560, kTileHeight * kDoorTileLimit);
    // A click on the tiles takes the focus out of the text fields, so that digit keys can then
    // reach the window as tile numbers.
    setFocusPolicy(Qt::StrongFocus);
}

// Painting and hit testing both use this rectangle and so cannot drift apart. The 4 pixels left
// out of the height are the gap between tiles, and a point there belongs to no tile.
QRect TileBox::tileRect(int index) const { return QRect(0, index * kTileHeight, width(), kTileHeight - 4); }

// Gives -1 for a gap or the empty area below the last tile; callers must check for it before using
// the index.
int TileBox::tileAt(const QPoint& p) const
{
    for (int i = 0; i < m_owner.state().tiles.size(); ++i)
        if (tileRect(i).contains(p))
            return i;
    return -1;
}

void TileBox::mouseMoveEvent(QMouseEvent* e)
{
    m_hot = tileAt(e->position().toPoint());
    update();
}

void TileBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = tileAt(e->position().toPoint());
    update();
}

void TileBox::mouseReleaseEvent(QMouseEvent* e)
{
    // The pressed tile is taken and cleared before TileClick runs, because that call may open a
    // message or close the window, and the tile must not stay drawn as pressed. Only a release on
    // the tile where the press began counts: pressing tile 0 and letting go on tile 1 does
    // nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    const int at = tileAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && at >= 0 && at == pressed)
        IgnoreAbort([&] { m_owner.TileClick(at); });
}

void TileBox::leaveEvent(QEvent*)
{
    // No move event comes once the pointer is outside, so the highlight has to be dropped here.
    m_hot = -1;
    update();
}

void TileBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < m_owner.state().tiles.size(); ++i)
        paintTile(p, i);
}

// Lets the style draw an empty push button as the background, then paints the band, the texts and
// the picture over it. Nothing here is a real child button, so hover and pressed looks come from
// m_hot and m_pressed.
void TileBox::paintTile(QPainter& p, int index)
{
    const DoorTile& t = m_owner.state().tiles[index];
    const QRect r = tileRect(index);
    // Not the same as t.allowed: a tile refused for the monthly limit is painted red but still
    // reacts to the mouse.
    const bool clickable = m_owner.tileClickable(index);
    QStyleOptionButton o;
    o.initFrom(this);
    o.rect = r;
    // Replaces the state initFrom took from the whole box; otherwise hovering over the box would
    // affect all its tiles.
    o.state = QStyle::State_Raised;
    if (clickable) {
        o.state |= QStyle::State_Enabled;
        if (index == m_pressed && index == m_hot)
            o.state |= QStyle::State_Sunken;
        else if (index == m_hot)
            o.state |= QStyle::State_MouseOver;
    } else {
        o.state &= ~QStyle::State_Enabled;
    }
    style()->drawControl(QStyle::CE_PushButton, &o, &p, this);

    // The state at a glance: a band at the left and the word at the right,
    // green for an entry, blue for an exit, red with the reason when refused.
    const QColor colour = !t.allowed ? kRefusedColour : t.inside() ? kExitColour : kEntryColour;
    p.fillRect(QRect(r.left() + 2, r.top() + 2, 8, r.height() - 4), colour);
    if (!t.allowed)
        p.fillRect(r.adjusted(10, 2, -2, -2), QColor(255, 235, 235));

    const QFont base = font();
    const int left = r.left() + 20, right = r.right() - 10;
    // Splits the tile into a text column and a 290 pixel status column. With a box 560 wide, right
    // is 549, so the text runs from 20 to 249 and the status column starts at 259.
    const int textRight = right - 300;
    p.setPen(QColor(20, 20, 20));
    p.setFont(sized(base, 16, true));
    p.drawText(QRect(left, r.top() + 6, textRight - left, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1. %2").arg(index + 1).arg(t.typeName));
    p.setFont(sized(base, 8));
    p.drawText(QRect(left, r.top() + 36, textRight - left, 16), Qt::AlignLeft | Qt::AlignVCenter, t.typeDescription);
    p.setFont(sized(base, 12));
    p.setPen(kNoteColour);
    p.drawText(QRect(left, r.top() + 52, textRight - left, 42), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t.note);

    const int side = right - 290;
    p.drawPixmap(side, r.top() + 6, passPicture(t.inside(), colour));
    // The picture is 64 wide, which leaves 8 pixels before the words.
    const int words = side + 72;
    p.setPen(colour);
    p.setFont(sized(base, 16, true));
    p.drawText(QRect(words, r.top() + 6, right - words, 30), Qt::AlignLeft | Qt::AlignVCenter,
               translateMessage(t.inside() ? QStringLiteral("Çıkış") : QStringLiteral("Giriş")));
    p.setPen(QColor(40, 40, 40));
    p.setFont(sized(base, 9));
    int y = r.top() + 38;
    // The hours line appears only for a contract with permission rows. It then pushes the counter
    // line down from 38 to 54 below the tile's top; without it the counter takes its place.
    if (!t.permissionRows.isEmpty()) {
        p.drawText(QRect(words, y, right - words, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   t.hoursLine().isEmpty() ? translateMessage(QStringLiteral("Giriş/Çıkış Saati : -")) : t.hoursLine());
        y += 16;
    }
    p.drawText(QRect(words, y, right - words, 16), Qt::AlignLeft | Qt::AlignVCenter, t.counterLine());
    if (!t.allowed) {
        p.setPen(kRefusedColour);
        p.setFont(sized(base, 10, true));
        p.drawText(QRect(side, r.bottom() - 24, right - side, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   translateMessage(t.text));
    }
}

// ----------------------------------------------------------------- keypad

DoorKeypad::DoorKeypad(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Keypad"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    // Listed row by row for a grid of three columns: "0" has index 10 and lands in row 3, column
    // 1. The texts are also the commands press compares with, so a changed caption must be changed
    // there too.
    const QStringList keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", "Sil", "0", "Kapat"};
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton* b = button(QStringLiteral("key_") + keys[i], keys[i], this);
        b->setMinimumSize(56, 44);
        b->setFont(sized(b->font(), 14, true));
        // The lambda outlives the loop, so it captures its own copy of the text.
        const QString key = keys[i];
        connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(b, i / 3, i % 3);
    }
    // An explicit hide keeps the keypad from appearing together with its parent; openFor shows it.
    hide();
}

void DoorKeypad::openFor(QLineEdit* field)
{
    m_field = field;
    // The size must be settled first, since the position below depends on width and height.
    adjustSize();
    // mapTo needs the keypad's parent to be an ancestor of the field, as the window is for both of
    // its fields.
    const QPoint below = field->mapTo(parentWidget(), QPoint(0, field->height() + 2));
    // Placed under the field, but pulled left or up when it would pass the window's edge, keeping
    // 4 pixels free. The key field sits near the bottom, where this matters.
    move(qMin(below.x(), parentWidget()->width() - width() - 4), qMin(below.y(), parentWidget()->height() - height() - 4));
    show();
    raise();
}

void DoorKeypad::press(const QString& key)
{
    if (!m_field)
        return;
    if (key == QLatin1String("Sil")) {
        // Both backspace and insert act at the cursor and on a selection, as the keyboard does,
        // and insert respects the field's maximum length.
        m_field->backspace();
    } else if (key == QLatin1String("Kapat")) {
        hide();
        // Closing the keypad is what reports the input as finished; single digits are not
        // announced.
        emit posted(m_field);
    } else {
        m_field->insert(key);
    }
}

// ----------------------------------------------------------------- window

TFGirisCikis::TFGirisCikis(TMorvianDB& db, QWidget* parent) : TFormML(parent), m_db(db)
{
    setObjectName(QStringLiteral("FGirisCikis"));
    setWindowTitle(QStringLiteral("Giriş Çıkış"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(949, 546);

    // Made top to bottom, which is also the order the tab key visits.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addLayout(buildSearchRow());
    auto* body = new QHBoxLayout;
    body->addWidget(buildMemberPanel());
    pBox = new TileBox(*this, this);
    body->addWidget(pBox, 1);
    outer->addLayout(body, 1);
    outer->addLayout(buildCloseRow());
    // Connecting needs all the fields and buttons made above. startClock then ticks at once and
    // writes to lblSaat, and showState uses the labels, the photo and pBox, so these three calls
    // stay last.
    connectControls();
    startClock();
    showState();
}

// The search field with its keypad button and "Bul", and the clock.
QHBoxLayout* TFGirisCikis::buildSearchRow()
{
    auto* top = new QHBoxLayout;
    txtArama = new QLineEdit(this);
    txtArama->setObjectName(QStringLiteral("txtArama"));
    txtArama->setPlaceholderText(QStringLiteral("Üye Kart No veya Üye Adını Soyadı Girin..."));
    txtArama->setFont(sized(txtArama->font(), 13));
    txtArama->setMinimumHeight(34);
    btnAramaTus = button(QStringLiteral("btnAramaTus"), QStringLiteral("▼"), this);
    btnBul = button(QStringLiteral("btnBul"), QStringLiteral("Bul"), this);
    btnBul->setMinimumSize(80, 34);
    btnAramaTus->setFixedSize(40, 34);
    lblSaat = new QLabel(this);
    lblSaat->setObjectName(QStringLiteral("lblSaat"));
    lblSaat->setFont(sized(lblSaat->font(), 18, true));
    lblSaat->setMinimumWidth(110);
    lblSaat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KeepUntranslated(lblSaat);
    top->addWidget(txtArama, 1);
    top->addWidget(btnAramaTus);
    top->addWidget(btnBul);
    top->addSpacing(20);
    top->addWidget(lblSaat);
    return top;

}

// The member: photo, name, message, balances and the locker key.
QWidget* TFGirisCikis::buildMemberPanel()
{
    auto* left = new QVBoxLayout;
    imgFoto = new PictureView(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(150, 180);
    lblAdiSoyadi = new QLabel(this);
    lblAdiSoyadi->setObjectName(QStringLiteral("lblAdiSoyadi"));
    lblAdiSoyadi->setFont(sized(lblAdiSoyadi->font(), 15, true));
    lblAdiSoyadi->setWordWrap(true);
    KeepUntranslated(lblAdiSoyadi);
    lblMesaj = new QLabel(this);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setWordWrap(true);
    lblMesaj->setStyleSheet(QStringLiteral("color: #800000;"));
    KeepUntranslated(lblMesaj);
    auto* money = new QGridLayout;
    lblEkstra = new QLabel(this);
    lblEkstra->setObjectName(QStringLiteral("lblEkstra"));
    lblBakiye = new QLabel(this);
    lblBakiye->setObjectName(QStringLiteral("lblBakiye"));
    for (QLabel* l : {lblEkstra, lblBakiye}) {
        l->setFont(sized(l->font(), 11, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        KeepUntranslated(l);
    }
    money->addWidget(new QLabel(QStringLiteral("Ekstra Bakiyeniz :"), this), 0, 0);
    money->addWidget(lblEkstra, 0, 1);
    money->addWidget(new QLabel(QStringLiteral("Toplam Bakiyeniz :"), this), 1, 0);
    money->addWidget(lblBakiye, 1, 1);
    auto* keyRow = new QHBoxLayout;
    auto* keyLabel = new QLabel(QStringLiteral("Anahtar No :"), this);
    keyLabel->setFont(sized(keyLabel->font(), 11, true));
    txtAnahtar = new QLineEdit(this);
    txtAnahtar->setObjectName(QStringLiteral("txtAnahtar"));
    txtAnahtar->setMaxLength(15);
    txtAnahtar->setFont(sized(txtAnahtar->font(), 13));
    txtAnahtar->setMinimumHeight(34);
    keyLabel->setBuddy(txtAnahtar);
    btnAnahtarTus = button(QStringLiteral("btnAnahtarTus"), QStringLiteral("▼"), this);
    btnAnahtarTus->setFixedSize(40, 34);
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(txtAnahtar, 1);
    keyRow->addWidget(btnAnahtarTus);
    left->addWidget(imgFoto, 0, Qt::AlignHCenter);
    left->addWidget(lblAdiSoyadi);
    left->addWidget(lblMesaj);
    left->addLayout(money);
    left->addStretch(1);
    left->addLayout(keyRow);
    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    // The fixed width leaves all further room to the tile box, which is the stretching part of the
    // row.
    leftBox->setFixedWidth(300);
    return leftBox;
}

QHBoxLayout* TFGirisCikis::buildCloseRow()
{
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnKapat = button(QStringLiteral("btnKapat"), QStringLiteral("Kapat"), this);
    btnKapat->setMinimumSize(110, 36);
    bottom->addWidget(btnKapat);
    return bottom;

}

void TFGirisCikis::connectControls()
{
    // Belongs to no layout, so it floats over the other controls where openFor moves it.
    keypad = new DoorKeypad(this);
    connect(btnAramaTus, &QPushButton::clicked, this, [this] { keypad->openFor(txtArama); });
    connect(btnAnahtarTus, &QPushButton::clicked, this, [this] { keypad->openFor(txtAnahtar); });
    // Closing the keypad starts a search only for the search field. After a key number it just
    // closes, since the pass still needs a tile to be chosen.
    connect(keypad, &DoorKeypad::posted, this, [this](QLineEdit* f) {
        if (f == txtArama)
            IgnoreAbort([this] { Search(txtArama->text()); });
    });
    connect(btnBul, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { Search(txtArama->text()); }); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    txtArama->installEventFilter(this);
    txtAnahtar->installEventFilter(this);
    // A payment taken meanwhile shows at once on the member's balances.
    connect(&AccountChanges::instance(), &AccountChanges::changed, this, [this](int uyeId) {
        // Changes are ignored while no member is shown or when they concern somebody else.
        if (!m_state.found || !AccountChanges::concerns(uyeId, m_state.member.uyeId))
            return;
        // Only the balances are read again; the tiles and a key number already typed stay as they
        // are.
        m_state.balances = BalancesOf(m_db, m_state.member.uyeId, appClock().today());
        showState();
    });
}

// The clock ticks every second; a new minute decides the tiles again.
void TFGirisCikis::startClock()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { Tick(appClock().now()); });
    m_timer->start();
    // Fills the clock without waiting a second for the first timeout.
    Tick(appClock().now());
}

TFGirisCikis::~TFGirisCikis()
{
    // Covers leaving ShowForm by an exception, where its own resets are skipped. The comparison
    // keeps a window that is not the registered one from clearing the pointer.
    if (g_shown == this)
        g_shown = nullptr;
}

TFGirisCikis* TFGirisCikis::FGirisCikis() { return g_shown; }

// A positive uyeId takes precedence over the search text; with neither, the window opens empty and
// waits for a search. The result is Accepted after a recorded pass, and Rejected when the window
// is closed or the initial search loads nobody.
int TFGirisCikis::ShowForm(TMorvianDB& db, const QString& searchText, int uyeId)
{
    TFGirisCikis w(db);
    // The window is a local variable and is destroyed when the function ends, so the form must not
    // be freed on closing as well.
    FormML::attach(&w)->freeOnClose = false;
    g_shown = &w;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    if (uyeId > 0)
        w.ShowMember(uyeId);
    else if (!searchText.trimmed().isEmpty()) {
        w.txtArama->setText(searchText);
        // An unknown card is told at once; no empty window opens for it.
        bool found = false;
        // found starts as false, so a search that is aborted counts as finding nobody.
        IgnoreAbort([&] { found = w.Search(searchText); });
        if (!found) {
            g_shown = nullptr;
            return QDialog::Rejected;
        }
    }
    const int result = w.exec();
    g_shown = nullptr;
    return result;
}

// Returns true once a member has been loaded, and false when nothing matches or the right to the
// list is missing.
bool TFGirisCikis::Search(const QString& text)
{
    // The previous member goes first, so none of their tiles can be clicked if this search ends
    // without a result.
    m_state = DoorState();
    showState();
    QString error;
    bool ok = false;
    // The session's list size caps the matches. A value that is not a number, or is 0 or less,
    // falls back to 1000, while 50 gives 50.
    const int limit = SessionOf(m_db).StdListRecordCount.toInt(&ok);
    const QList<DoorMatch> found = SearchDoorMembers(m_db, text, ok && limit > 0 ? limit : 1000, &error);
    if (!error.isEmpty())
        ShowError(error);
    if (found.isEmpty()) {
        // A blank search that finds nothing ends silently, as there is no card number to name.
        if (!text.trimmed().isEmpty())
            ShowMsg(FormatMessage(translateMessage(QStringLiteral("Bu kartla kayıtlı üye yok: %s")), {text.trimmed()}));
        return false;
    }
    int chosen = 0;
    // The picker lists members with their national ids and card numbers:
    // it follows the member cards' list right.
    if (found.size() > 1) {
        if (!CheckWindowRight(memberCardsCaption(), QLatin1Char(RightList)))
            return false;
        chosen = qMax(0, TFGirisCikisUyeSec::Choose(found, this));
    }
    load(found[chosen].uyeId);
    return true;
}

void TFGirisCikis::ShowMember(int uyeId) { load(uyeId); }

// Reads the member anew and replaces the whole state, including the key field, which receives the
// member's open key. Callers that want to keep typed text must save it first, as TileClick does.
void TFGirisCikis::load(int uyeId)
{
    m_state = ReadDoorState(m_db, uyeId, appClock().now());
    if (!m_state.ok()) {
        // Copied because the next line replaces the state that holds it. The window is emptied
        // before the error is told, so no tile of a failed reading remains behind the message.
        const QString error = m_state.error;
        m_state = DoorState();
        showState();
        ShowError(error);
    }
    txtAnahtar->setText(m_state.member.openKey);
    showState();
}

// Brings the controls in line with m_state and blanks them when no member is found. It leaves the
// key field alone, so it can run while the clerk is typing there.
void TFGirisCikis::showState()
{
    const bool found = m_state.found;
    lblAdiSoyadi->setText(found ? m_state.member.name() : QString());
    lblMesaj->setText(found ? m_state.member.entryMessage : QString());
    lblEkstra->setText(found ? FormatBalance(m_state.balances.extra, true) : QString());
    lblBakiye->setText(found ? FormatBalance(m_state.balances.total()) : QString());
    // The photo is read on each call, also when only the balances have changed.
    const QImage photo = found ? MemberPhoto(m_db).read(m_state.member.uyeId) : QImage();
    imgFoto->setPicture(photo);
    imgFoto->setVisible(!photo.isNull());
    pBox->update();
}

void TFGirisCikis::Tick(const QDateTime& now)
{
    lblSaat->setText(now.toString(QStringLiteral("HH:mm:ss")));
    // Minutes since midnight: 14:05 gives 845, and the other ticks within 14:05 stop at the
    // comparison below. Testing for a difference rather than a later minute also handles midnight
    // and a clock set back.
    const int minute = now.time().hour() * 60 + now.time().minute();
    if (minute == m_minute)
        return;
    m_minute = minute;
    if (m_state.found) {
        // Decides the loaded tiles for the new time without reading the member again, so permitted
        // hours begin and end while the window stays open.
        m_state.decideAt(now);
        pBox->update();
    }
}

bool TFGirisCikis::tileClickable(int index) const
{
    if (index < 0 || index >= m_state.tiles.size())
        return false;
    const DoorTile& t = m_state.tiles[index];
    // The monthly limit is let through although the tile is refused, so that the click reaches the
    // door service and its refusal is recorded there. Other refusals are logged by TileClick
    // itself.
    return t.allowed || t.reason == DoorReason::MonthlyLimit;
}

int TFGirisCikis::clickableCount() const
{
    int n = 0;
    for (int i = 0; i < m_state.tiles.size(); ++i)
        n += tileClickable(i) ? 1 : 0;
    return n;
}

// Acts only when there is no choice to make. A tile refused for the monthly limit counts too: one
// allowed tile beside one such tile makes 2, and Enter does nothing.
void TFGirisCikis::EnterOnOnlyTile()
{
    if (clickableCount() != 1)
        return;
    for (int i = 0; i < m_state.tiles.size(); ++i)
        if (tileClickable(i))
            return TileClick(i);
}

// Sends the pass of one tile to the door service. An index without a tile is ignored, which lets
// the digit keys call this without checking how many tiles there are.
void TFGirisCikis::TileClick(int index)
{
    if (index < 0 || index >= m_state.tiles.size())
        return;
    const DoorTile tile = m_state.tiles[index];
    if (!tileClickable(index)) {
        // A refused tile lets nobody in, but its refusal is kept as a
        // reader's refused read is.
        if (const SqlError e = LogDoorRefusal(m_db, m_state.member, tile); e.isError())
            ShowError(e.message);
        return;
    }
    DoorPassRequest request;
    request.uyeId = m_state.member.uyeId;
    request.contractId = tile.contractId;
    // A contract the member is already inside on can only be left, any other only entered.
    request.direction = tile.inside() ? DoorDirection::Exit : DoorDirection::Entry;
    // Passed on as typed; only the question below trims it, so a key of blanks counts as missing.
    // An exit or a tile at its monthly limit is not asked about.
    request.key = txtAnahtar->text();
    // The limit is told before the key is asked for; the service writes the
    // refusal's trace.
    if (!tile.inside() && tile.allowed && request.key.trimmed().isEmpty()
        && !Confirm(QStringLiteral("Anahtar no girmediniz! Devam edilsin mi?")))
        return;
    // The time is taken here, after the question, which may have stood open for a while.
    const DoorPass pass = RecordDoorPass(m_db, request, appClock().now());
    if (pass.ok()) {
        // Ends exec with Accepted, which ShowForm returns to its caller.
        accept();
        return;
    }
    const QString message = pass.kind == DoorPassKind::Refused && pass.reason == DoorReason::MonthlyLimit
        ? DoorQuotaMessage()
        : pass.message;
    // Another desk may have changed the member meanwhile: show what holds
    // now, with the key the clerk typed.
    const QString typed = txtAnahtar->text();
    load(m_state.member.uyeId);
    // load has just put the stored open key into the field. Typed text takes its place again, but
    // an empty field does not wipe the stored key.
    if (!typed.isEmpty())
        txtAnahtar->setText(typed);
    // Told last, so the refreshed member is already behind the message.
    ShowMsg(message);
}

void TFGirisCikis::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        IgnoreAbort([this] { EnterOnOnlyTile(); });
        return;
    }
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_4) {
        // Keys 1 to 4 stand for indexes 0 to 3, matching the numbers painted on the tiles. A
        // focused text field consumes its digits, so they arrive here only when the focus is
        // elsewhere.
        const int index = e->key() - Qt::Key_1;
        IgnoreAbort([this, index] { TileClick(index); });
        return;
    }
    TFormML::keyPressEvent(e);
}

// Gives Enter a meaning of its own in each text field: search in one, the only possible pass in
// the other. Returning true stops the key there; otherwise it would go on to keyPressEvent, and
// the Enter that found a member could at once let them in.
bool TFGirisCikis::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == txtArama)
                IgnoreAbort([this] { Search(txtArama->text()); });
            else if (watched == txtAnahtar)
                IgnoreAbort([this] { EnterOnOnlyTile(); });
            return true;
        }
    }
    return TFormML::eventFilter(watched, e);
}

// ------------------------------------------------------------ member pick

TFGirisCikisUyeSec::TFGirisCikisUyeSec(const QList<DoorMatch>& matches, QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FGirisCikisUyeSec"));
    setWindowTitle(QStringLiteral("Üye Seç"));
    resize(620, 380);
    auto* v = new QVBoxLayout(this);
    grid = new QTableWidget(int(matches.size()), 4, this);
    grid->setObjectName(QStringLiteral("DBG"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("TC.Kimlik No"),
                                     QStringLiteral("Kart No")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Row r shows matches[r], and the row number is what Choose returns. Sorting the grid would
    // break this link and pick the wrong member.
    for (int r = 0; r < matches.size(); ++r) {
        const DoorMatch& m = matches[r];
        const QStringList cells{m.firstName, m.lastName, m.identityNo, m.cardNumber};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    grid->resizeColumnsToContents();
    // With the first row selected and "Tamam" as the default button, Enter alone takes the first
    // match.
    if (!matches.isEmpty())
        grid->selectRow(0);
    v->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    v->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

// Without a current row, currentRow gives -1 and this turns it into 0, so the list must not be
// empty. Search opens the picker only for two or more matches.
int TFGirisCikisUyeSec::chosen() const { return qMax(0, grid->currentRow()); }

// Returns the index into matches, or -1 when the dialog is not accepted.
int TFGirisCikisUyeSec::Choose(const QList<DoorMatch>& matches, QWidget* parent)
{
    TFGirisCikisUyeSec d(matches, parent);
    FormML::attach(&d)->freeOnClose = false;
    return d.exec() == QDialog::Accepted ? d.chosen() : -1;
}

} // namespace morvian
