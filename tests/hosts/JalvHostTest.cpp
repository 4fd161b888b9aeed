// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"
#include "JackRiffClient.h"
#include "plugin/ParameterTable.h"
#include "tools/hosting/DemoGuitar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

// The built LV2 in a third-party host: jalv on a private dummy JACK server, fed the demo riff
// by our own JACK client, driven through jalv's console (controls, set) and closed as a user
// closes it. Every wait is for audio frames or program output, with a generous bound.

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int rate = 48000;
constexpr double riffSeconds = 10.0;
constexpr double setAtSeconds = 5.0;
constexpr double waitBoundSeconds = 120.0;    // far beyond what the run needs, even under load
constexpr size_t rampAndLatencyFrames = 8192; // output ramp (2048 at 48 kHz) plus a few periods

bool onPath (const char* program)
{
    const std::string command = std::string ("command -v ") + program + " >/dev/null 2>&1";
    return std::system (command.c_str()) == 0;
}

std::string uniqueServerName()
{
    const char* prefix = std::getenv ("CELLARO_JACK_NAME_PREFIX");
    std::ostringstream name;
    name << (prefix != nullptr ? prefix : "cellaro") << "-jalv-" << ::getpid() << "-"
         << Clock::now().time_since_epoch().count() % 1000000;
    return name.str();
}

/** "SYMBOL = VALUE" lines of jalv's output from position from on; later lines win. */
std::map<std::string, float> parseControls (const std::string& text, size_t from = 0)
{
    std::map<std::string, float> values;
    std::istringstream lines (text.substr (from));
    std::string line;
    while (std::getline (lines, line))
    {
        const auto start = line.find ("DCel_");
        const auto eq = line.find (" = ", start);
        if (start == std::string::npos || eq == std::string::npos)
            continue;
        values[line.substr (start, eq - start)] = std::strtof (line.c_str() + eq + 3, nullptr);
    }
    return values;
}

template <typename Condition>
bool waitUntil (Condition&& done, ChildProcess& drained)
{
    const auto start = Clock::now();
    while (!done())
    {
        drained.output();
        if (std::chrono::duration<double> (Clock::now() - start).count() > waitBoundSeconds)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return true;
}

float peak (const std::vector<float>& x, size_t from, size_t to)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

float rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    to = std::min (to, x.size());
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return to > from ? (float) std::sqrt (sum / (double) (to - from)) : 0.0f;
}

class JalvHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (onPath ("jackd") && onPath ("jalv")) << "jackd and jalv are installed by scripts/setup";
        home = fs::temp_directory_path() / ("cellaro-jalv-home-" + std::to_string (::getpid()));
        fs::create_directories (home);
        serverName = uniqueServerName();
        ASSERT_TRUE (server.start ({ "jackd", "--no-realtime", "--timeout", "20000", "--name", serverName,
                                     "-d", "dummy", "-r", std::to_string (rate), "-p", "256" },
                                   { { "JACK_NO_AUDIO_RESERVATION", "1" } }, (home / "jackd.log").string()));
        ASSERT_TRUE (waitUntil ([this] { return client.open (serverName, "riff"); }, server))
            << "no JACK server " << serverName;
        ASSERT_EQ (client.sampleRate(), rate);
    }

    void TearDown() override
    {
        client.close();
        jalv.stop();
        server.stop();
        std::error_code ignored;
        fs::remove_all (home, ignored);
    }

    bool startJalv()
    {
        const auto bundleFolder = fs::path (CELLARO_LV2_BUNDLE).parent_path().string();
        // jalv writes its console through stdio: line-buffer it, or a pipe holds it back.
        return jalv.start ({ "stdbuf", "-oL", "jalv", "-n", jalvName, "-x", CELLARO_LV2_URI },
                           { { "LV2_PATH", bundleFolder },
                             { "JACK_DEFAULT_SERVER", serverName },
                             { "JACK_NO_START_SERVER", "1" },
                             { "HOME", home.string() },
                             { "XDG_CONFIG_HOME", (home / ".config").string() } });
    }

    fs::path home;
    std::string serverName;
    const std::string jalvName = "cellaro";
    ChildProcess server, jalv;
    JackRiffClient client;
};
} // namespace

TEST_F (JalvHost, ShowsRealValuesTakesValuesSetAtRuntimeAndExitsCleanly)
{
    const auto riff = makeDemoGuitar (rate, riffSeconds);
    const size_t riffFrames = (size_t) riff.getNumSamples();
    client.prepare (std::vector<float> (riff.getReadPointer (0), riff.getReadPointer (0) + riffFrames), rate);

    ASSERT_TRUE (startJalv());
    // jalv lists every control with its value once the plug-in is instantiated.
    ASSERT_TRUE (jalv.waitForOutput (
        std::string (hostParameterSpec (numHostParameters - 1).identifier) + " = ", waitBoundSeconds))
        << jalv.output();
    {
        const auto shown = parseControls (jalv.output());
        for (int i = 0; i < numHostParameters; ++i)
        {
            const auto& spec = hostParameterSpec (i);
            ASSERT_EQ (shown.count (spec.identifier), 1u) << spec.name;
            // In the port's own units: 0/1, the choice index, or the value.
            EXPECT_NEAR (shown.at (spec.identifier), spec.defaultValue, 1e-6f) << spec.name;
        }
    }

    const auto port = [this] (const char* p) { return jalvName + ":" + p; };
    ASSERT_TRUE (waitUntil ([&] { return client.hasPort (port ("audio_out_2")); }, jalv)) << jalv.output();
    ASSERT_TRUE (client.activate());
    // jalv registers its ports before it activates the plug-in and its JACK client; ports of
    // a client not yet active cannot be connected.
    ASSERT_TRUE (
        waitUntil ([&] { return client.connect (client.portName ("out_1"), port ("audio_in_1")); }, jalv))
        << jalv.output();
    ASSERT_TRUE (client.connect (client.portName ("out_2"), port ("audio_in_2")));
    ASSERT_TRUE (client.connect (port ("audio_out_1"), client.portName ("in_1")));
    ASSERT_TRUE (client.connect (port ("audio_out_2"), client.portName ("in_2")));

    // Half way through the riff the output level goes to zero, by the port's symbol.
    const size_t setAt = (size_t) (setAtSeconds * rate);
    ASSERT_TRUE (waitUntil ([&] { return client.frames() >= setAt; }, jalv));
    const auto before = jalv.output().size();
    const size_t sentAt = client.frames();
    ASSERT_TRUE (jalv.write ("set DCel_000470 0\n"));
    ASSERT_TRUE (jalv.waitForOutput ("DCel_000470 = 0.000000", waitBoundSeconds, before)) << jalv.output();
    const size_t acknowledgedAt = client.frames(); // jalv has set the port before it says so

    ASSERT_TRUE (waitUntil ([&] { return client.frames() >= riffFrames + rate / 2; }, jalv));
    client.deactivate();

    const auto beforeControls = jalv.output().size();
    ASSERT_TRUE (jalv.write ("controls\n"));
    ASSERT_TRUE (jalv.waitForOutput ("DCel_000480 = ", waitBoundSeconds, beforeControls)) << jalv.output();
    const auto shown = parseControls (jalv.output(), beforeControls);
    EXPECT_EQ (shown.at ("DCel_000470"), 0.0f);
    EXPECT_EQ (shown.at ("DCel_000090"), 2.0f); // ampType "C", untouched

    // End of input is how a console user closes jalv.
    jalv.closeInput();
    EXPECT_EQ (jalv.waitForExit (waitBoundSeconds), 0) << jalv.output();

    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        const auto& out = client.recorded (ch);
        // The amplifier plays the riff up to the change...
        EXPECT_GT (rms (out, (size_t) (0.5 * rate), sentAt), 0.01f);
        EXPECT_GT (peak (out, (size_t) (0.5 * rate), sentAt), 0.03f);
        // ...and is silent once the output level has ramped down.
        ASSERT_LT (acknowledgedAt + rampAndLatencyFrames, riffFrames);
        EXPECT_LT (peak (out, acknowledgedAt + rampAndLatencyFrames, riffFrames), 1e-6f);
    }
}
