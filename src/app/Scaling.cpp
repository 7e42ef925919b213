/*
 * Maps coordinates designed for 1024 × 768 onto the real screen with a separate factor per axis,
 * so a 1920 × 1080 screen gives x 1.875 and y 1.40625.
 */
#include "app/Scaling.h"

#include <cmath>

ScaleFactors scaleFactorsFor(const QSize& screen)
{
    return ScaleFactors { screen.width() / 1024.0, screen.height() / 768.0 };
}

int scaleCoordinate(int value, double factor)
{
    // With factor 1.5, 3 gives 4.5 and becomes 4, while 5 gives 7.5 and becomes 8.
    return static_cast<int>(std::nearbyint(value * factor)); // default rounding mode: halves to even
}

QRect scaleRect(const QRect& rect, const ScaleFactors& factors)
{
    return QRect(scaleCoordinate(rect.x(), factors.x), scaleCoordinate(rect.y(), factors.y),
        scaleCoordinate(rect.width(), factors.x), scaleCoordinate(rect.height(), factors.y));
}

QSize scaleSize(const QSize& size, const ScaleFactors& factors)
{
    return QSize(scaleCoordinate(size.width(), factors.x), scaleCoordinate(size.height(), factors.y));
}
