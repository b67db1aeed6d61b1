/*
 * Decides whether a sender may be probed now, from a record per host and one budget common to the
 * hosts. RankOf and OnHold read the record, and TakeStart spends the budget by rank. Answered and
 * Failed write that record, so a finished probe must be reported to one of them.
 */
#include "rackpilot/mainwin/probeadmission.h"

#include <algorithm>
#include <array>

namespace {
// Units a start of each rank leaves untouched.
constexpr std::array<int, 3> kReserve = {0, 4, ProbeAdmission::kBurst / 2};
}  // namespace

ProbeAdmission::Rank ProbeAdmission::RankOf(const QString& host) const {
    const auto it = m_senders.find(host);
    if (it == m_senders.end()) return Rank::New;
    if (it->second.Answered && it->second.Failures == 0) return Rank::Answered;
    return it->second.Failures <= 1 ? Rank::New : Rank::Failing;
}

bool ProbeAdmission::OnHold(const QString& host, qint64 nowMs) const {
    const auto it = m_senders.find(host);
    return it != m_senders.end() && nowMs < it->second.HoldUntilMs;
}

bool ProbeAdmission::TakeStart(Rank rank, qint64 nowMs) {
    if (!m_started || nowMs < m_refilledMs) {
        m_started = true;
        m_refilledMs = nowMs;
    }
    // One unit returns per 50 ms. From a full 40, failing senders get 20 starts at one moment, as
    // each start needs 21 units present.
    m_units = std::min<double>(kBurst,
                               m_units + double(nowMs - m_refilledMs) * kStartsPerMinute / 60000.0);
    m_refilledMs = nowMs;
    if (m_units < 1.0 + kReserve[std::size_t(rank)]) return false;
    m_units -= 1.0;
    return true;
}

void ProbeAdmission::Answered(const QString& host, qint64 nowMs) {
    Sender& s = Record(host, nowMs);
    s.Failures = 0;
    s.Answered = true;
    s.HoldUntilMs = 0;
}

void ProbeAdmission::Failed(const QString& host, qint64 nowMs) {
    Sender& s = Record(host, nowMs);
    s.Failures = std::min(s.Failures + 1, 64);
    s.HoldUntilMs = nowMs + HoldMs(s.Failures);
}

qint64 ProbeAdmission::HoldMs(int failures) {
    if (failures <= 1) return 0;
    const int doublings = std::min(failures - 2, 16);
    // Two failures give 1000 ms, seven give 32000, and eight give 64000, cut to 60000.
    return std::min(kMaxHoldMs, kFirstHoldMs << doublings);
}

ProbeAdmission::Sender& ProbeAdmission::Record(const QString& host, qint64 nowMs) {
    if (!m_senders.contains(host) && m_senders.size() >= kMaxSenders) {
        // False sorts before true, so senders that never answered go first, the longest unseen
        // leading.
        const auto oldest =
            std::min_element(m_senders.begin(), m_senders.end(), [](const auto& a, const auto& b) {
                return std::pair(a.second.Answered, a.second.SeenMs) <
                       std::pair(b.second.Answered, b.second.SeenMs);
            });
        m_senders.erase(oldest);
    }
    Sender& s = m_senders[host];
    s.SeenMs = nowMs;
    return s;
}
