#pragma once

#include <QtGlobal>

// The application icon's pictures, square, as QImage::Format_ARGB32_Premultiplied
// pixels (one 0xAARRGGBB number a pixel, row by row). The build writes them
// from the PNG pictures in resources/.
struct IconPixels
{
    int size;
    const quint32* pixels;
};

extern const IconPixels AppIconPixels[];
extern const int AppIconPixelsCount;
