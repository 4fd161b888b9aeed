// SPDX-License-Identifier: GPL-3.0-or-later
#include "LV2DescriptionWriter.h"

#include <fstream>
#include <iostream>
#include <utility>

// Writes manifest.ttl, dsp.ttl and ui.ttl into a bundle folder (the build's own).
// Usage: cellaro_lv2_description BUNDLE_FOLDER BINARY_FILE_NAME NAME MAKER HOMEPAGE VERSION
int main (int argc, char** argv)
{
    // Six arguments after the program name.
    if (argc != 7)
    {
        std::cerr << "usage: " << argv[0] << " BUNDLE_FOLDER BINARY_FILE_NAME NAME MAKER HOMEPAGE VERSION\n";
        // Exit code 2 means wrong usage; 1 means a file could not be written.
        return 2;
    }
    const std::string folder = argv[1];
    // The writer takes name, maker, homepage and version first, then the binary file name, which
    // is not the command-line order.
    const LV2DescriptionWriter writer ({ argv[3], argv[4], argv[5], argv[6], argv[2] });

    using Write = void (LV2DescriptionWriter::*) (std::ostream&) const;
    // Each file name is paired with the member function that writes it, and the loop calls them in
    // this order.
    const std::pair<const char*, Write> files[] = { { "manifest.ttl", &LV2DescriptionWriter::writeManifest },
                                                    { "dsp.ttl", &LV2DescriptionWriter::writePlugin },
                                                    { "ui.ttl", &LV2DescriptionWriter::writeUi } };
    for (const auto& [name, write] : files)
    {
        const std::string path = folder + "/" + name;
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        (writer.*write) (out);
        // Closing before the check means a failed open, a failed write or a failed final flush all
        // leave the stream failed.
        out.close();
        if (!out)
        {
            std::cerr << "cannot write " << path << "\n";
            // Stops at the first failure; files already written stay in the folder.
            return 1;
        }
    }
    return 0;
}
