// Times of two jobs taken in turn, round after round, as `brino-pak bench`
// measures a decoder beside memcpy. On a shared machine one slow round can
// move a sum or a mean a long way; the median of the ratios taken within
// each round is moved no more by it than by any other round, and the load
// that slows both jobs of a round cancels out of that round's ratio.
#pragma once

#include <chrono>
#include <vector>

class CPairedRounds {
public:
    // One round's seconds for job A and job B.
    void Add(double secondsA, double secondsB);
    size_t GetCount() const { return m_a.size(); }
    double MedianA() const;
    double MedianB() const;
    // The median over rounds of B's time divided by A's: how many times
    // faster A ran than B, taken round by round. 0 without rounds.
    double MedianRatio() const;

private:
    std::vector<double> m_a, m_b;
};

// Seconds that f() takes.
template <typename F> double TimeSeconds(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
