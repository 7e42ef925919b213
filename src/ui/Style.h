#pragma once

class QApplication;

// The application's look ("Amethyst Kamri"): Fusion with a purple palette.
void applyAmethystStyle(QApplication& app);
