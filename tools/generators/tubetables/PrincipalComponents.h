// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Packs a family of surfaces (one per rate) into an offset per surface plus two principal
// components with a weight per surface and component.
struct PrincipalComponents
{
    static constexpr int numComponents = 2;

    std::vector<float> components; // numComponents x surface size
    std::vector<float> weights;    // [c x numSurfaces + r]
    std::vector<float> offsets;    // [r]
    double maxError = 0.0;         // largest reconstruction error, float arithmetic
};

/** surfaces: numSurfaces vectors of equal size. Offsets are the surfaces' means; the
    components are the two leading eigenvectors of the centred surfaces' Gram matrix, scaled
    so that each component's largest weight magnitude is 1 (a component with no variance is
    zero). */
PrincipalComponents packPrincipalComponents (const std::vector<std::vector<double>>& surfaces);
