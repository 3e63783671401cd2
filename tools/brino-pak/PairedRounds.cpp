// Medians of paired round times; see PairedRounds.h. An even number of
// rounds takes the mean of the two middle values.
#include "tools/brino-pak/PairedRounds.h"

#include <algorithm>

namespace {

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

} // namespace

void CPairedRounds::Add(double secondsA, double secondsB) {
    m_a.push_back(secondsA);
    m_b.push_back(secondsB);
}

double CPairedRounds::MedianA() const {
    return Median(m_a);
}

double CPairedRounds::MedianB() const {
    return Median(m_b);
}

double CPairedRounds::MedianRatio() const {
    std::vector<double> ratios;
    for (size_t i = 0; i < m_a.size(); ++i)
        if (m_a[i] > 0)
            ratios.push_back(m_b[i] / m_a[i]);
    return Median(ratios);
}
