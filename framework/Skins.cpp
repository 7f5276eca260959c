/*
 * Turns a fixed table of colour sets into palettes for the Fusion style. The skin's name is the
 * key: the name list follows the table's order, the palette lookup takes the first row that
 * matches regardless of case, and applying a skin sets the looked-up palette on the running
 * application.
 */
#include "Skins.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace morvian {

namespace {
// Colours are 0xRRGGBB; QColor built from a QRgb ignores the alpha byte, so they come out opaque.
// Rows fill these fields by position.
struct SkinColours {
    const char* name;
    QRgb window, base, alternate, text, button, highlight, highlightText;
};

const SkinColours kSkins[] = {
    {"Caramel", 0xf3e6d0, 0xfffaf2, 0xf6ecdc, 0x3b2a17, 0xe8d3b0, 0xb07a3a, 0xffffff},
    {"Lilian", 0xf1f1f4, 0xffffff, 0xf5f5f8, 0x202030, 0xe6e6ec, 0x5a6fb0, 0xffffff},
    {"Office2010Blue", 0xdfe9f5, 0xffffff, 0xeef4fb, 0x1e395b, 0xd5e3f3, 0x3d7cc9, 0xffffff},
    {"MoneyTwins", 0xd9e4ef, 0xf7fbff, 0xe8f0f8, 0x10283f, 0xc7d7e8, 0x2f6aa3, 0xffffff},
    {"Xmas2008Blue", 0xd6e2f0, 0xfbfdff, 0xe7eef7, 0x14233a, 0xc4d5ea, 0x2c5c9c, 0xffffff},
    {"Office2010Silver", 0xe9ecf0, 0xffffff, 0xf3f5f7, 0x262a30, 0xdde1e6, 0x6b7f99, 0xffffff},
    {"Office2010Black", 0x4a4e54, 0x5a5f66, 0x545960, 0xf0f0f0, 0x60656c, 0x8fa7c4, 0x101010},
};
} // namespace

QStringList skinNames()
{
    QStringList out;
    for (const auto& s : kSkins)
        out << QString::fromLatin1(s.name);
    return out;
}

QPalette skinPalette(const QString& skin)
{
    for (const auto& s : kSkins) {
        if (skin.compare(QLatin1String(s.name), Qt::CaseInsensitive) != 0)
            continue;
        QPalette p;
        p.setColor(QPalette::Window, QColor(s.window));
        p.setColor(QPalette::WindowText, QColor(s.text));
        p.setColor(QPalette::Base, QColor(s.base));
        p.setColor(QPalette::AlternateBase, QColor(s.alternate));
        p.setColor(QPalette::Text, QColor(s.text));
        p.setColor(QPalette::Button, QColor(s.button));
        p.setColor(QPalette::ButtonText, QColor(s.text));
        p.setColor(QPalette::Highlight, QColor(s.highlight));
        p.setColor(QPalette::HighlightedText, QColor(s.highlightText));
        p.setColor(QPalette::ToolTipBase, QColor(s.base));
        p.setColor(QPalette::ToolTipText, QColor(s.text));
        p.setColor(QPalette::PlaceholderText, QColor(s.text).lighter(180));
        // The calls above set a role for all colour groups, so the disabled shades must come after
        // them or be overwritten. Caramel's text has brightness 59, which doubles to 118 here.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(s.text).lighter(200));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(s.text).lighter(200));
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(s.text).lighter(200));
        return p;
    }
    // An unknown or empty name is no error: it gets a palette without any of the table's colours.
    return QPalette();
}

void applySkin(const QString& skin, bool native)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (native) {
        app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        app->setPalette(app->style()->standardPalette());
        return;
    }
    // The style goes first so that the skin's colours are applied last; the application takes
    // ownership of the style object.
    app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app->setPalette(skinPalette(skin));
}

} // namespace morvian
