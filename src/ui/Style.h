#pragma once

class QApplication;

// The application's look ("Amethyst Kamri"): Fusion with a purple palette.
void applyAmethystStyle(QApplication& app);

// The toolbar pictures come from the freedesktop icon theme the install script brings (Adwaita), looked up
// by their standard names; where it is missing, each picture falls back to the style's own.
void applyIconTheme();
