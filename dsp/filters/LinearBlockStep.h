// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A linear recurrence with one input and one output (s' = A s + B u, y = C s + D u, up to
// maxStates states) run four samples a step: the four steps unrolled into one matrix from the
// states and four inputs to the next states and four outputs. Every row is a sum of its own,
// so the path from one step's states to the next is a short tree of multiply-adds, where a
// filter solved sample by sample waits on its longer path four times. The response is the
// same; the rounding differs in the last bits.
//
// The groups of four follow the samples since the channel started, not the calls: a call
// that ends inside a group gives its outputs from the group's first states and the inputs so
// far, keeps them, and the next call completes the group. So every output has the same bits
// however a run is cut into calls.
//
// The stepped form is built where the fused forms are (x86-64, not Windows) and runs where
// the CPU has AVX2 and FMA: isAvailable(). Owners take it with the fused forms
// (fusedarithmetic::isOn()), so the plain arithmetic keeps its bits.
class LinearBlockStep
{
public:
    static constexpr int maxStates = 12;
    static constexpr int blockLength = 4;
    // Rows per column: the states and four outputs, padded to four vectors of four.
    static constexpr int rows = 16;

    /** One channel's run: the states where its current group began (the first
        getNumStates() values) and the group's inputs so far. */
    struct Channel
    {
        alignas (32) double states[rows]{};
        double inputs[blockLength]{};
        int taken = 0;

        /** Starts a group at the given states. */
        void start (const double* from, int numStates) noexcept
        {
            for (int j = 0; j < rows; ++j)
                states[j] = j < numStates ? from[j] : 0.0;
            taken = 0;
        }
    };

    /** True when this build has the stepped form and the CPU runs it (decided once, at load). */
    static bool isAvailable() noexcept;

    /** The matrix from one-sample probes: step (states, u, nextStates, y) advances numStates
        states (1 .. maxStates) by one sample of input u and gives its output. The probes
        must describe a linear system. No allocation: the audio thread may rebuild. A group
        under way completes with the new matrix. */
    template <class Step>
    void build (int states, Step&& step) noexcept;

    int getNumStates() const noexcept { return numStates; }

    /** n samples in place on the channel's run. Only where isAvailable(). */
    void processMono (double* x, int n, Channel& channel) const noexcept;
    /** Two channels side by side, as processMono on each. */
    void processStereo (double* left, double* right, int n, Channel& l, Channel& r) const noexcept;

    /** Matrix entry (tests): row r < numStates is the next state r, row numStates + i the
        output i; column c < numStates is state c, column numStates + i the input i. */
    double entry (int row, int column) const noexcept { return columns[column][row]; }

private:
    int numStates = 0;
    alignas (32) double columns[maxStates + blockLength][rows]{};
};

template <class Step>
void LinearBlockStep::build (int states, Step&& step) noexcept
{
    const int n = states < 1 ? 1 : states > maxStates ? maxStates : states;
    numStates = n;

    // One step: A (column c from state c alone), C, then B and D from the input alone.
    double unit[maxStates]{}, next[maxStates]{}, y = 0.0;
    double powers[blockLength + 1][maxStates][maxStates]{};
    double c[maxStates]{}, b[maxStates]{}, d = 0.0;
    for (int col = 0; col < n; ++col)
    {
        unit[col] = 1.0;
        step (static_cast<const double*> (unit), 0.0, static_cast<double*> (next), y);
        unit[col] = 0.0;
        for (int r = 0; r < n; ++r)
            powers[1][r][col] = next[r];
        c[col] = y;
    }
    step (static_cast<const double*> (unit), 1.0, static_cast<double*> (next), y);
    for (int r = 0; r < n; ++r)
        b[r] = next[r];
    d = y;

    // A^k, C A^k and A^k B.
    for (int r = 0; r < n; ++r)
        powers[0][r][r] = 1.0;
    for (int k = 2; k <= blockLength; ++k)
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col)
            {
                double sum = 0.0;
                for (int j = 0; j < n; ++j)
                    sum += powers[k - 1][r][j] * powers[1][j][col];
                powers[k][r][col] = sum;
            }
    double cPower[blockLength][maxStates]{}, powerB[blockLength][maxStates]{};
    for (int k = 0; k < blockLength; ++k)
        for (int i = 0; i < n; ++i)
        {
            double row = 0.0, column = 0.0;
            for (int j = 0; j < n; ++j)
            {
                row += c[j] * powers[k][j][i];
                column += powers[k][i][j] * b[j];
            }
            cPower[k][i] = row;
            powerB[k][i] = column;
        }

    for (auto& column : columns)
        for (auto& v : column)
            v = 0.0;
    for (int col = 0; col < n; ++col)
    {
        for (int r = 0; r < n; ++r)
            columns[col][r] = powers[blockLength][r][col];
        for (int i = 0; i < blockLength; ++i)
            columns[col][n + i] = cPower[i][col];
    }
    for (int m = 0; m < blockLength; ++m)
    {
        double* const column = columns[n + m];
        for (int r = 0; r < n; ++r)
            column[r] = powerB[blockLength - 1 - m][r];
        column[n + m] = d;
        for (int i = m + 1; i < blockLength; ++i)
        {
            double sum = 0.0;
            for (int j = 0; j < n; ++j)
                sum += cPower[i - 1 - m][j] * b[j];
            column[n + i] = sum;
        }
    }
}
