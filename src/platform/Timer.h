#pragma once

#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace zanvo {

// Gives any object of the main thread delayed or periodic work, at the resolution of the shared tick.
class XTimerBase {
public:
    XTimerBase() = default;
    XTimerBase(const XTimerBase&) = delete;
    XTimerBase& operator=(const XTimerBase&) = delete;
    virtual ~XTimerBase();

    // Counts the interval from now, also when the timer is running.
    virtual void StartTimer(int intervalMs);
    virtual void StopTimer();
    // False stops the timer, unless the call has started it anew. It may start, stop or destroy any user, this one
    // included.
    virtual bool OnTimer() = 0;
    virtual bool IsTimerRunning() const;
};

// Hands the timer to a member of its owner, whose false stops it.
template <typename Owner, bool (Owner::*OnOwnerTimer)()>
class MemberTimer : public XTimerBase {
public:
    explicit MemberTimer(Owner& owner) : m_owner(owner) {}
    bool OnTimer() override { return (m_owner.*OnOwnerTimer)(); }

private:
    Owner& m_owner;
};

// Serves every XTimerBase from one system timer, which runs only while it has users.
class XTimerImpl {
public:
    static constexpr int kTickMs = 50;

    static XTimerImpl& Instance();

    // One tick: calls each user that is due, once, in the order of their starts.
    void Dispatch();
    bool IsTicking() const { return m_timer && m_timer->isActive(); }

private:
    friend class XTimerBase;

    struct Entry {
        XTimerBase* user;
        uint64_t id; // new with every start; unlike the address, never reused
        int intervalMs;
        int64_t dueTick;
    };

    void Register(XTimerBase& user, int intervalMs);
    void Unregister(const XTimerBase& user);
    bool IsRegistered(const XTimerBase& user) const;

    std::vector<Entry> m_entries;
    uint64_t m_nextId = 0;
    QPointer<QTimer> m_timer;
};

} // namespace zanvo
