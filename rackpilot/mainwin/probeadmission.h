// rackpilot/mainwin/probeadmission.h — which announcing sender's model probe may start: what each
// sender's last probes gave, a hold that grows with a sender's failures, and a budget of probe
// starts shared so that senders that answered, then new ones, come before failing ones.
#pragma once
#include <QString>
#include <QtGlobal>
#include <map>

class ProbeAdmission {
public:
    // Lower comes first: a sender whose last probe was answered, one that failed at most once
    // (a new sender among them), one that failed again and again.
    enum class Rank { Answered = 0, New = 1, Failing = 2 };

    // A sender that failed once is probed again at its next announcement; from its second
    // failure in a row on it waits kFirstHoldMs, doubled per further failure up to kMaxHoldMs.
    static constexpr qint64 kFirstHoldMs = 1000;
    static constexpr qint64 kMaxHoldMs = 60000;
    // Probe starts: kBurst at once, kStartsPerMinute on average. A start takes a unit only
    // while more than the rank's reserve is left, so the last units stay for better ranks.
    static constexpr int kBurst = 40;
    static constexpr int kStartsPerMinute = 1200;
    // Senders remembered at most; the one whose last probe ended longest ago is forgotten first,
    // one that answered only when no other is left.
    static constexpr std::size_t kMaxSenders = 1024;

    Rank RankOf(const QString& host) const;
    // True while the sender waits out the hold of its last failure.
    bool OnHold(const QString& host, qint64 nowMs) const;
    // Takes a unit of the start budget for a probe of this rank; false when none is left for it.
    bool TakeStart(Rank rank, qint64 nowMs);

    // What the sender's probe gave: a 13-byte reply, or a refusal, time-out, short or no reply
    // (a probe given up for another counts as a failure too).
    void Answered(const QString& host, qint64 nowMs);
    void Failed(const QString& host, qint64 nowMs);

    // How long a sender with this many failures in a row is held after the last one.
    static qint64 HoldMs(int failures);

private:
    struct Sender {
        int Failures = 0;  // in a row; 0 after an answer
        bool Answered = false;
        qint64 HoldUntilMs = 0;
        qint64 SeenMs = 0;
    };
    Sender& Record(const QString& host, qint64 nowMs);

    std::map<QString, Sender> m_senders;
    double m_units = kBurst;
    qint64 m_refilledMs = 0;
    bool m_started = false;
};
