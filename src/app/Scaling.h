#pragma once

#include <QRect>
#include <QSize>

// The operation window and its direct children grow with the screen: factors against 1024 × 768,
// each coordinate rounded to the nearest integer with halves going to the even neighbour.
struct ScaleFactors
{
    double x = 1.0;
    double y = 1.0;
};

ScaleFactors scaleFactorsFor(const QSize& screen);
int scaleCoordinate(int value, double factor);
QRect scaleRect(const QRect& rect, const ScaleFactors& factors);
QSize scaleSize(const QSize& size, const ScaleFactors& factors);
