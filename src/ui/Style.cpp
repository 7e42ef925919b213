/*
 * Sets up the application's look and its toolbar pictures. applyAmethystStyle installs a
 * Fusion-based proxy style that fades disabled icons further, then a fixed palette. applyIconTheme
 * widens the icon search paths before naming the theme, so lookups by theme name see every shared
 * icons folder. Neither function depends on the other.
 */
#include "ui/Style.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleFactory>

namespace {

// Fusion greys a disabled picture towards the window colour; pictures that are greyish already would then pass
// for enabled ones. Faded as well, a disabled toolbar button plainly looks disabled.
class AmethystStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override
    {
        // Fusion renders every mode first. Only a disabled, non-null result is faded further; the
        // other modes pass through untouched.
        QPixmap generated = QProxyStyle::generatedIconPixmap(mode, pixmap, option);
        if (mode != QIcon::Disabled || generated.isNull())
            return generated;
        QPixmap faded(generated.size());
        // The copy keeps the device pixel ratio, so a high-DPI picture is drawn at its logical
        // size rather than at its larger physical size.
        faded.setDevicePixelRatio(generated.devicePixelRatio());
        // A new QPixmap's contents are undefined, so it is cleared to transparent before the fade
        // is drawn onto it.
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        // Drawing at 0.4 opacity scales each pixel's alpha, so a fully opaque pixel ends at about
        // 102 of 255.
        painter.setOpacity(0.4);
        painter.drawPixmap(0, 0, generated);
        painter.end();
        return faded;
    }
};

} // namespace

void applyAmethystStyle(QApplication& app)
{
    // create returns null when Fusion is unavailable. The palette is then skipped as well.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion)
        return; // the default look stays
    // The proxy takes ownership of the Fusion style, and the application takes ownership of the
    // proxy.
    app.setStyle(new AmethystStyle(fusion));

    const QColor window(0xEF, 0xE9, 0xF5);
    const QColor base(0xFF, 0xFF, 0xFF);
    const QColor alternate(0xF5, 0xF0, 0xFA);
    const QColor button(0xE2, 0xD6, 0xF0);
    const QColor highlight(0x6A, 0x3D, 0x9A);
    const QColor text(0x24, 0x1B, 0x2F);

    // Roles set without a group apply to all groups. The Disabled overrides below must come after
    // them, or they would be overwritten.
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, alternate);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x88, 0x9A));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x88, 0x9A));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x88, 0x9A));
    app.setPalette(palette);
}

void applyIconTheme()
{
    // Platforms without a desktop theme (offscreen, a bare X server) do not look in the data folders.
    QStringList paths = QIcon::themeSearchPaths();
    // Collects every "icons" directory under the generic data locations, for example both the
    // user's and the system's share folders.
    const QStringList folders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& folder : folders) {
        // Folders already in the search paths are not added again.
        if (!paths.contains(folder))
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    // The search paths are set before the theme is named, so the lookup uses them.
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}
