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

// The same pictures in the form X11 takes a window's icon (the _NET_WM_ICON
// property): for each size its width, its height and its pixels as
// QImage::Format_ARGB32 (not premultiplied), one size after the other.
extern const quint32 AppIconX11Property[];
extern const int AppIconX11PropertyLength;   // in 32-bit numbers
