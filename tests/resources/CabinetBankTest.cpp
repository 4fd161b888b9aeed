// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/CabinetBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Records are numbered cabinet * 9 + microphone, and each record holds one impulse per position,
// each impulse being `length` samples.
constexpr int cabinets = CabinetBank::cabinetCount;
constexpr int microphones = CabinetBank::microphoneCount;
constexpr int positions = CabinetBank::positionCount;
constexpr int length = CabinetBank::impulseLength;
constexpr double rate = CabinetBank::sampleRate;
constexpr double pi = 3.14159265358979323846; // M_PI is a POSIX extension

//==============================================================================
// Layout and indexing

TEST (CabinetBank, HasTheBanksSizeAndLayout)
{
    // Checked first, so the pointer arithmetic below is only tested on a bank that loaded.
    ASSERT_TRUE (CabinetBank::isValid());
    EXPECT_EQ (CabinetBank::byteSize, 17694720u);
    const float* first = CabinetBank::impulse (0, 0);
    // Impulses lie end to end, record by record and, within a record, position by position. For
    // example, record 2 position 3 starts at first + (2 * positions + 3) * length.
    for (int record = 0; record < CabinetBank::recordCount; ++record)
        for (int position = 0; position < positions; ++position)
            ASSERT_EQ (CabinetBank::impulse (record, position),
                       first + (record * positions + position) * length);
    // The three-index form is the same impulse as the record cabinet * 9 + microphone; position 7
    // stands in for every position.
    for (int cabinet = 0; cabinet < cabinets; ++cabinet)
        for (int microphone = 0; microphone < microphones; ++microphone)
            EXPECT_EQ (CabinetBank::impulse (cabinet, microphone, 7),
                       CabinetBank::impulse (cabinet * 9 + microphone, 7));
}

TEST (CabinetBank, KeysSelectRecords)
{
    struct KeyCase
    {
        int key, record;
    };
    // Keys read as cabinet * 10 + microphone + 11. For example, key 35 gives cabinet 2, microphone
    // 4, record 22. Key 40 works out to microphone 9 and key 41 to record 27, and both give 27, as
    // does every key that is out of range.
    const KeyCase cases[] = { { 11, 0 },  { 19, 8 },  { 21, 9 },   { 35, 22 },  { 41, 27 },  { 40, 27 },
                              { 59, 44 }, { 51, 36 }, { 20, 27 },  { 30, 27 },  { 50, 27 },  { 10, 27 },
                              { 60, 27 }, { 0, 27 },  { -11, 27 }, { -41, 27 }, { 1000, 27 } };
    for (const auto& c : cases)
        EXPECT_EQ (CabinetBank::recordForKey (c.key), c.record) << "key " << c.key;
    // Every valid cabinet and microphone key maps to its record; the 10-wide key stride leaves a
    // gap above microphone 8.
    for (int cabinet = 0; cabinet < cabinets; ++cabinet)
        for (int microphone = 0; microphone < microphones; ++microphone)
            EXPECT_EQ (CabinetBank::recordForKey (cabinet * 10 + microphone + 11), cabinet * 9 + microphone);
}

TEST (CabinetBank, SelectionsOutsideTheTableFallBack)
{
    // The fallback is cabinet 3, microphone 0, which is record 27. Bad records and bad cabinets or
    // microphones land there with the position kept.
    const float* fallback = CabinetBank::impulse (3, 0, 4);
    EXPECT_EQ (CabinetBank::impulse (CabinetBank::fallbackRecord, 4), fallback);
    EXPECT_EQ (CabinetBank::impulse (-1, 4), fallback);
    EXPECT_EQ (CabinetBank::impulse (45, 4), fallback);
    EXPECT_EQ (CabinetBank::impulse (5, 0, 4), fallback);
    EXPECT_EQ (CabinetBank::impulse (0, 9, 4), fallback);
    EXPECT_EQ (CabinetBank::impulse (2, -1, 4), fallback);
    // A bad position is clamped to the nearest one, not sent to the fallback: -3 reads position 0
    // and 12 reads the last.
    EXPECT_EQ (CabinetBank::impulse (0, -3), CabinetBank::impulse (0, 0));
    EXPECT_EQ (CabinetBank::impulse (0, 12), CabinetBank::impulse (0, 11));
}

//==============================================================================
// Value properties of every impulse

TEST (CabinetBank, EveryImpulseHasTheBanksValueProperties)
{
    // These counts are summed over every record and position and checked as totals after the loop.
    int peakAt80 = 0, positivePeak = 0;
    for (int record = 0; record < CabinetBank::recordCount; ++record)
        for (int position = 0; position < positions; ++position)
        {
            const float* x = CabinetBank::impulse (record, position);
            int peak = 0;
            bool finite = true;
            for (int n = 0; n < length; ++n)
            {
                finite = finite && std::isfinite (x[n]);
                // The strict comparison keeps the earliest sample when several share the largest
                // magnitude.
                if (std::abs (x[n]) > std::abs (x[peak]))
                    peak = n;
            }
            const std::string where =
                "record " + std::to_string (record) + " position " + std::to_string (position);
            EXPECT_TRUE (finite) << where;
            // Every impulse shares one peak magnitude, compared exactly and not within a
            // tolerance.
            EXPECT_EQ (std::abs (x[peak]), 0.966f) << where;
            EXPECT_GE (peak, 79) << where;
            EXPECT_LE (peak, 106) << where;
            // A non-zero last sample shows the impulse runs to its full length rather than ending
            // in zeros.
            EXPECT_NE (x[length - 1], 0.0f) << where;
            peakAt80 += peak == 80 ? 1 : 0;
            positivePeak += x[peak] > 0.0f ? 1 : 0;
        }
    EXPECT_EQ (peakAt80, 475);
    EXPECT_EQ (positivePeak, 513);
}

//==============================================================================
// Measured character: the cabinets and microphones differ as a guitarist expects.

void fft (std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    // In-place radix-2 FFT. j holds the bit-reversed index of i. Adding one in reverse clears set
    // high bits from the top and then sets the first clear bit. Swapping only when i < j exchanges
    // each pair once. The bit reversal and the halving need n to be a power of two.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    // The stages double the butterfly span. The twiddle w = exp(-2πik/len) is advanced by repeated
    // multiplication rather than by calling cos and sin for each k.
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * pi / (double) len;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (std::size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (std::size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Each field is in dB and relative, so gain differences between impulses cancel; shares of the
// total come out as zero or negative.
struct Features
{
    double low;    // share of energy from 70 to 140 Hz, dB
    double air;    // share of energy from 8 to 20 kHz, dB
    double treble; // 4 to 12 kHz against 1 to 4 kHz, dB
    double room;   // share of energy later than 10 ms after the peak, dB
};

// Finds the peak first, because the room measure counts energy from 10 ms after it, which is (int)
// (0.010 * rate) samples.
Features measure (const float* x)
{
    // The last kilosample fades out so that the cut tail does not splash across the spectrum.
    constexpr int fade = 1024;
    std::vector<std::complex<double>> spectrum (length);
    double total = 0.0, late = 0.0;
    int peak = 0;
    // This is the same strict first-maximum search as in the value test, so ties go to the
    // earliest sample.
    for (int n = 0; n < length; ++n)
        if (std::abs (x[n]) > std::abs (x[peak]))
            peak = n;
    for (int n = 0; n < length; ++n)
    {
        const double v = x[n];
        total += v * v;
        if (n > peak + (int) (0.010 * rate))
            late += v * v;
        // The weight is a raised-cosine taper over the last `fade` samples. It is 1 where the fade
        // starts, 0.5 halfway through and near 0 at the final sample. The energy sums use the
        // untapered v.
        const double w = n < length - fade ? 1.0 : 0.5 * (1.0 + std::cos (pi * (n - (length - fade)) / fade));
        spectrum[(std::size_t) n] = v * w;
    }
    fft (spectrum);
    // Sums bin power for bins 0 to length/2 whose frequency lies in [from, to). The mirrored upper
    // half of the spectrum is never read.
    auto band = [&] (double from, double to)
    {
        double sum = 0.0;
        for (int k = 0; k <= length / 2; ++k)
        {
            const double f = k * rate / length;
            if (f >= from && f < to)
                sum += std::norm (spectrum[(std::size_t) k]);
        }
        return sum;
    };
    // Taking 0 to rate collects every bin up to Nyquist, so it serves as the total for the share
    // measures.
    const double all = band (0.0, rate);
    return { 10.0 * std::log10 (band (70.0, 140.0) / all), 10.0 * std::log10 (band (8000.0, 20000.0) / all),
             10.0 * std::log10 (band (4000.0, 12000.0) / band (1000.0, 4000.0)),
             10.0 * std::log10 (late / total) };
}

using Table = std::array<std::array<std::array<Features, positions>, microphones>, cabinets>;

const Table& features()
{
    // Built once, on the first call from any claim. Every cabinet, microphone and position is
    // measured a single time and reused by all parameterised tests.
    static const Table table = []
    {
        Table t{};
        for (int c = 0; c < cabinets; ++c)
            for (int m = 0; m < microphones; ++m)
                for (int p = 0; p < positions; ++p)
                    t[c][m][p] = measure (CabinetBank::impulse (c, m, p));
        return t;
    }();
    return table;
}

// A claim is a list of comparisons, each expecting "more" to exceed "less".
struct Comparison
{
    std::string what;
    double more, less;
};

// The label becomes the gtest test name, so it must be a valid test identifier. The name only
// appears in failure messages.
struct Claim
{
    const char* label; // test name
    const char* name;
    std::function<std::vector<Comparison> (const Table&)> comparisons;
};

using Measure = double Features::*;
using Group = std::vector<int>;
using PositionPairs = std::vector<std::pair<int, int>>; // (position with more, position with less)

// Microphone indices are the second key digit; dynamics, condensers and ribbons together cover all
// nine.
const Group allMicrophones = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
const Group dynamics = { 0, 1, 2, 3, 4 };
const Group condensers = { 5, 6 };
const Group ribbons = { 7, 8 };
constexpr int fourByTwelve = 2;
const Group openBackCombos = { 0, 1 };

std::string at (int c, int m, int p)
{
    return "cabinet " + std::to_string (c) + " microphone " + std::to_string (m) + " position "
           + std::to_string (p);
}

// Averages one measure over a group at a fixed cabinet and position. The group must not be empty,
// or the division is by zero.
double mean (const Table& t, int c, const Group& group, int p, Measure measure)
{
    double sum = 0.0;
    for (int m : group)
        sum += t[c][m][p].*measure;
    return sum / (double) group.size();
}

// Each microphone of a family against the mean of the dynamics at the same cabinet and position.
std::vector<Comparison> againstDynamics (const Table& t, const Group& family, bool familyHasMore)
{
    std::vector<Comparison> out;
    for (int c = 0; c < cabinets; ++c)
        for (int p = 0; p < positions; ++p)
        {
            // Only the air measure is compared here. familyHasMore decides whether each family
            // microphone sits on the "more" side or the "less" side against the dynamics mean.
            const double dynamic = mean (t, c, dynamics, p, &Features::air);
            for (int m : family)
                out.push_back ({ at (c, m, p), familyHasMore ? t[c][m][p].air : dynamic,
                                 familyHasMore ? dynamic : t[c][m][p].air });
        }
    return out;
}

// Pairs of positions of every cabinet, for each microphone or over the microphones' mean.
std::vector<Comparison> positionPairs (const Table& t, Measure measure, const PositionPairs& pairs,
                                       bool eachMicrophone)
{
    std::vector<Comparison> out;
    for (int c = 0; c < cabinets; ++c)
        for (const auto& [more, less] : pairs)
        {
            // With eachMicrophone false, the microphones' mean is compared. The message then shows
            // microphone -1 to mark that no single microphone is meant.
            if (!eachMicrophone)
                out.push_back ({ at (c, -1, more), mean (t, c, allMicrophones, more, measure),
                                 mean (t, c, allMicrophones, less, measure) });
            else
                for (int m : allMicrophones)
                    out.push_back ({ at (c, m, more), t[c][m][more].*measure, t[c][m][less].*measure });
        }
    return out;
}

// Positions: 0..5 straight, 6..11 angled; in each half near then far, axis 0, 0.5, 1.
const PositionPairs nearOverFarAtCentre = { { 0, 3 }, { 6, 9 } };
// Each far position over its near partner in the same straight or angled half, with the same axis.
const PositionPairs farOverNear = { { 3, 0 }, { 4, 1 }, { 5, 2 }, { 9, 6 }, { 10, 7 }, { 11, 8 } };
const PositionPairs straightOverAngled = { { 0, 6 }, { 1, 7 }, { 2, 8 }, { 3, 9 }, { 4, 10 }, { 5, 11 } };
const PositionPairs centreOverEdge = { { 0, 2 }, { 3, 5 }, { 6, 8 }, { 9, 11 } };

// Each claim yields many comparisons, and every one must hold strictly. One failing cabinet,
// microphone or position is enough to fail the claim and is named in the message.
const Claim claims[] = {
    { "FourByTwelveHasMoreLowEnd", "a 4 x 12 has more energy around 100 Hz than a 1 x 12 open-back combo",
      [] (const Table& t)
      {
          std::vector<Comparison> out;
          for (int combo : openBackCombos)
              for (int m : allMicrophones)
                  for (int p = 0; p < positions; ++p)
                      out.push_back ({ at (combo, m, p), t[fourByTwelve][m][p].low, t[combo][m][p].low });
          return out;
      } },
    { "CondensersHaveMoreAir", "condensers have more above 8 kHz than dynamics",
      [] (const Table& t) { return againstDynamics (t, condensers, true); } },
    { "RibbonsHaveLessAir", "ribbons have less above 8 kHz than dynamics",
      [] (const Table& t) { return againstDynamics (t, ribbons, false); } },
    { "FarHasLessHighEnd",
      "the far centre position has less high end than the near one, over the microphones",
      [] (const Table& t) { return positionPairs (t, &Features::treble, nearOverFarAtCentre, false); } },
    { "FarHasMoreRoom", "the far position has more room than the near one, over the microphones",
      [] (const Table& t) { return positionPairs (t, &Features::room, farOverNear, false); } },
    { "AngledIsDarker", "angled positions are darker than straight ones",
      [] (const Table& t) { return positionPairs (t, &Features::treble, straightOverAngled, true); } },
    { "EdgeIsDarker", "edge positions are darker than centre ones",
      [] (const Table& t) { return positionPairs (t, &Features::treble, centreOverEdge, true); } },
};

// The fixture is empty; the parameter alone carries each claim.
class CabinetBankCharacter : public ::testing::TestWithParam<Claim>
{
};

TEST_P (CabinetBankCharacter, Holds)
{
    ASSERT_TRUE (CabinetBank::isValid());
    // The table comes from features(), so the measuring cost is paid once for all seven claims.
    for (const auto& c : GetParam().comparisons (features()))
        EXPECT_GT (c.more, c.less) << GetParam().name << ": " << c.what;
}

std::string claimLabel (const ::testing::TestParamInfo<Claim>& claim)
{
    return claim.param.label;
}

// claimLabel names each instance after its claim's label rather than after its index.
INSTANTIATE_TEST_SUITE_P (Claims, CabinetBankCharacter, ::testing::ValuesIn (claims), claimLabel);
} // namespace
