// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/desktop/ScreenCapture.h"

#include "dsp/common/OutputFile.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace desktop
{
namespace
{
    struct DisplayCloser
    {
        void operator() (Display* d) const { XCloseDisplay (d); }
    };
    using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

    // The share of a channel mask in a pixel, scaled to 8 bits.
    juce::uint8 channel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const unsigned long maxValue = mask >> shift;
        return (juce::uint8) ((((pixel & mask) >> shift) * 255 + maxValue / 2) / maxValue);
    }
} // namespace

bool hasDisplay()
{
    return DisplayPtr (XOpenDisplay (nullptr)) != nullptr;
}

juce::Image captureScreen (juce::Rectangle<int> area)
{
    DisplayPtr display (XOpenDisplay (nullptr));
    if (display == nullptr || area.isEmpty())
        return {};

    // Let the server finish what every client has sent before reading it back.
    XSync (display.get(), False);
    const auto root = DefaultRootWindow (display.get());
    XImage* shot = XGetImage (display.get(), root, area.getX(), area.getY(), (unsigned) area.getWidth(),
                              (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel (shot, x, y);
            pixels.setPixelColour (x, y,
                                   juce::Colour (channel (p, shot->red_mask), channel (p, shot->green_mask),
                                                 channel (p, shot->blue_mask)));
        }
    XDestroyImage (shot);
    return image;
}

juce::Rectangle<int> screenArea (const juce::Component& component)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (component.getScreenBounds());
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (!image.isValid())
        return false;
    file.getParentDirectory().createDirectory();
    // Encoded first, then written as every writer of ours writes: a link or a pipe named as
    // the picture's file stays what it is.
    juce::MemoryOutputStream png;
    if (!juce::PNGImageFormat().writeImageToStream (image, png))
        return false;
    return OutputFile::write (file.getFullPathName().toRawUTF8(), png.getData(), png.getDataSize()).empty();
}
} // namespace desktop
