// SPDX-License-Identifier: GPL-3.0-or-later
#include "LV2DescriptionWriter.h"

#include "LV2Layout.h"
#include "plugin/ParameterTable.h"

#include <cctype>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

namespace
{
using namespace cellaro::lv2;

// Turtle decimal: always with a point, never in exponent form, whatever the locale.
std::string decimal (double v)
{
    // Fixed notation with nine digits after the point, so 0.5 becomes "0.500000000" and 1e-12
    // becomes "0.000000000" rather than an exponent form.
    std::ostringstream s;
    // The classic locale keeps the decimal point a point even when the host's global locale would
    // write a comma, which Turtle would not parse.
    s.imbue (std::locale::classic());
    s << std::fixed << std::setprecision (9) << v;
    return s.str();
}

// Wraps text as a Turtle string literal with a backslash before each double quote and backslash,
// so Say "hi" becomes "Say \"hi\""; every other character passes through unchanged.
std::string quoted (const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// A file name as a relative IRI (the binary's name may hold blanks).
std::string relativeIri (const std::string& name)
{
    std::ostringstream s;
    // Iterating as unsigned char keeps bytes above 127 valid for isalnum and prints them as two
    // hex digits, not as negative numbers.
    for (unsigned char c : name)
    {
        // Letters, digits, '.', '-' and '_' stay as they are and every other byte becomes %XX in
        // upper-case hex, so "My Plugin.so" becomes <My%20Plugin.so>.
        if (std::isalnum (c) || c == '.' || c == '-' || c == '_')
            s << c;
        else
            s << '%' << std::uppercase << std::hex << std::setw (2) << std::setfill ('0') << (int) c
              << std::dec;
    }
    return "<" + s.str() + ">";
}

// Returns the zero-based part-th dot-separated field as an integer: for "1.4.2", part 1 gives 4
// and part 2 gives 2. A missing field gives 0, and atoi also turns a non-numeric field into 0.
int versionPart (const std::string& version, int part)
{
    std::istringstream s (version);
    std::string field;
    for (int i = 0; std::getline (s, field, '.'); ++i)
        if (i == part)
            return std::atoi (field.c_str());
    return 0;
}

// Written at the top of each of the three .ttl files, so every document can use short forms such
// as lv2: and ui:.
const char* const prefixes = "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                             "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                             "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                             "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                             "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                             "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                             "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                             "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                             "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
                             "\n";

// Puts a URI in angle brackets as it is, with no escaping.
std::string iri (const std::string& uri)
{
    return "<" + uri + ">";
}
// Appends ':' and the word to the plug-in's URI, so "project" gives <pluginUri:project>. Both the
// references in the plug-in block and the nodes described later come from this call, so they
// always match.
std::string groupIri (const char* group)
{
    return iri (std::string (pluginUri) + ":" + group);
}
} // namespace

LV2DescriptionWriter::LV2DescriptionWriter (Product p)
    : product (std::move (p))
{
}

// manifest.ttl names the plug-in and its UI, points both at the same binary, and sends the host to
// dsp.ttl and ui.ttl, which writePlugin and writeUi produce.
void LV2DescriptionWriter::writeManifest (std::ostream& os) const
{
    os << prefixes;
    os << iri (pluginUri) << "\n"
       << "\ta lv2:Plugin ;\n"
       << "\tlv2:binary " << relativeIri (product.binary) << " ;\n"
       << "\trdfs:seeAlso <dsp.ttl> .\n\n";
    os << iri (uiUri) << "\n"
       << "\ta ui:X11UI ;\n"
       << "\tlv2:binary " << relativeIri (product.binary) << " ;\n"
       << "\trdfs:seeAlso <ui.ttl> .\n";
}

// dsp.ttl holds the plug-in node with its features, options and ports, then the two stereo groups
// and the project. A version of "1.4.2" yields minor version 4 and micro version 2.
void LV2DescriptionWriter::writePlugin (std::ostream& os) const
{
    os << prefixes;
    os << iri (pluginUri) << "\n"
       << "\ta lv2:Plugin , lv2:SimulatorPlugin ;\n"
       << "\tdoap:name " << quoted (product.name) << " ;\n"
       << "\tdoap:license <http://spdx.org/licenses/GPL-3.0-or-later> ;\n"
       << "\tlv2:project " << groupIri ("project") << " ;\n"
       << "\tlv2:minorVersion " << versionPart (product.version, 1) << " ;\n"
       << "\tlv2:microVersion " << versionPart (product.version, 2) << " ;\n"
       << "\tlv2:requiredFeature urid:map ;\n"
       << "\tlv2:optionalFeature opts:options ;\n"
       << "\topts:supportedOption bufs:maxBlockLength , bufs:nominalBlockLength ;\n"
       << "\tlv2:extensionData state:interface ;\n"
       << "\tui:ui " << iri (uiUri) << " ;\n"
       << "\tpg:mainInput " << groupIri ("input") << " ;\n"
       << "\tpg:mainOutput " << groupIri ("output") << " ;\n"
       << "\tlv2:port [\n";
    // Each port is a blank node, and the nodes are joined by "] , [". The "[" above opens the
    // first node. Every fixed port except the last closes with "] , [", and each parameter port
    // opens with one. So writeFixedPorts must run first and leave its last port open.
    writeFixedPorts (os);
    writeParameterPorts (os);
    // Closes the last port's node and the plug-in statement.
    os << "\t] .\n\n";

    // The groups that the audio ports name through pg:group, under the same IRIs as pg:mainInput
    // and pg:mainOutput.
    os << groupIri ("input") << "\n"
       << "\ta pg:InputGroup , pg:StereoGroup ;\n"
       << "\tlv2:symbol \"input\" ;\n"
       << "\trdfs:label \"Input\" .\n\n"
       << groupIri ("output") << "\n"
       << "\ta pg:OutputGroup , pg:StereoGroup ;\n"
       << "\tlv2:symbol \"output\" ;\n"
       << "\trdfs:label \"Output\" .\n\n";
    // The project node comes last and fills in the lv2:project reference above.
    writeProject (os);
}

// Writes the four audio ports, then the latency, free-wheeling and enabled ports, using the
// indices in port:: so the description matches what the binary connects.
void LV2DescriptionWriter::writeFixedPorts (std::ostream& os) const
{
    struct Audio
    {
        uint32_t index;
        const char* symbol;
        const char* name;
        bool input;
        const char* side;
    };
    const Audio audio[] = { { port::audioIn1, "audio_in_1", "Input Left", true, "left" },
                            { port::audioIn2, "audio_in_2", "Input Right", true, "right" },
                            { port::audioOut1, "audio_out_1", "Output Left", false, "left" },
                            { port::audioOut2, "audio_out_2", "Output Right", false, "right" } };
    // Each audio port ends with "] , [" because the control ports always follow.
    for (const auto& a : audio)
    {
        os << "\t\ta " << (a.input ? "lv2:InputPort" : "lv2:OutputPort") << " , lv2:AudioPort ;\n"
           << "\t\tlv2:index " << a.index << " ;\n"
           << "\t\tlv2:symbol \"" << a.symbol << "\" ;\n"
           << "\t\tlv2:name \"" << a.name << "\" ;\n"
           << "\t\tpg:group " << groupIri (a.input ? "input" : "output") << " ;\n"
           << "\t\tlv2:designation pg:" << a.side << " ;\n"
           << "\t] , [\n";
    }

    // The latency has a default: hosts may read the port before the first run.
    os << "\t\ta lv2:OutputPort , lv2:ControlPort ;\n"
       << "\t\tlv2:index " << port::latency << " ;\n"
       << "\t\tlv2:symbol \"latency\" ;\n"
       << "\t\tlv2:name \"Latency\" ;\n"
       << "\t\tlv2:designation lv2:latency ;\n"
       << "\t\tlv2:default 0 ;\n"
       << "\t\tlv2:minimum 0 ;\n"
       << "\t\tlv2:maximum 192000 ;\n"
       << "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , lv2:connectionOptional , pprop:notOnGUI "
          ";\n"
       << "\t\tunits:unit units:frame ;\n"
       << "\t] , [\n";
    // The host's free-wheeling flag: a toggle that defaults to off and is hidden from generic
    // GUIs.
    os << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
       << "\t\tlv2:index " << port::freeWheeling << " ;\n"
       << "\t\tlv2:symbol \"freeWheeling\" ;\n"
       << "\t\tlv2:name \"Free Wheeling\" ;\n"
       << "\t\tlv2:designation lv2:freeWheeling ;\n"
       << "\t\tlv2:default 0 ;\n"
       << "\t\tlv2:minimum 0 ;\n"
       << "\t\tlv2:maximum 1 ;\n"
       << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
       << "\t] , [\n";
    // The enabled port gets no closer here: either the first parameter port's "] , [" or
    // writePlugin's "\t] ." finishes it.
    os << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
       << "\t\tlv2:index " << port::enabled << " ;\n"
       << "\t\tlv2:symbol \"enabled\" ;\n"
       << "\t\tlv2:name \"Enabled\" ;\n"
       << "\t\tlv2:designation lv2:enabled ;\n"
       << "\t\tlv2:default 1 ;\n"
       << "\t\tlv2:minimum 0 ;\n"
       << "\t\tlv2:maximum 1 ;\n"
       << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n";
}

// Every parameter in its own units: 0..1 for a value and a switch, the choice's index for a
// choice, with one scale point per choice at its index.
void LV2DescriptionWriter::writeParameterPorts (std::ostream& os) const
{
    // Parameter i goes at index port::firstParameter + i, so with firstParameter 7 the third
    // parameter (i = 2) sits at index 9.
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        // A choice of three texts gets a maximum of 2 (indices 0, 1, 2); the other kinds get 1.
        const double max = spec.kind == ParameterKind::Choice ? spec.choices.count - 1 : 1.0;
        os << "\t] , [\n"
           << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
           << "\t\tlv2:index " << port::firstParameter + (uint32_t) i << " ;\n"
           << "\t\tlv2:symbol \"" << spec.identifier << "\" ;\n"
           << "\t\tlv2:name " << quoted (spec.name) << " ;\n"
           << "\t\tlv2:default " << decimal (spec.defaultValue) << " ;\n"
           << "\t\tlv2:minimum " << decimal (0.0) << " ;\n"
           << "\t\tlv2:maximum " << decimal (max) << " ;\n";
        // Marks switches as toggled, so hosts show them as on/off.
        if (spec.kind == ParameterKind::Bool)
            os << "\t\tlv2:portProperty lv2:toggled ;\n";
        // Choices are integer enumerations with one scale point per text. For texts A and B this
        // writes [ rdfs:label "A" ; rdf:value 0.000000000 ] , [ rdfs:label "B" ; rdf:value
        // 1.000000000 ].
        if (spec.kind == ParameterKind::Choice)
        {
            os << "\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n"
               << "\t\tlv2:scalePoint ";
            // The " , " separator goes before every scale point except the first.
            for (int c = 0; c < spec.choices.count; ++c)
                os << (c != 0 ? " , " : "") << "[ rdfs:label " << quoted (spec.choices.texts[c])
                   << " ; rdf:value " << decimal (c) << " ]";
            os << " ;\n";
        }
    }
}

// The node that lv2:project names: the product name, the homepage, the maker as maintainer, and
// the full version string as the release revision.
void LV2DescriptionWriter::writeProject (std::ostream& os) const
{
    os << groupIri ("project") << "\n"
       << "\ta doap:Project ;\n"
       << "\tdoap:name " << quoted (product.name) << " ;\n"
       << "\tdoap:homepage " << iri (product.homepage) << " ;\n"
       << "\tdoap:license <http://spdx.org/licenses/GPL-3.0-or-later> ;\n"
       << "\tdoap:maintainer [\n"
       << "\t\ta foaf:Person ;\n"
       << "\t\tfoaf:name " << quoted (product.maker) << " ;\n"
       << "\t\tfoaf:homepage " << iri (product.homepage) << " ;\n"
       << "\t] ;\n"
       << "\tdoap:release [\n"
       << "\t\ta doap:Version ;\n"
       << "\t\tdoap:revision " << quoted (product.version) << " ;\n"
       << "\t] .\n";
}

// The editor embeds in the host's window and needs the processor itself (meters, programs,
// presets): instance access. It resizes both ways, from the host and from its own corner.
void LV2DescriptionWriter::writeUi (std::ostream& os) const
{
    // ui.ttl: the X11 UI needs the host's parent window, idle calls and instance access, may use
    // the host's resize, and offers its own idle and resize interfaces.
    os << prefixes;
    os << iri (uiUri) << "\n"
       << "\ta ui:X11UI ;\n"
       << "\tlv2:requiredFeature ui:parent , ui:idleInterface , <http://lv2plug.in/ns/ext/instance-access> "
          ";\n"
       << "\tlv2:optionalFeature ui:resize ;\n"
       << "\tlv2:extensionData ui:idleInterface , ui:resize .\n";
}
