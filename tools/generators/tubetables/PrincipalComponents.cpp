// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrincipalComponents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
// Eigen-decomposition of a small symmetric matrix by cyclic Jacobi rotations.
void jacobiEigen (std::vector<double> a, int n, std::vector<double>& values, std::vector<double>& vectors)
{
    // Starts the eigenvector matrix as the identity. Each rotation is then applied to its columns,
    // so column k ends as the eigenvector of eigenvalue k; callers read it as vectors[r * n + k].
    vectors.assign ((size_t) (n * n), 0.0);
    for (int i = 0; i < n; ++i)
        vectors[(size_t) (i * n + i)] = 1.0;

    constexpr int maxSweeps = 100;
    // Stops after at most 100 sweeps, or as soon as the squared off-diagonal sum above the
    // diagonal falls below 1e-30.
    for (int sweep = 0; sweep < maxSweeps; ++sweep)
    {
        double off = 0.0;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
                off += a[(size_t) (p * n + q)] * a[(size_t) (p * n + q)];
        if (off < 1.0e-30)
            break;

        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
            {
                const double apq = a[(size_t) (p * n + q)];
                if (apq == 0.0)
                    continue;
                // theta and t give the smaller root of t² + 2θt − 1 = 0, so |t| ≤ 1 and the
                // rotation turns by at most 45°. With c and s as its cosine and sine, it zeroes
                // a[p][q].
                const double theta = (a[(size_t) (q * n + q)] - a[(size_t) (p * n + p)]) / (2.0 * apq);
                const double t =
                    (theta >= 0.0 ? 1.0 : -1.0) / (std::abs (theta) + std::sqrt (theta * theta + 1.0));
                const double c = 1.0 / std::sqrt (t * t + 1.0), s = t * c;
                // The column update followed by the row update forms Jᵀ A J, which keeps `a`
                // symmetric.
                for (int k = 0; k < n; ++k)
                {
                    const double akp = a[(size_t) (k * n + p)], akq = a[(size_t) (k * n + q)];
                    a[(size_t) (k * n + p)] = c * akp - s * akq;
                    a[(size_t) (k * n + q)] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k)
                {
                    const double apk = a[(size_t) (p * n + k)], aqk = a[(size_t) (q * n + k)];
                    a[(size_t) (p * n + k)] = c * apk - s * aqk;
                    a[(size_t) (q * n + k)] = s * apk + c * aqk;
                }
                for (int k = 0; k < n; ++k)
                {
                    const double vkp = vectors[(size_t) (k * n + p)], vkq = vectors[(size_t) (k * n + q)];
                    vectors[(size_t) (k * n + p)] = c * vkp - s * vkq;
                    vectors[(size_t) (k * n + q)] = s * vkp + c * vkq;
                }
            }
    }
    // Eigenvalues are returned in index order, unsorted; the caller sorts them.
    values.resize ((size_t) n);
    for (int i = 0; i < n; ++i)
        values[(size_t) i] = a[(size_t) (i * n + i)];
}

// Components whose variance is below this share of the leading one carry rounding only.
constexpr double negligibleVariance = 1.0e-12;
} // namespace

// Requires at least one surface, since front() is read. Each surface is centred by its own mean
// over the grid. The small numSurfaces × numSurfaces Gram matrix of the centred surfaces is then
// decomposed, instead of a covariance matrix that is size × size. Component shapes are rebuilt
// from the centred surfaces and the Gram eigenvectors.
PrincipalComponents packPrincipalComponents (const std::vector<std::vector<double>>& surfaces)
{
    const int numSurfaces = (int) surfaces.size();
    const size_t size = surfaces.front().size();

    std::vector<double> means ((size_t) numSurfaces);
    std::vector<std::vector<double>> centred ((size_t) numSurfaces, std::vector<double> (size));
    for (int r = 0; r < numSurfaces; ++r)
    {
        double sum = 0.0;
        for (double v : surfaces[(size_t) r])
            sum += v;
        means[(size_t) r] = sum / (double) size;
        for (size_t i = 0; i < size; ++i)
            centred[(size_t) r][i] = surfaces[(size_t) r][i] - means[(size_t) r];
    }

    std::vector<double> gram ((size_t) (numSurfaces * numSurfaces));
    for (int r = 0; r < numSurfaces; ++r)
        for (int s = r; s < numSurfaces; ++s)
        {
            double dot = 0.0;
            for (size_t i = 0; i < size; ++i)
                dot += centred[(size_t) r][i] * centred[(size_t) s][i];
            // Only the upper triangle is computed; each dot product is mirrored to keep the matrix
            // symmetric.
            gram[(size_t) (r * numSurfaces + s)] = gram[(size_t) (s * numSurfaces + r)] = dot;
        }

    std::vector<double> values, vectors;
    jacobiEigen (gram, numSurfaces, values, vectors);
    std::vector<int> order ((size_t) numSurfaces);
    for (int i = 0; i < numSurfaces; ++i)
        order[(size_t) i] = i;
    // Sorts by descending eigenvalue. stable_sort keeps equal eigenvalues in index order, so the
    // output is deterministic.
    std::stable_sort (order.begin(), order.end(),
                      [&] (int a, int b) { return values[(size_t) a] > values[(size_t) b]; });

    PrincipalComponents result;
    constexpr int numComponents = PrincipalComponents::numComponents;
    result.components.assign ((size_t) numComponents * size, 0.0f);
    result.weights.assign ((size_t) (numComponents * numSurfaces), 0.0f);
    result.offsets.resize ((size_t) numSurfaces);
    for (int r = 0; r < numSurfaces; ++r)
        result.offsets[(size_t) r] = (float) means[(size_t) r];

    // Clamped at zero because a rank-deficient Gram matrix can yield tiny negative eigenvalues
    // from rounding.
    const double leading = std::max (values[(size_t) order[0]], 0.0);
    for (int c = 0; c < numComponents && c < numSurfaces; ++c)
    {
        const int k = order[(size_t) c];
        const double lambda = values[(size_t) k];
        // A component with negligible or non-positive variance keeps its zero weights and zero
        // shape. The negated comparison also skips a NaN. For example, identical surfaces give a
        // rank-1 Gram matrix, so the second component stays zero.
        if (!(lambda > negligibleVariance * leading) || lambda <= 0.0)
            continue;

        // Weight of surface r: sqrt(lambda) v[r]; scale so the largest weight is +1.
        std::vector<double> w ((size_t) numSurfaces);
        int largest = 0;
        for (int r = 0; r < numSurfaces; ++r)
        {
            // Finds the weight of largest magnitude. Dividing by its signed value makes it +1,
            // which also fixes the arbitrary sign of the eigenvector.
            w[(size_t) r] = std::sqrt (lambda) * vectors[(size_t) (r * numSurfaces + k)];
            if (std::abs (w[(size_t) r]) > std::abs (w[(size_t) largest]))
                largest = r;
        }
        const double scale = w[(size_t) largest];
        for (int r = 0; r < numSurfaces; ++r)
            result.weights[(size_t) (c * numSurfaces + r)] = (float) (w[(size_t) r] / scale);

        // Component = sum over r of v[r] D_r / sqrt(lambda), times scale.
        for (size_t i = 0; i < size; ++i)
        {
            double v = 0.0;
            for (int r = 0; r < numSurfaces; ++r)
                v += vectors[(size_t) (r * numSurfaces + k)] * centred[(size_t) r][i];
            // Weights are divided by scale and components multiplied by it, so each product weight
            // × component is unchanged. That product equals v[r] Σ v[r'] D_r', the projection of
            // surface r onto this eigen-direction.
            result.components[(size_t) c * size + i] = (float) (v / std::sqrt (lambda) * scale);
        }
    }

    // Reconstruction in float, as the reader computes it.
    double maxError = 0.0;
    // Components 0 and 1 sit at weights index r and numSurfaces + r. The error is measured against
    // the original doubles, so it covers both the dropped components and float rounding.
    for (int r = 0; r < numSurfaces; ++r)
    {
        const float w0 = result.weights[(size_t) r], w1 = result.weights[(size_t) (numSurfaces + r)];
        const float o = result.offsets[(size_t) r];
        for (size_t i = 0; i < size; ++i)
        {
            const float v = w0 * result.components[i] + w1 * result.components[size + i] + o;
            maxError = std::max (maxError, std::abs ((double) v - surfaces[(size_t) r][i]));
        }
    }
    result.maxError = maxError;
    return result;
}
