#include "engine/render/FramePrefixCache.h"

#include <algorithm>

namespace engine {

void FramePrefixCache::probed(const gl::ProbedFrame& frame, uint64_t endSum) {
    m_lastSums.swap(m_sums);
    m_sums.assign(frame.sumsBefore.begin(), frame.sumsBefore.end());
    m_sums.push_back(endSum);
    m_plainEnd = std::min(frame.firstNotPlain, frame.sumsBefore.size());
    m_fresh = true;
    m_testsStencil = frame.testsStencil;
    // The items both frames begin with alike: the sums before them are equal up to the first that differs.
    size_t same = 0;
    const size_t common = std::min(m_sums.size(), m_lastSums.size());
    while (same < common && m_sums[same] == m_lastSums[same]) ++same;
    const size_t run = same == 0 ? 0 : std::min(same - 1, m_plainEnd);
    ++m_steadyFrames;
    // A shorter run: what lay beyond it changed. A longer one is taken up at once while the run held is
    // too short to be of use, else only once the one held has stayed for long: each new picture costs a
    // frame drawn whole, and the items just past a run (a speck of dust that comes and goes) tend to change
    // again. Each longer run that did not last makes the wait for the next twice as long.
    const bool tooShort = m_steady < kStartItems + kLeastDraws;
    const bool takeLonger = run > m_steady && (tooShort || m_steadyFrames >= m_longerWait);
    if (m_grown && run < m_steady) m_longerWait = std::min(2 * m_longerWait, kLongestWait);
    if (m_grown && m_steadyFrames >= m_longerWait) m_grown = false;
    if (run < m_steady || takeLonger) {
        m_grown = takeLonger && !tooShort;
        m_steady = run;
        m_steadyFrames = 0;
    }
}

FramePrefixCache::Plan FramePrefixCache::plan() {
    if (!m_fresh) return Plan::kDrawAll;
    m_fresh = false;
    const bool pictureFits = m_hasPicture && m_prefix < m_sums.size() && m_sums[m_prefix] == m_pictureSum;
    if (!pictureFits) m_hasPicture = false;
    const bool steadyLonger = m_steady >= kStartItems + kLeastDraws && m_steadyFrames >= kSteadyFrames &&
                              (!m_hasPicture || m_steady > m_prefix);
    if (steadyLonger) {
        m_prefix = m_steady;
        m_pictureSum = m_sums[m_prefix];
        m_hasPicture = false;
        return Plan::kBuild;
    }
    return m_hasPicture ? Plan::kUse : Plan::kDrawAll;
}

void FramePrefixCache::built() {
    m_hasPicture = true;
}

void FramePrefixCache::drawn(size_t items) {
    if (items + 1 != m_sums.size()) forget();
}

void FramePrefixCache::forget() {
    m_hasPicture = false;
    m_steady = 0;
    m_steadyFrames = 0;
}

}  // namespace engine
