// SPDX-License-Identifier: GPL-3.0-or-later
// libjpeg-turbo's Windows configuration declares 'boolean' (unsigned char) only when the
// Windows headers have not, and then at global scope; JUCE includes the library inside a
// namespace of its own and looks the type up there. Declare it where JUCE looks, with the
// type the library was built with.
typedef unsigned char boolean;
#include_next <jpeglib.h>
