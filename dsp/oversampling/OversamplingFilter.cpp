#include "dsp/oversampling/OversamplingFilter.h"

namespace oversampling
{
namespace
{
    // Low-pass designs per factor, a[0] = 1, as published to 17 digits.
    constexpr FilterSet zeroSet{};

    constexpr FilterSet set2x{
        { 0.0028462845327064832, 0.010886888726810586, 0.03284602624029028, 0.07005326193424206,
          0.12429612759295457, 0.18209711240133666, 0.22858661889107285, 0.24586174381077103,
          0.22858661889107285, 0.18209711240133666, 0.12429612759295457, 0.07005326193424206,
          0.03284602624029028, 0.010886888726810586, 0.0028462845327064832 },
        { 1.0, -3.1840752213550263, 8.637634353359518, -15.368514642542806, 23.268983350791885,
          -27.742059171359163, 28.32373566233029, -23.85694698324243, 17.09021028805063, -10.109781367028354,
          4.942072900907159, -1.915983578719957, 0.5657188700588368, -0.11415132552863701,
          0.01224324872765361 },
        false
    };

    constexpr FilterSet set4x{
        { 0.00021791096865603215, -0.0011303776982491286, 0.003312494566371748, -0.006495390037302025,
          0.009661145993927195, -0.011523528582026734, 0.012106236912391972, -0.012072258839873609,
          0.012106236912391972, -0.011523528582026734, 0.009661145993927195, -0.006495390037302025,
          0.003312494566371748, -0.0011303776982491286, 0.00021791096865603215 },
        { 1.0, -9.963639453133228, 47.82777499025539, -145.98118315416983, 315.60553821166127,
          -510.2008881204604, 634.9992887824305, -617.4018375018146, 470.82046995089826, -280.0511622546579,
          127.84371802259118, -43.421073740106515, 10.371309926711554, -1.5594949753264877,
          0.11140404052839488 },
        false
    };

    constexpr FilterSet set8x{
        { 2.7041144637563127e-05, -0.00026356116955055626, 0.0012305886506587113, -0.003662500729112032,
          0.007826542436558536, -0.012859889323169725, 0.01699960034655677, -0.01859562647954075,
          0.01699960034655677, -0.012859889323169725, 0.007826542436558536, -0.003662500729112032,
          0.0012305886506587113, -0.00026356116955055626, 2.7041144637563127e-05 },
        { 1.0, -12.433714309750538, 72.27151281998046, -260.2351045712937, 648.3978577914551,
          -1182.3550704286988, 1626.9986157920805, -1716.110051959284, 1394.0895280822358, -867.8970934340031,
          407.5717985779166, -139.99272241543122, 33.24480021917602, -4.885552597652736, 0.3351964495031028 },
        true
    };

    // The published digits leave the DC gain of the 8x set about 6e-6 above 1, and with
    // its poles clustered near z = 1 the sums of the coefficients are so small that any
    // rounding of them moves it further. The numerator is rescaled once, with the sums
    // taken in extended precision, so that the coefficients as stored give unity at DC.
    FilterSet normalised (const FilterSet& published) noexcept
    {
        long double sumA = 0.0L, sumB = 0.0L;
        for (int i = 0; i < numTaps; ++i)
        {
            sumA += (long double) published.a[i];
            sumB += (long double) published.b[i];
        }
        FilterSet set = published;
        for (auto& b : set.b)
            b = (double) ((long double) b * (sumA / sumB));
        return set;
    }

    struct NormalisedSets
    {
        FilterSet sets[maxFactorIndex + 1] = { zeroSet, normalised (set2x), normalised (set4x),
                                               normalised (set8x) };
    };
} // namespace

const FilterSet& filterSetForIndex (int factorIndex) noexcept
{
    static const NormalisedSets normalisedSets;
    return normalisedSets.sets[factorIndex >= 1 && factorIndex <= maxFactorIndex ? factorIndex : 0];
}
} // namespace oversampling
