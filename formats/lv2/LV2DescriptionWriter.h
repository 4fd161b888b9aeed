// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

// Writes the bundle's description (manifest.ttl, dsp.ttl, ui.ttl) from the parameter table:
// what a host reads before it loads the binary. Plain C++ on the table alone: writing it
// creates no processor and no editor.
class LV2DescriptionWriter
{
public:
    struct Product
    {
        std::string name;     // "Drivemodeller Cellaro"
        std::string maker;    // "Torvel"
        std::string homepage; // the maker's site
        std::string version;  // "1.0.0"
        std::string binary;   // the plug-in's file name inside the bundle
    };

    explicit LV2DescriptionWriter (Product product);

    void writeManifest (std::ostream& os) const;
    void writePlugin (std::ostream& os) const;
    void writeUi (std::ostream& os) const;

private:
    void writeFixedPorts (std::ostream& os) const;
    void writeParameterPorts (std::ostream& os) const;
    void writeProject (std::ostream& os) const;

    Product product;
};
